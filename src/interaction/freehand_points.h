// Laying plotted points along the pointer while dragging with the point
// tool, and the distance measure of the mouse handling's thresholds.
#pragma once

#include <cstdint>

namespace vp {

struct InteractionContext;

// |dx| + |dy|.
int32_t view_manhattan(int32_t dx, int32_t dy);

struct FreehandPoint {
    int32_t x = 0, y = 0;
};

// When d (the pointer's distance from the last point laid) exceeds 10,
// stores a point of the current symbol and drawing colour at (x, y) snapped
// to the point grid on `level`, replacing any point there, asks for its
// repaint, marks the document changed and answers (x, y) unsnapped as the
// new last point; else answers (last_x, last_y) and changes nothing.
FreehandPoint mouse_add_points(InteractionContext& p, int32_t d, int32_t level, int32_t x, int32_t y, int32_t last_x,
                               int32_t last_y);

}  // namespace vp
