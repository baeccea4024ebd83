// The evaluator's state: the object whose formula is being evaluated, the
// suspension of a compute pass after its first reported error, the plot
// index, what guards against formulas that reach themselves again, and
// what one pass keeps so that it computes each shared thing once (the
// values of referenced formulas, the objects by ID text, the inputs of
// each object).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vp {

struct JRec;

struct EvalState {
    // curr_ref_: the current object; none between evaluations.
    std::optional<uint16_t> curr_ref;
    // suspend_eval_: an error was reported since the last reset.
    bool suspended = false;
    // current_j_: the plot index that formulas read as "J".
    int32_t current_j = 0;
    // The objects whose formulas are being evaluated, outermost first, and
    // how often each stands there.
    std::vector<uint16_t> active;
    std::vector<uint32_t> active_count = std::vector<uint32_t>(65536, 0);
    // How many link-label formulas are being evaluated.
    int link_labels = 0;

    // How many compute passes and how many evaluations are under way: the
    // values of referenced formulas are kept while one is.
    int passes = 0;
    int runs = 0;
    // Grows at everything an evaluation does that a second evaluation of
    // the same formula would do again or see otherwise: a box shown, an
    // error reported, a random number drawn, an input's value computed
    // that the cache keeps shortened. A formula whose evaluation left it
    // unchanged gives the same value each time within a pass.
    uint64_t effects = 0;

    // The values of referenced formulas computed in this pass or
    // evaluation, by object, while the document's objects, links and drawn
    // links and the plot index stay as they were.
    struct References {
        std::unordered_map<uint16_t, double> values;
        uint64_t objects = 0, links = 0, drawn = 0;
        int32_t j = 0;
    } references;

    // The first object of each ID text, while the object table stays as it
    // was (its generation).
    struct Names {
        std::unordered_map<std::string, const JRec*> first;
        uint64_t generation = 0;
    } names;

    // The sources of the drawn links into each object, in drawing order,
    // while the drawn links stay as they were: those into object t are
    // from[start[t] .. start[t + 1]).
    struct Inputs {
        std::vector<uint32_t> start;
        std::vector<uint16_t> from;
        uint64_t generation = 0;
        bool built = false;
    } inputs;
};

}  // namespace vp
