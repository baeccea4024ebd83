// The link vocabulary: route codes, line styles and end positions with the
// names the Link Properties dialog lists, and the routes drawn as a wedge.
// The tables are constant; they are read only through the lookups below.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "store/records.h"

namespace vp {

// Route codes (high byte of a link's route-and-style word).
inline constexpr int32_t link_route_straight = 0;
inline constexpr int32_t link_route_vert_horz = 1;
inline constexpr int32_t link_route_horz_vert = 2;
inline constexpr int32_t link_route_vert_horz_vert = 3;
inline constexpr int32_t link_route_horz_vert_horz = 4;
inline constexpr int32_t link_route_curve1 = 5;
inline constexpr int32_t link_route_curve2 = 6;
inline constexpr int32_t link_route_tapered = 7;
inline constexpr int32_t link_route_double = 8;
inline constexpr int32_t link_route_slope_horz = 9;
inline constexpr int32_t link_route_horz_slope = 10;
inline constexpr int32_t link_route_arc = 11;
// The temporary sequence link's route, link_route_sequence, is the store's
// (store/records.h).

// Line styles (low byte of the route-and-style word).
inline constexpr int32_t link_style_solid = 0;
inline constexpr int32_t link_style_dash = 1;
inline constexpr int32_t link_style_dot = 2;
inline constexpr int32_t link_style_dash_dot = 3;
inline constexpr int32_t link_style_dash_dot_dot = 4;
inline constexpr int32_t link_style_invisible = 5;
inline constexpr int32_t link_style_unused = 6;
inline constexpr int32_t link_style_variable_width = 7;
inline constexpr int32_t link_style_thin = 8;

// Window states the dialog gives its "Curve" list.
inline constexpr int32_t link_curve_list_disabled = 12;
inline constexpr int32_t link_curve_list_enabled = 13;

// shape_: one row of the route table.
struct LinkRouteRow {
    int32_t position = 0;  // place in the dialog's "Shape" list
    int32_t route = 0;
    std::string_view name;  // Windows-1252
    int32_t curve_list_state = link_curve_list_disabled;
    std::vector<std::string_view> curve_choices;
};

// lnkpos_: one end position.
struct LinkEndRow {
    int32_t index = 0;
    int32_t code = 0;
    std::string_view name;
};

// Every route row in list order.
std::span<const LinkRouteRow> link_each_route();
std::optional<LinkRouteRow> link_route_by_index(int32_t position);
std::optional<LinkRouteRow> link_route_by_code(int32_t route);
// The style names, a style's code being its position.
std::span<const std::string_view> link_each_style();
std::span<const LinkEndRow> link_each_end_position();
std::optional<LinkEndRow> link_end_by_index(int32_t index);
// Whether the route is drawn as a wedge (Tapered and the temporary sequence
// links).
bool is_taper(int32_t route);

}  // namespace vp
