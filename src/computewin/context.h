// What the computation's windows receive: the computation's core context,
// the commands' context (whose rows they answer), and the Point Properties
// slot of the point context menu.
#pragma once

#include "commands/context.h"
#include "compute/context.h"

namespace vp {

class PointDialogService;  // commands/dialog_windows_service.h

#define VP_SLOTS_COMPUTEWIN(X) X(PointDialogService, point_dialog)

struct ComputewinServices : virtual ComputeServices, virtual CommandsServices {
    VP_OWN_SLOTS(VP_SLOTS_COMPUTEWIN, ComputeServices::each_slot(f); CommandsServices::each_slot(f);)
};

struct ComputewinContext : virtual ComputeContext, virtual CommandsContext {
    VP_BOUND_SERVICES(ComputewinContext, ComputewinServices)
};

}  // namespace vp
