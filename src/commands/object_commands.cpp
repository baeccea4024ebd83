// The Object menu (with Text > Spell Check and Check while Typing): the
// insertions and same-as picks that wait for the next click in the view,
// the Change to properties, the sequence and arrangement commands and the
// switches. The clauses that need marked objects stand before the guards
// that answer when nothing fitting is marked.
#include "commands/command_clauses.h"
#include "commands/context.h"
#include "commands/object_commands.h"
#include "files/furniture_service.h"
#include "interaction/cursors.h"
#include "marking/change_property.h"
#include "objects/object_labels.h"
#include "platform/message_box.h"
#include "properties/object_dialog.h"
#include "properties/outside_services.h"
#include "store/current_document.h"
#include "store/current_tools.h"
#include "store/menu_state.h"
#include "view/view_events.h"
#include "view/view_window.h"
#include "view/window_readers.h"

namespace vp {

namespace {

inline constexpr int32_t tool_icon_object = 168;
inline constexpr int32_t tool_picture_object = 169;
inline constexpr int32_t sameas_object = 1;
inline constexpr int32_t action_no_action_code = 12;

// The view waits for its next click: its pointer shows what the click will
// do, and it holds the mouse so that the release reaches it wherever it
// happens.
void hold_view_for_click(ViewWindow& view, int32_t cursor) {
    view.set_pointer(cursor);
    view.capture_mouse();
}

void arm_insertion(CommandsContext& p, ViewWindow& view, std::string text) {
    hold_view_for_click(view, cursor_insert_pending);
    p.registry.create_obj_later.clear();
    p.registry.create_obj_later.append(CreateObjLaterRec{std::move(text)});
}

void select_object_tool(CommandsContext& p, int32_t tool) {
    p.services.furniture->toolbox_select(toolbox_group_object_shape, tool);
}

}  // namespace

void cmd_arm_same_as(CommandsContext& p, ViewWindow& view, int32_t kind, int32_t variant) {
    hold_view_for_click(view, cursor_same_as_pick);
    p.registry.same_as.clear();
    p.registry.same_as.append(SameAsRec{kind, variant});
}

ClauseOutcome cmd_toggle_switch(CommandsContext& p, int32_t id) {
    menu_toggle(p, id);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_insert_icon(CommandsContext& p, int32_t) {
    if (app_textbox(p)) return ClauseOutcome::failed;
    IconBrowserService* browser = p.services.icon_browser;
    const std::optional<int32_t> icon = browser->icon_choose_dialog(app_main_window(p), icon_current(p));
    if (!icon) return ClauseOutcome::failed;
    icon_set_current(p, *icon);
    select_object_tool(p, tool_icon_object);
    ViewWindow* view = view_get_view_inst(p);
    if (!view) return ClauseOutcome::failed;
    arm_insertion(p, *view, "");
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_insert_picture(CommandsContext& p, int32_t) {
    if (app_textbox(p)) return ClauseOutcome::failed;
    const std::optional<CurrentDocument> doc = file_current_document(p);
    if (!doc) return ClauseOutcome::failed;
    const std::optional<std::string> chosen = obj_choose_picture(p, app_main_window(p), 0, doc->name);
    if (!chosen || chosen->empty()) return ClauseOutcome::failed;
    // The new object keeps the name as the document stores it.
    const std::optional<std::string> path = file_stored_name(*chosen, stored_in_document);
    if (!path) return ClauseOutcome::failed;
    ViewWindow* view = view_get_view_inst(p);
    if (!view) return ClauseOutcome::failed;
    select_object_tool(p, tool_picture_object);
    arm_insertion(p, *view, *path);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_insert_object(CommandsContext& p, int32_t) {
    ViewWindow* view = view_get_view_inst(p);
    if (!view) return ClauseOutcome::failed;
    arm_insertion(p, *view, "");
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_same_object_pick(CommandsContext& p, int32_t id) {
    const int32_t variant = id - mid_same_id;
    if (variant < 0 || variant > 1) return ClauseOutcome::declined;
    ViewWindow* view = view_get_view_inst(p);
    if (p.registry.marked_obj.empty() || !view) return ClauseOutcome::declined;
    cmd_arm_same_as(p, *view, sameas_object, variant);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_change_object_to(CommandsContext& p, int32_t id) {
    if (p.registry.marked_obj.empty()) return ClauseOutcome::declined;
    switch (id) {
    case mid_change_no_action: view_send(p, prop_action_kind, action_no_action_code); break;
    case mid_change_read_only: view_send(p, prop_object_flags, 8); break;
    case mid_change_alternate_font: view_send(p, prop_object_flags, 2); break;
    case mid_change_drop_text: view_send(p, prop_object_flags, 1024); break;
    default: return ClauseOutcome::declined;
    }
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_guard_mark_objects(CommandsContext&, int32_t) {
    msgbox_note(msg_mark_objects);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_resequence_marked(CommandsContext& p, int32_t) {
    view_send(p, vev_sequence, 2);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_sequence_show_hide(CommandsContext& p, int32_t id) {
    const int32_t shown = menu_toggle(p, id);
    view_send(p, vev_sequence, shown);
    // Hiding needs no sequence builder; building the sequence does.
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_arrange_marked(CommandsContext& p, int32_t id) {
    if (id != mid_distribute && id != mid_randomize) return ClauseOutcome::declined;
    if (app_count_marked_objects(p) < 2) return ClauseOutcome::declined;
    view_send(p, vev_arrange, id);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_guard_mark_two_objects(CommandsContext&, int32_t) {
    msgbox_note(msg_mark_two_objects);
    return ClauseOutcome::handled;
}

}  // namespace vp
