// The evaluator the store calls for the values of formula objects.
#pragma once

#include <memory>

#include "compute/context.h"
#include "store/label_evaluator.h"

namespace vp {

class FormulaEvaluator final : public LabelEvaluator {
public:
    explicit FormulaEvaluator(ComputeContext& p) : p_(p) {}
    std::optional<LabelValue> eval_label(const std::string& text, uint16_t obj_id) override;

private:
    ComputeContext& p_;
};

// Puts a FormulaEvaluator into the context's evaluator slot; the answer
// keeps it alive.
std::shared_ptr<void> compute_install(ComputeContext& p);

}  // namespace vp
