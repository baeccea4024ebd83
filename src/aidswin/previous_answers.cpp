#include "aidswin/advice_dialogs.h"

#include "aids/hint_engine.h"
#include "aidswin/context.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The rule of the one selected line; nothing without exactly one.
std::optional<int32_t> selected_rule(AidswinContext& p, Dialog& win) {
    const std::vector<int> rows = win.selected_indices(answers_list);
    if (rows.size() != 1) return std::nullopt;
    return hint_answers_rule_at(p, rows.front());
}

}  // namespace

bool dlg_answers_eh(AidswinContext& p, Dialog& win, const Event& e) {
    if (e.kind != e_control || e.notify != ControlNotify::clicked) return false;
    if (e.control_id == answers_change) {
        const std::optional<int32_t> rule = selected_rule(p, win);
        if (!rule) return true;
        hint_respond(p, *rule);
        win.end(answers_reopen);
        return true;
    }
    if (e.control_id == answers_delete) {
        const std::optional<int32_t> rule = selected_rule(p, win);
        if (!rule) return true;
        hint_delete_rule(p, *rule);
        win.end(answers_reopen);
        return true;
    }
    return false;
}

void hint_open_answers(AidswinContext& p, QWidget* parent) {
    AidswinContext* ctx = &p;
    // Change and Delete end the dialog; the fresh one is opened here, never
    // from inside the handler of the one that ends.
    for (;;) {
        const std::vector<std::string> lines = hint_answers_lines(p);
        const ModalResult r = dialog_run_modal(
            parent, dlg_previous_answers,
            {field::listbox(answers_list, lines, lines.empty() ? std::vector<int>{} : std::vector<int>{0})},
            [ctx](Dialog& win, const Event& e) { return dlg_answers_eh(*ctx, win, e); });
        if (r.button != answers_reopen) return;
        parent = app_main_window(p);
    }
}

}  // namespace vp
