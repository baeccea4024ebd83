// The Edit menu's commands.
#include "commands/command_clauses.h"
#include "commands/context.h"
#include "store/edit.h"
#include "view/view_events.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The view repaints and the "Objects:Links" button recounts what the step
// changed, as they follow the tables; without a view window Undo, Redo and
// Paste stay unhandled.
ClauseOutcome handled_with_view(CommandsContext& p) {
    return app_has_view_window(p) ? ClauseOutcome::handled : ClauseOutcome::failed;
}

}  // namespace

// The edit runs before the view window is looked for, so a failed outcome here, as in Redo and
// Paste, does not mean that the edit was skipped.
ClauseOutcome cmd_edit_undo(CommandsContext& p, int32_t) {
    doc_edit_op(p, edit_undo);
    return handled_with_view(p);
}

ClauseOutcome cmd_edit_redo(CommandsContext& p, int32_t) {
    doc_edit_op(p, edit_redo);
    return handled_with_view(p);
}

// Sends the previous command's id through the menu again instead of calling its clause directly.
// With no previous command it fails and sends nothing; menu_refresh greys Repeat on the same test.
ClauseOutcome cmd_edit_repeat_last(CommandsContext& p, int32_t) {
    std::optional<int32_t> prev = app_prev_command(p);
    if (!prev) return ClauseOutcome::failed;
    app_send_menu_command(p, *prev);
    return ClauseOutcome::handled;
}

// Unlike Undo, Redo and Paste, this reports handled even without a view window, as Copy and Delete
// do.
ClauseOutcome cmd_edit_cut(CommandsContext& p, int32_t) {
    doc_edit_op(p, edit_cut);
    return ClauseOutcome::handled;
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
    return handled_with_view(p);
}

ClauseOutcome cmd_edit_delete_marked(CommandsContext& p, int32_t) {
    doc_edit_op(p, edit_delete);
    return ClauseOutcome::handled;
}

// The command id travels with the event and tells the view what to mark: cmd_links_show_hide sends
// the same event with mid_select_links to mark every link.
ClauseOutcome cmd_edit_select_all(CommandsContext& p, int32_t id) {
    return view_send(p, vev_select_all, id) ? ClauseOutcome::handled : ClauseOutcome::failed;
}

}  // namespace vp
