// The event handler of the view window, the user-event channel through
// which the rest of the program drives the view, and the lookups of the
// registry facts the view reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event.h"
#include "store/view_edit_service.h"

namespace vp {

struct ViewContext;
class ViewWindow;

// The report of a paint that failed part-way (with the error's number).
inline constexpr std::string_view view_paint_failed = "Cannot draw the whole diagram%s";

// User-event codes with commands of their own (with vev_count,
// vev_send_behind, vev_shift_level, vev_pert_time_axis, vev_relayout and
// vev_clear_level of view_edit_service.h);
// every other code is a property number.
inline constexpr int32_t vev_select_all = 2;
inline constexpr int32_t vev_delete_marked = 5;
inline constexpr int32_t vev_bring_in_front = 10;
inline constexpr int32_t vev_colour = 11;
inline constexpr int32_t vev_align = 14;
inline constexpr int32_t vev_create_subwindow = 28;
inline constexpr int32_t vev_open_windows = 29;
inline constexpr int32_t vev_group_shapes = 31;
inline constexpr int32_t vev_sequence = 33;
inline constexpr int32_t vev_zoom_to_fit = 36;
inline constexpr int32_t vev_arrange = 46;
inline constexpr int32_t vev_connect_marked = 49;
inline constexpr int32_t vev_link_default = 51;
inline constexpr int32_t vev_activate_object = 53;

// Native messages of the view.
inline constexpr int32_t native_drop_files = 563;
inline constexpr int32_t native_key_up = 257;

// Key codes of the view's key events: the arrow keys (Ctrl with Left and
// Right arrive as 313 and 314), Enter, Delete and the zoom keys.
inline constexpr int view_key_up = 301;
inline constexpr int view_key_down = 302;
inline constexpr int view_key_right = 303;
inline constexpr int view_key_left = 304;
inline constexpr int view_key_ctrl_left = 313;
inline constexpr int view_key_ctrl_right = 314;
inline constexpr int view_key_enter = 13;
inline constexpr int view_key_delete = 127;
inline constexpr int view_key_escape = 27;
inline constexpr int view_key_keypad_plus = 107;
inline constexpr int view_key_keypad_minus = 109;
inline constexpr int view_key_equals = 187;

// The handler of the view window. Answers the event's result, or nothing
// when no rule handled it and the default processing is to run.
std::optional<int32_t> win_view_eh(ViewContext& p, ViewWindow& window, const Event& e);

// Sends the view window the user event (code, param) synchronously and
// answers the result (0 when the event was not handled). Nothing, with
// nothing sent, when there is no view window.
std::optional<int32_t> view_send(ViewContext& p, int32_t code, int32_t param);

// The user-event channel alone (the e_user rules of the handler).
std::optional<int32_t> view_user_event(ViewContext& p, int32_t code, int32_t param);

// The number of records vev_count counts; the cluster count first removes
// the cluster entries of code 0. Nothing for another kind.
std::optional<int32_t> view_count(ViewContext& p, int32_t kind);

// ---- lookups of the registry facts
ViewWindow* view_get_view_inst(const ViewContext& p);
bool view_has_textbox(const ViewContext& p);
bool view_has_same_as(const ViewContext& p);
bool view_has_create_obj_later(const ViewContext& p);
bool view_has_slideshow_effects(const ViewContext& p);
bool view_has_modeless_dlg(const ViewContext& p, int32_t dlg_id);
// The focused text window when its editor kind is kind.
bool view_has_focused_tw(const ViewContext& p, int32_t kind);

// Registers the view window (view_inst_), replacing a stale registration.
void view_register(ViewContext& p, ViewWindow* window);
// Removes the registration of the view window.
void view_unregister(ViewContext& p);

}  // namespace vp
