// What the dialogs receive: the objects' context plus the dialogs' own state
// (where each dialog was last left, the values to put back on Cancel).
#pragma once

#include "dialogs/dialog_state.h"
#include "objects/context.h"

namespace vp {

struct DialogsServices : virtual ObjectsServices {
    VP_EACH_SLOT(ObjectsServices::each_slot(f);)
};

struct DialogsContext : virtual ObjectsContext {
    VP_BOUND_SERVICES(DialogsContext, DialogsServices)

    DialogState dialogs;
};

}  // namespace vp
