// The cursor of the diagram view and the status description that goes with
// it: the cursor last set (cursor0_ of the view state), the hover cursor of
// what lies under the pointer, and the texts of the description codes.
#pragma once

#include <cstdint>
#include <string_view>

namespace vp {

struct InteractionContext;

// The program's cursors.
inline constexpr int32_t cursor_arrow = 1;
inline constexpr int32_t cursor_same_as_pick = 11114;
inline constexpr int32_t cursor_link_end = 11115;
inline constexpr int32_t cursor_insert_pending = 11116;
inline constexpr int32_t cursor_label_move = 11117;
inline constexpr int32_t cursor_four_way = 11118;
inline constexpr int32_t cursor_point = 11119;
inline constexpr int32_t cursor_shape = 11120;
inline constexpr int32_t cursor_pencil = 11121;
inline constexpr int32_t cursor_link_line = 11122;
inline constexpr int32_t cursor_move = 11123;
inline constexpr int32_t cursor_hand_no_action = 11124;
inline constexpr int32_t cursor_hand = 11125;
inline constexpr int32_t cursor_eraser = 11126;
inline constexpr int32_t cursor_plus = 11127;

// Status description codes.
inline constexpr int32_t status_click_for_action = 1;
inline constexpr int32_t status_drag_move_link = 2;
inline constexpr int32_t status_link = 3;
inline constexpr int32_t status_drag_move = 4;
inline constexpr int32_t status_no_action = 5;
inline constexpr int32_t status_none = 6;
inline constexpr int32_t status_shape = 7;
inline constexpr int32_t status_change_size = 9;
inline constexpr int32_t status_void = 10;
inline constexpr int32_t status_point = 11;
inline constexpr int32_t status_label = 12;
inline constexpr int32_t status_margin = 13;
inline constexpr int32_t status_link_end = 14;

// The status-window button that shows the description.
inline constexpr int32_t status_button_description = 1;

// The text of a description code ("" for 6 and for a code without a text).
std::string_view mouse_status_text(int32_t code);

// Sets the view's cursor and shows the description of text_code, unless a
// pending object creation or same-as pick owns the cursor, the cursor is
// already the one last set (then the description is not shown again
// either), or there is no view window.
void mouse_set_cursor(InteractionContext& p, int32_t cursor_no, int32_t text_code);

// The hover cursor of what the hit test found under the pointer (second_id
// is the orientation of a marked shape's handles: 1 normal, -1 mirrored);
// false, with the cursor unchanged, for a hit code without a cursor.
bool mouse_hover_cursor(InteractionContext& p, int32_t hit_code, int32_t second_id);

// Releases the mouse capture and puts the arrow on the view at once (the
// ends of pending picks and creations).
void mouse_release_pointer(InteractionContext& p);

}  // namespace vp
