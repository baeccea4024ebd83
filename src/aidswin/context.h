// What the windows of the thinking aids receive: the aids' core context and
// the window furniture's (whose advice they give, and through it the
// commands whose rows they answer).
#pragma once

#include "aids/context.h"
#include "furniture/context.h"

namespace vp {

struct AidswinServices : virtual AidsServices, virtual FurnitureServices {
    VP_EACH_SLOT(AidsServices::each_slot(f); FurnitureServices::each_slot(f);)
};

struct AidswinContext : virtual AidsContext, virtual FurnitureContext {
    VP_BOUND_SERVICES(AidswinContext, AidswinServices)
};

}  // namespace vp
