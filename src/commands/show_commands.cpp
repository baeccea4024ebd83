// The slide-show commands, the status bar and palette commands and the
// Text menu's commands.

#include "commands/command_clauses.h"
#include "commands/context.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/open.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "util/format.h"
#include "view/view_events.h"
#include "view/view_factory.h"
#include "view/view_position.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// Accepts digits with an optional leading minus; an empty key, a lone "-", "+5" or "3a" gives
// nullopt.
std::optional<int32_t> whole_number(const std::string& key) {
    if (key.empty()) return std::nullopt;
    size_t i = key[0] == '-' ? 1 : 0;
    if (i == key.size()) return std::nullopt;
    for (size_t j = i; j < key.size(); ++j)
        if (key[j] < '0' || key[j] > '9') return std::nullopt;
    // The sign counts towards the ten characters, so a negative number has at most nine digits.
    // The limit also keeps stoll from throwing on a long run of digits.
    if (key.size() > 10) return std::nullopt;
    return int32_t(std::stoll(key));
}

}  // namespace

// ---- slide show

bool app_run_level_object(CommandsContext& p, const std::string& key) {
    // Only objects on the view's present level are searched, and the first match in their order
    // wins. A numeric key is compared with the shape numbers first: "313" takes an object whose
    // shape is 313 before one whose id text is "313".
    const int32_t level = view_get_position(p).level;
    std::optional<uint16_t> chosen;
    if (std::optional<int32_t> n = whole_number(key)) {
        for (const JRec& o : doc_each_object_on_level(p.doc, level))
            if (o.shape == *n) {
                chosen = o.id;
                break;
            }
    }
    // Reached by keys such as "Next" and by numbers that no shape on the level has.
    if (!chosen) {
        for (const JRec& o : doc_each_object_on_level(p.doc, level))
            if (o.id_text == key) {
                chosen = o.id;
                break;
            }
    }
    // False means either that no object matched or that its action reported false; callers cannot
    // tell which.
    return chosen && doc_run_object_action(p, *chosen);
}

// Asks about unsaved changes and tells whether the caller may go on to discard the document in
// memory. Answering No gives true although the document is still changed.
bool cmd_changes_may_be_dropped(CommandsContext& p) {
    const int32_t answer = file_ask_save_changes(p);
    if (answer == save_answer_cancel) return false;
    // Yes whose save did not happen (its Save as cancelled, or refused):
    // the changes are still only in memory.
    if (answer == save_answer_yes && file_document_changed(p)) return false;
    return true;
}

ClauseOutcome cmd_slideshow_running(CommandsContext& p, int32_t) {
    if (menu_is_checked(p, mid_start_slideshow) != 1) return ClauseOutcome::declined;
    app_send_menu_command(p, mid_close_windows);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_slideshow_start(CommandsContext& p, int32_t) {
    // The question comes before anything is torn down, so a cancel leaves the view and the menu
    // marks untouched.
    if (!cmd_changes_may_be_dropped(p)) return ClauseOutcome::failed;
    if (!app_has_view_window(p) || !p.view.main_window) return ClauseOutcome::failed;
    view_destroy(p);
    menu_check(p, mid_scrollbars, 0);
    // This flips the mark, so it must be clear here; cmd_slideshow_running takes the case where it
    // is set.
    menu_toggle(p, mid_start_slideshow);
    // The view made while the show's mark is set is the show window; its
    // creation loads the document as stored.
    view_create(p, p.view.main_window);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_next_slide_run(CommandsContext& p, int32_t) {
    // The keys are tried in this order until one runs. A key whose object is absent or whose
    // action reports false passes the turn to the next, and the error appears only when all five
    // fail.
    for (const char* key : {"313", "314", "Next", "Back", "Home"})
        if (app_run_level_object(p, key)) return ClauseOutcome::failed;
    msgbox_error(no_navigation_object);
    return ClauseOutcome::handled;
}

// ---- status bar and palette

ClauseOutcome cmd_statusbar_hide(CommandsContext& p, int32_t) {
    if (menu_is_checked(p, mid_statusbar) != 1) return ClauseOutcome::declined;
    QWidget* status = app_status_window(p);
    if (!status) return ClauseOutcome::declined;
    status->hide();
    menu_toggle(p, mid_statusbar);
    return outcome(view_fit_window(p));
}

// Does not look at the check mark, so cmd_statusbar_hide must have had its turn first; otherwise
// the toggle would clear the mark of a bar that is showing.
ClauseOutcome cmd_statusbar_show(CommandsContext& p, int32_t) {
    QWidget* status = app_status_window(p);
    if (!status) return ClauseOutcome::declined;
    status->show();
    menu_toggle(p, mid_statusbar);
    return outcome(view_fit_window(p));
}

ClauseOutcome cmd_invert_palette(CommandsContext& p, int32_t) {
    // The mark's new state is stored in the document before any window is looked for, so a missing
    // toolbar or Print dialog does not lose the setting.
    const int32_t state = menu_toggle(p, mid_invert);
    doc_set_param(p, param_invert_colours, state);
    QWidget* toolbar = app_toolbar_window(p);
    if (!toolbar) return ClauseOutcome::failed;
    cmd_send_to_window(toolbar, Event::user(tbar_ev_invert, 1));
    std::vector<QWidget*> print = app_find_modeless_dialogs(p, dlg_print);
    Dialog* dialog = print.empty() ? nullptr : Dialog::of(print.front());
    if (!dialog) return ClauseOutcome::failed;  // the full effect is had
    if (dialog->has_control(print_invert_box)) dialog->check(print_invert_box, state != 0);
    return ClauseOutcome::handled;
}

// ---- Text menu

ClauseOutcome cmd_text_open_windows(CommandsContext& p, int32_t id) {
    // The view receives 1 for mid_open_windows and 4 for any other id. Only whether the send
    // returned a value decides the outcome, not the value itself.
    return outcome(view_send(p, vev_open_windows, id == mid_open_windows ? 1 : 4).has_value());
}

ClauseOutcome cmd_text_promote(CommandsContext& p, int32_t) {
    QWidget* rich = app_focused_text_window(p, tw_kind_rich_text);
    if (!rich) return ClauseOutcome::failed;
    cmd_send_to_window(rich, Event::user(rich_ev_promote, 0));
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_text_multi_windows(CommandsContext& p, int32_t) {
    menu_toggle(p, mid_multi_windows);
    return ClauseOutcome::handled;
}

}  // namespace vp
