// What the computation's windows receive: the computation's core context
// and the item dialogs' context (the help slot, the view).
#pragma once

#include "compute/context.h"
#include "properties/context.h"

namespace vp {

struct ComputewinServices : virtual ComputeServices, virtual PropertiesServices {
    VP_EACH_SLOT(ComputeServices::each_slot(f); PropertiesServices::each_slot(f);)
};

struct ComputewinContext : virtual ComputeContext, virtual PropertiesContext {
    VP_BOUND_SERVICES(ComputewinContext, ComputewinServices)
};

}  // namespace vp
