// The evaluator's state: the object whose formula is being evaluated, the
// suspension of a compute pass after its first reported error, the plot
// index, what guards against formulas that reach themselves again, what
// one pass keeps so that it computes each shared thing once (the values of
// referenced formulas, the objects by ID text, the inputs of each object),
// and what the evaluator keeps from one pass to the next: the parsed form
// of each object's formula and the memory of its steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/parsed_formulas.h"
#include "formats/big_blocks.h"

namespace vp {

struct JRec;

// A table by object id, taken from the memory of large arrays (present a
// large piece at a time).
template <class T>
using LargeVector = std::vector<T, LargeArrayAllocator<T>>;

// Memory for the steps of evaluations: taken and given back last in, first
// out, in blocks that are kept from one evaluation to the next, so that a
// pass takes no memory from the system once an earlier one has needed as
// much.
class StepMemory {
public:
    StepMemory() = default;
    ~StepMemory();
    StepMemory(const StepMemory&) = delete;
    StepMemory& operator=(const StepMemory&) = delete;

    // The room for bytes, aligned to alignment.
    static constexpr size_t alignment = 8;
    static constexpr size_t room_for(size_t bytes) { return (bytes + alignment - 1) / alignment * alignment; }
    // A room (at most a sixteenth of a block).
    void* take(size_t room);
    // Gives back the room taken last.
    void give_back(void* at, size_t room);
    // How many blocks it holds.
    size_t blocks() const { return blocks_.size(); }

private:
    struct Block {
        std::byte* bytes = nullptr;
        size_t used = 0;
    };
    // The rooms stand one after another in a block; one that does not fit
    // in the rest of its block starts the next, and the block before keeps
    // what it used.
    std::vector<Block> blocks_;
    size_t top_ = 0;  // the block of the room taken last
};

struct EvalFrame;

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
    // links and the plot index stay as they were. Emptied by starting a
    // new stamp: the values of other stamps do not count.
    struct References {
        struct Kept {
            double value;
            uint32_t stamp;
        };
        LargeVector<Kept> by_object;
        uint32_t stamp = 1;
        uint64_t objects = 0, links = 0, drawn = 0;
        int32_t j = 0;

        void clear();
        const double* find(uint16_t id) const;
        void keep(uint16_t id, double value);
    } references;

    // The first object of each ID text, while the object table stays as it
    // was (its generation): a table of places, each text in the first free
    // place from the one its hash names.
    struct Names {
        struct Place {
            uint64_t hash = 0;
            const JRec* object = nullptr;
        };
        LargeVector<Place> places;
        uint64_t generation = 0;
        bool built = false;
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

    // The parsed forms of the formulas, those of the objects kept from pass
    // to pass.
    FormulaForms parsed;
    // The formula values as they stood before the compute pass under way:
    // each record's object, and where its text ends among the texts, in the
    // order of the table.
    struct Values {
        std::vector<uint16_t> ids;
        std::vector<uint32_t> ends;
        std::string texts;
    } values_before;

    // The steps of the evaluations under way, the innermost on top, each
    // holding the one below it (those of an evaluation within another above
    // its own), and their memory.
    StepMemory step_memory;
    EvalFrame* top_step = nullptr;
};

}  // namespace vp
