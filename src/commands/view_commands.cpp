// The Find, view-setting and Align commands and the centre and level
// commands of the View menu.
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "commands/command_clauses.h"
#include "commands/context.h"
#include "dialogs/shift_dialog.h"
#include "dialogs/view_dialogs.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/view_requests.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_redraw.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The editor of a text window: the plain editor or the rich edit control.
QAbstractScrollArea* text_editor(QWidget* window) {
    // The window may itself be the editor, so it is tested before its children are searched. A
    // null window or one without an editor gives nullptr, which type_key turns into false.
    if (!window) return nullptr;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(window)) return plain;
    if (auto* rich = qobject_cast<QTextEdit*>(window)) return rich;
    if (auto* plain = window->findChild<QPlainTextEdit*>()) return plain;
    return window->findChild<QTextEdit*>();
}

// A key typed into the editor.
bool type_key(QWidget* window, int key, const QString& text = {}) {
    QAbstractScrollArea* editor = text_editor(window);
    if (!editor) return false;
    // sendEvent delivers before it returns, so the event can live on the stack. It goes straight
    // to the editor, whichever widget has the keyboard focus, and no key release follows.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    return true;
}

}  // namespace

// Turns a level step into a page key for a text window of kind 1 or rich text: mid_up_level types
// Page Up, mid_down_level Page Down. Other kinds and ids give false and type nothing.
bool app_page_text_window(int32_t kind, int32_t id, QWidget* window) {
    if (kind != 1 && kind != tw_kind_rich_text) return false;
    if (id != mid_up_level && id != mid_down_level) return false;
    return type_key(window, id == mid_up_level ? Qt::Key_PageUp : Qt::Key_PageDown);
}

// ---- Lock

ClauseOutcome cmd_lock_on_off(CommandsContext& p, int32_t) {
    // The new state is written to the document whether locking or unlocking. Only locking goes on
    // to the question, and answering No or Cancel there leaves the lock set, merely without
    // sending the Save command.
    const int32_t state = menu_toggle(p, mid_lock);
    doc_set_param(p, param_file_locked, state);
    if (state == 0) return ClauseOutcome::failed;
    const int answer = msgbox_ask(lock_question_title, lock_question_text, MsgIcon::question, MsgButtons::yes_no_cancel, 0);
    if (answer != msg_answer_yes) return ClauseOutcome::failed;
    app_send_menu_command(p, mid_save);
    return ClauseOutcome::handled;
}

// ---- dialogs of the View menu

ClauseOutcome cmd_zoom_dialog(CommandsContext& p, int32_t) { return outcome(dlgs_zoom_dialog(p, app_main_window(p))); }

ClauseOutcome cmd_level_dialog(CommandsContext& p, int32_t) { return outcome(dlgs_level_dialog(p, app_main_window(p))); }

ClauseOutcome cmd_clear_dialog(CommandsContext& p, int32_t) { return outcome(dlgs_clear_level_dialog(p, app_main_window(p))); }

ClauseOutcome cmd_snap_dialog(CommandsContext& p, int32_t) { return outcome(dlgs_snap_dialog(p, app_main_window(p))); }

ClauseOutcome cmd_shift_dialog(CommandsContext& p, int32_t) { return outcome(level_shift_dialog(p, app_main_window(p))); }

// ---- the view

ClauseOutcome cmd_view_refresh(CommandsContext& p, int32_t) { return outcome(view_invalidate(p)); }

ClauseOutcome cmd_view_zoom_to_fit(CommandsContext& p, int32_t) { return outcome(view_send(p, vev_zoom_to_fit, 0).has_value()); }

ClauseOutcome cmd_view_zoom_100(CommandsContext& p, int32_t) {
    // view_scroll_command's result is not looked at, so the missing view has to be caught here.
    if (!app_has_view_window(p)) return ClauseOutcome::failed;
    view_scroll_command(p, pos_field_zoom, scroll_set, 100);  // repaints the view
    return ClauseOutcome::handled;
}

// The id travels with the event, so the view learns from it which alignment was picked.
ClauseOutcome cmd_align(CommandsContext& p, int32_t id) { return outcome(view_send(p, vev_align, id).has_value()); }

// ---- Centralize

ClauseOutcome cmd_centralize_label_box(CommandsContext& p, int32_t) {
    return cmd_send_to_label_box(p, textbox_ev_accept);
}

ClauseOutcome cmd_centralize_plain_text(CommandsContext& p, int32_t) {
    const FocusedTwRec* tw = app_focused_tw(p);
    // Rich text is declined here and dealt with by cmd_centralize_rich_text, which has to type the
    // Return itself.
    if (!tw || tw->kind == tw_kind_rich_text) return ClauseOutcome::declined;
    // The plain editor has taken its Enter itself.
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_centralize_rich_text(CommandsContext& p, int32_t) {
    QWidget* rich = app_focused_text_window(p, tw_kind_rich_text);
    if (!rich) return ClauseOutcome::declined;
    // The event carries "\r" as a real Return press does. The result is ignored, so the command
    // counts as handled even if the window holds no editor.
    type_key(rich, Qt::Key_Return, QStringLiteral("\r"));
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_centralize_origin(CommandsContext& p, int32_t) {
    // Moves to point 0, 0 without leaving the present level.
    view_goto_point(p, 0, 0, view_get_position(p).level);
    return ClauseOutcome::handled;
}

// ---- level steps

ClauseOutcome cmd_level_step_text_window(CommandsContext& p, int32_t id) {
    const FocusedTwRec* tw = app_focused_tw(p);
    // This tests whether the id is a level step at all, not the step's value.
    if (!app_level_step(id) || !tw) return ClauseOutcome::declined;
    // The result is ignored: a focused text window takes the command even when its kind does not
    // page, and the diagram's level stays as it is.
    app_page_text_window(tw->kind, id, tw->window);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_level_step(CommandsContext& p, int32_t id) {
    std::optional<int32_t> step = app_level_step(id);
    if (!step) return ClauseOutcome::declined;
    // The target is worked out and checked before anything moves. With the view at pos_level_max,
    // a step of 1 lands above the range and is answered as handled with no change.
    const int32_t level = view_get_position(p).level + *step;
    // Beyond the outermost levels the view stays where it is, rather than
    // keeping a half-made move.
    if (level < pos_level_min || level > pos_level_max) return ClauseOutcome::handled;
    // The point is looked up for the target level, not the one being left.
    auto [x, y] = view_get_prev_level(p.view_state, level);
    view_goto_point(p, x, y, level);
    std::vector<QWidget*> background = app_find_modeless_dialogs(p, dlg_background);
    Dialog* dialog = background.empty() ? nullptr : Dialog::of(background.front());
    if (!dialog) return ClauseOutcome::failed;  // the full effect is had
    // Sent after the move, so that the dialog's update finds the new level in place.
    dialog->send(Event::update(QRect(0, 0, 0, 0)));
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_goto_first_level(CommandsContext& p, int32_t) {
    // Goes to level 1 from whatever level is showing, at the point the view state gives for level
    // 1.
    auto [x, y] = view_get_prev_level(p.view_state, 1);
    view_goto_point(p, x, y, 1);
    return ClauseOutcome::handled;
}

}  // namespace vp
