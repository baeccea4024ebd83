// The range of levels the document uses: the lowest and the highest level
// of its objects and shapes, always taking in level 1. The document keeps
// it in two parameters that the status window shows beside the current
// level.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "store/records.h"

namespace vp {

struct Document;
struct StoreContext;

struct LevelRange {
    int32_t lowest = 1, highest = 1;
    friend bool operator==(const LevelRange&, const LevelRange&) = default;
};

// How many objects and shapes stand on each level, with the states of the
// object and shape tables the counts describe: Undo and Redo bring them up
// to date from their step's records alone, so that a step does not look at
// every object; any other change is seen by the tables' states and counted
// anew.
struct LevelTally {
    std::map<int32_t, uint32_t> count;
    uint64_t objects_state = 0, shapes_state = 0;
    bool known = false;
    // Where the open undo step began, when the counts described the
    // document then: the object table's change log position and the states
    // of the tables. Its commit brings the counts up to date from the
    // records it changed.
    struct StepStart {
        uint64_t objects_log = 0;
        uint64_t objects_state = 0, shapes_state = 0;
    };
    std::optional<StepStart> step;
};

// The range of the objects' and shapes' levels, widened to take in level 1
// (an empty document has 1 to 1). Points and links do not count.
LevelRange level_range_of(const Document& d);

// Recomputes the range, stores it as the lowest- and highest-level
// parameters (a value of 1 is not stored) and announces the new range.
LevelRange level_update_range(StoreContext& p);

// Whether the tally describes the document as it is now.
bool level_tally_current(const StoreContext& p);
// Counts a record that came into the document (+1) or left it (-1); other
// kinds than objects and shapes do not count.
void level_tally_note(StoreContext& p, const DocRecord& rec, int delta);
// The document was emptied.
void level_tally_clear(StoreContext& p);
// The counts noted since the tally was current describe the tables now.
void level_tally_settle(StoreContext& p);
// An undo step takes its snapshot (the before copies of the marked items'
// records): where the counts stand.
void level_tally_step_begins(StoreContext& p);
// The step is committed: when it changed no shape and only objects whose
// records its snapshot holds, the counts follow from those records and the
// ones the document now holds for the same ids, without a count of the
// whole document; otherwise they are left for a count anew.
void level_tally_step_ends(StoreContext& p);

// Keeps the range current: every announcement that the levels in use may
// differ (each recorded undo step, Undo, Redo, saving, the end of a drag on
// the background) recomputes it, while the returned handle lives.
std::shared_ptr<void> level_range_follow(StoreContext& p);

}  // namespace vp
