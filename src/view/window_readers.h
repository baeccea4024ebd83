// Readers of the global registry's windows, the main module's constant
// tables, the menu command sender and the small operations that the command
// clauses and the windows share.
//
// Each reader of a kind that holds one record answers nothing while the
// kind is empty; callers take that as absence. The enumerating readers give
// ranges that stay valid while the tables change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "view/context.h"

class QScreen;
class QWidget;

namespace vp {

// ---- readers
QScreen* app_screen_window(const ViewContext& p);
QWidget* app_main_window(const ViewContext& p);
bool app_has_view_window(const ViewContext& p);
QWidget* app_toolbar_window(const ViewContext& p);
QWidget* app_status_window(const ViewContext& p);
QWidget* app_toolbox_window(const ViewContext& p);
const TextboxInstRec* app_textbox(const ViewContext& p);
// The text of the object creation waiting for its click.
std::optional<std::string> app_pending_object_creation(const ViewContext& p);
const FocusedTwRec* app_focused_tw(const ViewContext& p);
// The focused text window when its editor kind is kind.
QWidget* app_focused_text_window(const ViewContext& p, int32_t kind);
std::optional<int32_t> app_prev_command(const ViewContext& p);
// The open modeless dialogs with resource number dlg_id, newest first.
std::vector<QWidget*> app_find_modeless_dialogs(const ViewContext& p, int32_t dlg_id);
inline auto app_each_marked_object(const ViewContext& p) { return p.registry.marked_obj.each(); }
inline auto app_each_text_window(const ViewContext& p) { return p.registry.tw_inst.each(); }

// ---- constant tables
// Link > Change to default: its six items.
bool app_is_change_link_command(int32_t menu_id);
// Bring in front / Send behind of the object and shape context menus: the
// view's reordering code for (item kind 1 object or 3 shape, menu id).
std::optional<int32_t> app_front_behind(int32_t item_kind, int32_t menu_id);
// Up Lev and Down Lev: the level step.
std::optional<int32_t> app_level_step(int32_t menu_id);
// The slide-show context menu's items: the main-menu command each runs.
std::optional<int32_t> app_popup_to_main(int32_t popup_id);

// ---- command sending
// Sends the menu command id to the main window's handler, which has run
// completely (command recorder included) when the call returns. False when
// there is no main window.
bool app_send_menu_command(ViewContext& p, int32_t id);
// Removes the open context menu's record, then sends id; false and nothing
// sent when there is no record.
bool app_close_popup_then_command(ViewContext& p, int32_t id);

// ---- small operations
int32_t app_count_marked_objects(const ViewContext& p);
// A name whose ending goes on after ".vrn" (exact case) cut right after it;
// any other name unchanged. Only the name's last suffix counts.
std::string app_strip_after_vrn(std::string_view name);
// After the printer set-up: the notice that the copies are chosen in the
// Print dialog, when copies is not 1.
void app_print_setup(int32_t copies);
// Opens the document name unless it is the current one.
void app_open_if_not_current(ViewContext& p, const std::string& name);

inline constexpr std::string_view app_print_copies_notice =
    "The Copies selection is ignored, use File|Print to select copies";

}  // namespace vp
