// The evaluator's state: the object whose formula is being evaluated, the
// suspension of a compute pass after its first reported error, the plot
// index, and what guards against formulas that reach themselves again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vp {

struct EvalState {
    // curr_ref_: the current object; none between evaluations.
    std::optional<uint16_t> curr_ref;
    // suspend_eval_: an error was reported since the last reset.
    bool suspended = false;
    // current_j_: the plot index that formulas read as "J".
    int32_t current_j = 0;
    // The objects whose formulas are being evaluated, outermost first.
    std::vector<uint16_t> active;
    // How many link-label formulas are being evaluated.
    int link_labels = 0;
    // How deeply terms are being evaluated, over all nested formulas.
    int term_depth = 0;
};

}  // namespace vp
