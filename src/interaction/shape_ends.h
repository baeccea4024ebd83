// The end points of free shapes and the gravity that pulls a corner of a
// new shape onto a nearby one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mapping.h"

namespace vp {

struct InteractionContext;

// The snap points of a free shape of a kind from its box, in their order:
// a line's two ends, the corners of rectangles and brackets, the points of
// diamonds, triangles, corners, arcs and arrows; none for another kind.
std::vector<Pnt> mouse_shape_end_points(int32_t kind, const Rct& box);

// With flag 1, the first end point, in shape-table order, of a shape of the
// current level (its id not `exclude`) that lies less than 40 units
// (Manhattan) from the point; otherwise, or when none does, the point.
Pnt mouse_gravity_snap(const InteractionContext& p, int32_t flag, uint16_t exclude, Pnt at);

}  // namespace vp
