// What the computation receives: the links' context (the document and the
// links drawn by the last paint) plus the evaluator's state.
#pragma once

#include "compute/eval_state.h"
#include "links/context.h"

namespace vp {

struct ComputeServices : virtual LinksServices {
    VP_EACH_SLOT(LinksServices::each_slot(f);)
};

struct ComputeContext : virtual LinksContext {
    VP_BOUND_SERVICES(ComputeContext, ComputeServices)

    EvalState eval;
};

}  // namespace vp
