// What the store asks of the computation: the value of an object's text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

struct LabelValue {
    double value = 0.0;
    int status = 0;  // 0 when tokens were left over
};

class LabelEvaluator {
public:
    virtual ~LabelEvaluator() = default;
    // Evaluates the value text of object obj_id: drops a leading "=", takes
    // the first line, and tokenizes, parses and evaluates it, reading other
    // objects' values through doc_get_object_formula. Nothing when the text
    // cannot be evaluated. The text "Reset~" with obj_id 0 only resets the
    // evaluator's suspension state for a new pass and answers a value when
    // it could be reset.
    virtual std::optional<LabelValue> eval_label(const std::string& text, uint16_t obj_id) = 0;
};

}  // namespace vp
