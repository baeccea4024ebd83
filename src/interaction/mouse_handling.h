// The mouse handling of the diagram view: what a press, a move and a
// release do, given what the hit test found under the pointer (the hit code
// and the item's two ids), the modifier keys (Shift 1 + Ctrl 2 + Alt 4,
// compared as exact sums), the button (0 left, 1 right, 2 middle) and the
// diagram point. Each is a list of alternatives tried in a fixed order; the
// first that applies does its work. The view's handler calls them through
// the mouse service (interaction/mouse_handler.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/mouse_service.h"
#include "formats/command_ids.h"
#include "links/links_state.h"

namespace vp {

struct InteractionContext;

// The drawing tools with gestures of their own.
inline constexpr int32_t tool_point = 16;
inline constexpr int32_t tool_eraser = 24;

// ---- the three handlers
void mouse_down(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1, int32_t id2, int32_t x,
                int32_t y);
// False when no alternative took the move.
bool mouse_move(InteractionContext& p, int32_t hit, int32_t keys, int32_t id2, int32_t x, int32_t y);
// False when the release was not taken (a same-as pick whose model is
// missing); every other release is taken.
bool mouse_up(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1, int32_t id2, int32_t x,
              int32_t y);

// The context menus of a right release (the menus' alternatives of
// mouse_up); false when none applies.
bool mouse_context_menu(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1, int32_t id2,
                        int32_t x, int32_t y);
// The ends of the gestures of a left release; false when none applies.
bool mouse_end_drag(InteractionContext& p, int32_t keys, int32_t button);
inline constexpr std::string_view step_name_draw_points = "Draw Points";
inline constexpr std::string_view step_name_erase_points = "Erase Points";
// Ends the gesture under way. The points a drag of the pen or the eraser
// drew or rubbed out are one undo step, opened at the press
// (mouse_open_point_step).
void mouse_finish_gesture(InteractionContext& p);
// Opens the undo step of a drag of the pen or the eraser: it keeps the
// points as they stand at the press.
void mouse_open_point_step(InteractionContext& p);

// The ends of the link, label and panning gestures of a left release: a new
// link and panning with any keys, the others without; false when none
// applies. (x, y) is the release point, which only the label move uses.
bool mouse_end_link_drag(InteractionContext& p, int32_t keys, int32_t x, int32_t y);

// The object at the end of a link dragged to (x, y): the nearest object of
// the current level within 200 units (Manhattan, from its position), else
// the first drawn there, else a new object there when keep is 0 (with the
// label box open on it), else keep.
uint16_t mouse_link_end_object(InteractionContext& p, int32_t x, int32_t y, uint16_t keep);

// Ends a gesture whose release went elsewhere: the inverting mode off, the
// gesture record and the provisional shape removed, the view repainted.
void mouse_abandon_gesture(InteractionContext& p);

// The follow-ups of a move: the tool tip of an object's action area, and
// the pointer's place in the status window when show is 1.
void mouse_show_tip(InteractionContext& p, int32_t hit, int32_t id1);
void mouse_show_position(InteractionContext& p, int32_t show, int32_t level, int32_t x, int32_t y);

// A double click of the left button without keys on an item: the item under
// the pointer (found as if nothing were marked, so that neither a handle of
// the mark the first click set nor a rubber band stands in its way) becomes
// the only marked item, then its properties dialog opens. False, with the
// marks as they were, when no object, link, label or shape lies there.
bool mouse_double_click(InteractionContext& p, const MouseHit& hit, int32_t keys, int32_t button);

// ---- shared steps
int32_t mouse_current_level(const InteractionContext& p);
// The hit test at the diagram point of the current level with marks set
// aside for it: the rubber band's and the group frames' (which only mark,
// so what they cover is what the user points at), or with every_mark all
// the marks of objects and shapes (so no handle answers). The marks are as
// before afterwards. Nothing without a view window.
std::optional<MouseHit> mouse_item_hit(InteractionContext& p, int32_t x, int32_t y, bool every_mark);
bool mouse_slideshow_running(const InteractionContext& p);
// The list-selection dialog (the installed one, else the Qt one): the
// position chosen, nothing on Cancel.
std::optional<int32_t> mouse_choose_from_list(InteractionContext& p, const std::string& title,
                                              const std::vector<std::string>& items, int32_t selected);
// Runs a main-menu command as if it had been chosen.
void mouse_send_command(InteractionContext& p, int32_t id);
// Where the last paint drew the link (its end points, label anchor and
// label corner); nothing when it was not drawn.
std::optional<LabelPtRec> mouse_drawn_link(const InteractionContext& p, uint16_t from, uint16_t to);

}  // namespace vp
