// The Shift dialog: its buttons move the items of the current level by a
// step (left, right, up, down, in to a higher level, out to a lower one),
// insert an empty level after the current one or delete the current level
// when it holds no object and no shape. Every button acts at once, through
// the view's shift event; the dialog stays open until Close. The step shown
// at opening is the one of the last button pressed in this run, 50 at
// first.
#pragma once

#include <cstdint>

#include "platform/dialogs.h"

class QWidget;

namespace vp {

struct DialogsContext;

// The controls of the dialog.
inline constexpr int32_t shift_tens_list = 10356;
inline constexpr int32_t shift_units_list = 10358;

// The step the two lists give: ten times the tens position plus the units
// position ("0".."500" by tens, "0".."9").
int32_t level_shift_step_of(int32_t tens_index, int32_t units_index);

// Runs the dialog modally over the parent; it has no OK, so it answers
// false when it closes.
bool level_shift_dialog(DialogsContext& p, QWidget* parent);
bool dlg_global_shift_eh(DialogsContext& p, Dialog& win, const Event& e);

}  // namespace vp
