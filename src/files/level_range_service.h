// The level range of the document, as the operations on levels keep it.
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
