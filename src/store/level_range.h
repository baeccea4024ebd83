// The range of levels the document uses: the lowest and the highest level
// of its objects and shapes, always taking in level 1. The document keeps
// it in two parameters that the status window shows beside the current
// level.
#pragma once

#include <cstdint>
#include <memory>

namespace vp {

struct Document;
struct StoreContext;

struct LevelRange {
    int32_t lowest = 1, highest = 1;
    friend bool operator==(const LevelRange&, const LevelRange&) = default;
};

// The range of the objects' and shapes' levels, widened to take in level 1
// (an empty document has 1 to 1). Points and links do not count.
LevelRange level_range_of(const Document& d);

// Recomputes the range, stores it as the lowest- and highest-level
// parameters (a value of 1 is not stored) and announces the new range.
LevelRange level_update_range(StoreContext& p);

// Keeps the range current: every announcement that the levels in use may
// differ (each recorded undo step, Undo, Redo, saving, the end of a drag on
// the background) recomputes it, while the returned handle lives.
std::shared_ptr<void> level_range_follow(StoreContext& p);

}  // namespace vp
