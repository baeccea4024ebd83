/*
 * Runs the modal Shift dialog, whose buttons move levels by a step chosen in a tens and a units
 * list. Each press leaves the step in the mailbox, tells the view which button was used, and
 * remembers the list positions for the next opening.
 */
#include "dialogs/shift_dialog.h"

#include "dialogs/context.h"
#include "dialogs/dialog_registry.h"
#include "formats/command_ids.h"
#include "store/view_edit_service.h"
#include "store/view_service.h"
#include "util/mailbox.h"

namespace vp {

namespace {
inline constexpr int32_t first_button = 10359;  // Left
inline constexpr int32_t last_button = 10366;   // Delete Curr Empty Level

std::vector<std::string> units_list() {
    std::vector<std::string> out;
    for (int i = 0; i <= 9; ++i) out.push_back(std::to_string(i));
    return out;
}
}  // namespace

// The tens list runs in steps of 10 from 0, so its position times 10 is its value: positions 5 and
// 3 give 53, and the largest step is 509.
int32_t level_shift_step_of(int32_t tens_index, int32_t units_index) { return 10 * tens_index + units_index; }

bool level_shift_dialog(DialogsContext& p, QWidget* parent) {
    const ShiftInitRec& init = p.dialogs.shift10_init;
    const ModalResult result = dialog_run_modal(
        parent, dlg_shift,
        {field::listbutton(shift_tens_list, dlgs_number_list(0, 500, 10), init.tens_index),
         field::listbutton(shift_units_list, units_list(), init.units_index)},
        [c = &p](Dialog& win, const Event& e) { return dlg_global_shift_eh(*c, win, e); });
    return result.button == 1;
}

bool dlg_global_shift_eh(DialogsContext& p, Dialog& win, const Event& e) {
    if (e.kind == e_create || e.kind == e_destroy) return true;
    for (int32_t id = first_button; id <= last_button; ++id) {
        if (!e.is_clicked(id)) continue;
        // A list without a selection counts as position 0.
        const int32_t tens = win.selected_index(shift_tens_list).value_or(0);
        const int32_t units = win.selected_index(shift_units_list).value_or(0);
        // The step must be in the mailbox before view_send, which passes just the button's id.
        util_throw(level_shift_step_of(tens, units), "");
        if (ViewEditService* edit = p.services.view_edit)
            edit->view_send(vev_shift_level, id);
        else
            util_catch();  // no view takes the step: it must not wait for the next press
        p.dialogs.shift10_init = {tens, units};
        return true;
    }
    return false;
}

}  // namespace vp
