// The level memory: each level remembers where the view stood when it was
// last left, so that coming back to it shows the same region again.
#pragma once

#include <cstdint>

namespace vp {

struct ViewContext;

// Called before the view goes to new_level: records, for the level it
// leaves, the diagram point that the view's scroll offsets put in the middle
// of the window (one record per level, the latest, at the front). Nothing
// is recorded when new_level is the current level or there is no view
// window.
void view_remember_level_place(ViewContext& p, int32_t new_level);

}  // namespace vp
