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
    VP_SLOTS_COMPUTEWIN(VP_DECLARE_SLOT)
    VP_EACH_SLOT(ComputeServices::each_slot(f); CommandsServices::each_slot(f); VP_SLOTS_COMPUTEWIN(VP_VISIT_SLOT))
};

struct ComputewinContext : virtual ComputeContext, virtual CommandsContext {
    ComputewinContext() : services(bind_services<ComputewinServices>(UtilContext::services)) {}

    ComputewinServices& services;
};

}  // namespace vp
