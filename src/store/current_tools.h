// The current tools: the value of the pressed toolbox button of each tool
// group, which new items, points and links take. They are kept beside the
// document so that every layer reads them directly; the toolbox shows them
// and writes them whenever what it shows can change, and each change is
// announced as change_tools.
//
// Groups: 0 the toolbox's control buttons (no tool), 1 drawing tool, 2 fill
// style, 3 point marker, 4 object outline (the current icon's number while
// the Icon button is pressed), 5 link route, 6 line width.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vp {

struct StoreContext;

inline constexpr int32_t toolbox_group_control = 0;
inline constexpr int32_t toolbox_group_shape_tool = 1;
inline constexpr int32_t toolbox_group_fill_style = 2;
inline constexpr int32_t toolbox_group_marker = 3;
inline constexpr int32_t toolbox_group_object_shape = 4;
inline constexpr int32_t toolbox_group_link_route = 5;
inline constexpr int32_t toolbox_group_thickness = 6;
inline constexpr int32_t toolbox_tool_groups = 6;

struct CurrentTools {
    // The value of groups 1..6, in order.
    std::array<int32_t, toolbox_tool_groups> values{};
    friend bool operator==(const CurrentTools&, const CurrentTools&) = default;
};

// The current tool of the group; 0 for a group outside 1..6 and while no
// toolbox has recorded its tools.
int32_t doc_current_tool(const StoreContext& p, int32_t group);
// All current tools; nothing while no toolbox has recorded them.
const std::optional<CurrentTools>& doc_current_tools(const StoreContext& p);
// Records the current tools and announces change_tools when any differs.
void doc_set_current_tools(StoreContext& p, const std::optional<CurrentTools>& tools);

}  // namespace vp
