// What the dialogs receive: the computation's context plus the dialogs' own state
// (where each dialog was last left, the values to put back on Cancel).
#pragma once

#include "dialogs/dialog_state.h"
#include "compute/context.h"

namespace vp {

struct DialogsServices : ComputeServices {};

struct DialogsContext : ComputeContext {
    explicit DialogsContext(DialogsServices& s) : ComputeContext(s), services(s) {}

    DialogState dialogs;
    DialogsServices& services;
};

}  // namespace vp
