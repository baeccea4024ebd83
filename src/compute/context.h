// What the computation receives: the links' context (the document and the
// links drawn by the last paint) plus the evaluator's state.
#pragma once

#include "compute/eval_state.h"
#include "links/context.h"

namespace vp {

struct ComputeServices : LinksServices {};

struct ComputeContext : LinksContext {
    explicit ComputeContext(ComputeServices& s) : LinksContext(s), services(s) {}

    EvalState eval;
    ComputeServices& services;
};

}  // namespace vp
