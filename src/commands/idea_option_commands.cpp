// The Idea and Option menus and the window switches of the Tools menu: the
// thinking aids' dialogs, the goal object, the to-do document, the fonts,
// the status display, the toolbar's place, the toolbox and the scroll bars.
#include "commands/command_clauses.h"
#include "commands/context.h"
#include "commands/object_commands.h"
#include "dialogs/view_dialogs.h"
#include "files/open.h"
#include "files/settings.h"
#include "files/text_file_window_service.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "util/paths.h"
#include "view/view_events.h"
#include "view/view_factory.h"
#include "view/view_widget.h"
#include "view/window_readers.h"

namespace vp {

namespace {

inline constexpr int32_t tw_kind_object = 1;

}  // namespace

ClauseOutcome cmd_goal_object(CommandsContext& p, int32_t) {
    const int32_t goal = doc_get_param(p.doc, param_goal_object);
    // A goal whose object has gone is no goal: File Information sets another.
    if (goal <= 0 || !doc_first_object(p.doc, uint16_t(goal))) return ClauseOutcome::declined;
    TextFileWindowService* tw = p.services.text_file_windows;
    tw->tw_open(uint16_t(goal), "", tw_kind_object);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_goal_fallback(CommandsContext& p, int32_t) {
    app_send_menu_command(p, mid_information);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_todo(CommandsContext& p, int32_t) {
    const std::string name = file_get_setting_string(p, setting_todo, file_program_dir_path(p, "todo.vrn"));
    file_open_document(p, name);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_status_display(CommandsContext& p, int32_t id) {
    if (!menu_check_radio(p, mid_status_commands, mid_mouse_position, id)) return ClauseOutcome::declined;
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_compute_dialog(CommandsContext& p, int32_t) {
    return dlgs_compute_dialog(p, app_main_window(p)) ? ClauseOutcome::handled : ClauseOutcome::failed;
}

ClauseOutcome cmd_toolbox_off(CommandsContext& p, int32_t) {
    QWidget* toolbox = app_toolbox_window(p);
    if (!toolbox) return ClauseOutcome::failed;
    cmd_destroy_window(toolbox);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_scrollbars(CommandsContext& p, int32_t id) {
    const bool toolbox_was_on = menu_is_checked(p, mid_toolbox) == 1;
    menu_toggle(p, id);
    // The show's window has no scroll bars: the mark waits for its end.
    if (menu_is_checked(p, mid_start_slideshow)) return ClauseOutcome::handled;
    p.registry.suspend_consult.clear();
    p.registry.suspend_consult.append(ViewFlagRec{});
    // Without a view (the settings replaying the switch before it exists)
    // the mark alone changes; the settings loader removes the flag.
    if (!app_has_view_window(p) || !p.view.main_window) return ClauseOutcome::failed;
    // The new view keeps the document as it is: not read again, its name,
    // changes, undo step, marks and position all stay.
    view_recreate(p);
    if (toolbox_was_on) app_send_menu_command(p, mid_toolbox);
    return ClauseOutcome::handled;
}

}  // namespace vp
