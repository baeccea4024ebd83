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

// Field codes of the position.
inline constexpr int32_t pos_field_x = 0;
inline constexpr int32_t pos_field_y = 1;
inline constexpr int32_t pos_field_level = 10;
inline constexpr int32_t pos_field_zoom = 11;

// Command codes of view_scroll_command. Codes 0 to 8 are the kinds of the
// scroll-bar events.
inline constexpr int32_t scroll_none = 0;
inline constexpr int32_t scroll_line_back = 1;
inline constexpr int32_t scroll_line_forward = 2;
inline constexpr int32_t scroll_page_back = 3;
inline constexpr int32_t scroll_page_forward = 4;
inline constexpr int32_t scroll_thumb_position = 5;
inline constexpr int32_t scroll_thumb_track = 6;
inline constexpr int32_t scroll_to_top = 7;
inline constexpr int32_t scroll_to_bottom = 8;
inline constexpr int32_t scroll_step_back = 20;
inline constexpr int32_t scroll_step_forward = 21;
inline constexpr int32_t scroll_zoom_out = 22;
inline constexpr int32_t scroll_zoom_in = 23;
inline constexpr int32_t scroll_set = 24;

// Ranges of the fields.
inline constexpr int32_t pos_offset_min = -2000, pos_offset_max = 2000;
inline constexpr int32_t pos_level_min = -250, pos_level_max = 250;
inline constexpr int32_t pos_zoom_min = 100, pos_zoom_max = 27500;

// The status-window buttons that show the zoom and the level.
inline constexpr int32_t status_button_zoom = 5;
inline constexpr int32_t status_button_level = 8;

// The fixed step of a command code (the new value is the old one minus
// it); nothing for a code without one.
std::optional<int32_t> pos_displacement(int32_t code);

// The position, the zoom seen as whole percent (truncated).
ViewPosition view_get_position(const ViewContext& p);
// The stored value of a field; nothing for an unknown field code.
std::optional<int32_t> view_pos_field(const ViewContext& p, int32_t field);
// Stores one field. X, Y and level outside their ranges and unknown fields
// are refused (false); a zoom outside its range stores nothing but is not
// refused. Shows the level or zoom in the status window.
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
