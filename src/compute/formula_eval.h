// Evaluating formulas: the one entry eval_label, the evaluation of terms,
// the error protocol of a compute pass, and the values the terms read
// (other objects, the inputs of the current object, link weights, the
// plot index).
//
// Error protocol: the first evaluation error after a reset is shown, as
// "In Variable <ID text>, <message>"; it sets the suspension, after which
// every report is silent and every evaluation yields no value until the
// next compute pass resets it with eval_label("Reset~", 0). The boxes
// "Label (%s) not numeric" and "No links to object" are shown every time.
//
// Run-time errors (real overflow and underflow, invalid operations, numbers
// too large for 32-bit integers) are raised as RunTimeError and abandon the
// whole evaluation; the current object is given back on the way out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/context.h"
#include "compute/formula_syntax.h"
#include "store/label_evaluator.h"

namespace vp {

// Texts of the evaluation errors; "%s" takes the argument.
inline constexpr std::string_view eval_msg_variable = "In Variable %s, %s";
inline constexpr std::string_view eval_msg_link_label = "(link label)";
inline constexpr std::string_view eval_msg_cannot_evaluate = "cannot evaluate %s";
inline constexpr std::string_view eval_msg_div_zero = "div by zero%s";
inline constexpr std::string_view eval_msg_int_div_zero = "integer div by zero%s";
inline constexpr std::string_view eval_msg_sqrt = "sqrt of neg number%s";
inline constexpr std::string_view eval_msg_fact = "factorial exceeded%s";
inline constexpr std::string_view eval_msg_exp = "cannot compute exp(A) when A>700%s";
inline constexpr std::string_view eval_msg_unknown = "variable %s not numeric or not exist";
inline constexpr std::string_view eval_msg_one_input = "must have exactly one input link%s";
inline constexpr std::string_view eval_msg_circular = "circular reference to %s";
inline constexpr std::string_view eval_msg_too_deep = "formula nested too deeply%s";
inline constexpr std::string_view eval_msg_no_links = "No links to object%s";
inline constexpr std::string_view eval_msg_label = "Label (%s) not numeric%s";

// Terms nested beyond this depth within one formula are not evaluated: the
// formula is refused as nested too deeply. Formulas nested within one
// another (references, input values computed on demand, link labels) are
// evaluated however long their chain, without the program's stack.
inline constexpr int eval_term_depth_cap = 2500;

// A compute pass: while it lasts, a formula referenced by name is computed
// once and then answered from what the pass keeps, unless computing it did
// what a second computation would do again (a box, a reported error, a
// random number). Outside a pass that holds for one evaluation.
class EvalPass {
public:
    explicit EvalPass(ComputeContext& p);
    ~EvalPass();
    EvalPass(const EvalPass&) = delete;
    EvalPass& operator=(const EvalPass&) = delete;

private:
    EvalState& s_;
};

// Evaluates the first line of text (leading "=" removed) for object obj_id:
// its value, with status 0 when tokens were left over (reported as "cannot
// evaluate"). "Reset~" with object 0 only ends the suspension. Nothing
// when suspended, when the line does not parse or when the term yields no
// value.
std::optional<LabelValue> eval_label(ComputeContext& p, std::string_view text, uint16_t obj_id);

std::optional<uint16_t> eval_current_object(const ComputeContext& p);
bool eval_is_suspended(const ComputeContext& p);

// Reports an evaluation error under the protocol above; false when it
// fails (no object to name), in which case the caller yields no value. An
// error inside a link-label formula is shown as "In Variable (link label),
// ..." and still fails.
bool eval_report_error(ComputeContext& p, std::string_view format, std::string_view arg);

// floor(x + 0.5); run-time error 1031 outside the 32-bit signed range.
int32_t eval_to_integer(double x);

// The weight of a link from its label: default when empty, its number,
// the value of a formula label ("=..."), else the default after the box
// "Label (...) not numeric". Nothing when a formula label yields nothing.
std::optional<double> eval_link_weight(ComputeContext& p, const std::string& label, double default_weight);

// The value of term node of tree; nothing when it yields none.
std::optional<double> eval_term(ComputeContext& p, const ExprTree& tree, int32_t node);

// The sources of the links drawn by the last paint that end at the current
// object, in drawing order; shows "No links to object" when there are none.
std::vector<uint16_t> eval_input_objects(ComputeContext& p);

// The plot index.
int32_t point_current_j(const ComputeContext& p);
void point_set_current_j(ComputeContext& p, int32_t j);

}  // namespace vp
