// The range of levels the document uses: the lowest and the highest level
// of its objects and shapes, always taking in level 1. The document keeps
// it in two parameters that the status window shows beside the current
// level.
#pragma once

#include <cstdint>
#include <memory>

namespace vp {

struct Document;
struct FilesContext;

struct LevelRange {
    int32_t lowest = 1, highest = 1;
    friend bool operator==(const LevelRange&, const LevelRange&) = default;
};

// The range of the objects' and shapes' levels, widened to take in level 1
// (an empty document has 1 to 1). Points and links do not count.
LevelRange level_range_of(const Document& d);

// Recomputes the range, stores it as the lowest- and highest-level
// parameters (a value of 1 is not stored) and repaints the status window's
// level area.
LevelRange level_update_range(FilesContext& p);

// Installs level_update_range as the level range service, which every
// recorded undo step, Undo, Redo, saving and the end of a drag on the
// background call; it stays installed while the returned handle lives.
std::shared_ptr<void> level_range_install(FilesContext& p);

}  // namespace vp
