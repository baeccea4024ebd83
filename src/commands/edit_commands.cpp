// The Edit menu's commands.
#include "commands/command_clauses.h"
#include "commands/context.h"
#include "store/edit.h"
#include "store/notifier.h"
#include "view/view_events.h"
#include "view/view_redraw.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The items are announced, so that the "Objects:Links" button recounts
// them (the view repaints what the step changed); without a view window the
// command stays unhandled.
ClauseOutcome repaint_and_recount(CommandsContext& p, bool repaint) {
    if (repaint && !app_has_view_window(p)) return ClauseOutcome::failed;
    doc_announce(p, change_items);
    return ClauseOutcome::handled;
}

}  // namespace

ClauseOutcome cmd_edit_undo(CommandsContext& p, int32_t) {
    doc_edit_op(p, edit_undo);
    return repaint_and_recount(p, true);
}

ClauseOutcome cmd_edit_redo(CommandsContext& p, int32_t) {
    doc_edit_op(p, edit_redo);
    return repaint_and_recount(p, true);
}

ClauseOutcome cmd_edit_repeat_last(CommandsContext& p, int32_t) {
    std::optional<int32_t> prev = app_prev_command(p);
    if (!prev) return ClauseOutcome::failed;
    app_send_menu_command(p, *prev);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_edit_cut(CommandsContext& p, int32_t) {
    // The places are taken while the items are still marked.
    view_redraw_marked(p);
    doc_edit_op(p, edit_cut);
    return repaint_and_recount(p, false);
}

ClauseOutcome cmd_edit_copy_label_box(CommandsContext& p, int32_t) {
    return cmd_send_to_label_box(p, textbox_ev_copy);
}

ClauseOutcome cmd_edit_copy(CommandsContext& p, int32_t) {
    doc_edit_op(p, edit_copy);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_edit_paste_label_box(CommandsContext& p, int32_t) {
    return cmd_send_to_label_box(p, textbox_ev_paste);
}

ClauseOutcome cmd_edit_paste(CommandsContext& p, int32_t) {
    doc_edit_op(p, edit_paste);
    return repaint_and_recount(p, true);
}

ClauseOutcome cmd_edit_delete_marked(CommandsContext& p, int32_t) {
    view_redraw_marked(p);
    doc_edit_op(p, edit_delete);
    return repaint_and_recount(p, false);
}

ClauseOutcome cmd_edit_select_all(CommandsContext& p, int32_t id) {
    return view_send(p, vev_select_all, id) ? ClauseOutcome::handled : ClauseOutcome::failed;
}

}  // namespace vp
