// The level range of the document: the lowest and the highest level its
// items use, kept current after every change that can move it.
#pragma once

namespace vp {

class LevelRangeService {
public:
    virtual ~LevelRangeService() = default;
    // Recomputes the lowest and highest level used by objects and shapes,
    // stores them as the document's level-range parameters and refreshes
    // the status window.
    virtual void level_update_range() = 0;
};

}  // namespace vp
