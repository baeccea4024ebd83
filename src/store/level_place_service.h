// What the store's level navigation asks of the view's level memory.
#pragma once

#include <cstdint>

namespace vp {

class LevelPlaceService {
public:
    virtual ~LevelPlaceService() = default;
    // When the view's current level differs from level and the view window
    // exists, remembers the current scroll state as the place of the current
    // level.
    virtual void view_remember_level_place(int32_t level) = 0;
};

}  // namespace vp
