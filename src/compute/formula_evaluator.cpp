/*
 * Passes the store's request for a formula object's value on to the free eval_label, using the
 * context bound at construction.
 */
#include "compute/formula_evaluator.h"

#include "compute/formula_eval.h"

namespace vp {

std::optional<LabelValue> FormulaEvaluator::eval_label(const std::string& text, uint16_t obj_id) {
    return vp::eval_label(p_, text, obj_id);
}

std::shared_ptr<void> compute_install(ComputeContext& p) {
    auto evaluator = std::make_shared<FormulaEvaluator>(p);
    p.services.evaluator = evaluator.get();
    return evaluator;
}

}  // namespace vp
