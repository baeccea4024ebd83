// The view position: the two scroll offsets, the current level and the
// zoom, the commands that change them, the scroll bars that follow them and
// the moving of the pixels already shown when an offset changes.
#pragma once

#include <cstdint>
#include <optional>

#include "store/view_service.h"

namespace vp {

struct ViewContext;
class ViewWindow;

// Ranges of the fields (the offsets' and the zoom's are the store's).
inline constexpr int32_t pos_level_min = -250, pos_level_max = 250;

// The status-window buttons that show the zoom and the level.
inline constexpr int32_t status_button_zoom = 5;
inline constexpr int32_t status_button_level = 8;

// The fixed step of a command code (the new value is the old one minus
// it); nothing for a code without one.
std::optional<int32_t> pos_displacement(int32_t code);

// The position, with the stored zoom also in whole percent.
ViewPosition view_get_position(const ViewContext& p);
// The stored value of a field; nothing for an unknown field code.
std::optional<int32_t> view_pos_field(const ViewContext& p, int32_t field);
// Stores one field. X, Y and level outside their ranges and unknown fields
// are refused (false); a zoom outside its range stores nothing but is not
// refused. Announces a new level or zoom (gui_view_level, gui_zoom).
bool view_pos_store(ViewContext& p, int32_t field, int32_t value);
// Whether a change of an offset must repaint the whole view instead of
// moving the pixels on the screen.
bool view_pos_repaint_whole(const ViewContext& p);
// Stores the new value of a field and shows it: a whole repaint, or the
// pixels moved by the change and the strip at the entering edge repainted;
// the scroll-bar thumb follows an offset.
bool view_pos_apply(ViewContext& p, int32_t field, int32_t delta, int32_t new_value);
// Changes one field by a command code; false where a refused value or an
// unknown field fails the command.
bool view_scroll_command(ViewContext& p, int32_t field, int32_t code, int32_t value);
// Puts the view at the offsets on the level without scrolling the window
// and repaints it whole. False, with nothing changed, outside the ranges.
bool view_set_position(ViewContext& p, int32_t level, int32_t x, int32_t y);
// Ranges and thumbs of the scroll bars when Scrollbars On/Off is checked.
void view_setup_scrollbars(ViewContext& p, ViewWindow& window);

}  // namespace vp
