// The geometric tests behind the hit test of the view: which resize handle
// of a rectangle lies under a point, whether a point lies near a straight
// line, a circular arc or the drawn line of a link, and whether it lies on
// the outline of a free shape. All are predicates over integer diagram
// units (Y upward); the thresholds are fixed constants of the tests.
#pragma once

#include <cstdint>
#include <optional>

#include "interaction/hit_grid.h"

namespace vp {

// The resize handle (1..9) of the rectangle (l, t, r, b) under (x, y):
// 1 at (l, t), then clockwise round the edges' corners and middles to 8 at
// the middle of the left edge, each within 15 units on both axes; 9 inside
// the rectangle. The rectangle is used as stored; the lowest number wins.
std::optional<int32_t> mouse_handle_at(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b);

// (x, y) lies within about 6 units (8.5 on a diagonal) of the unbounded
// line through (x1, y1) and (x2, y2).
bool mouse_near_line(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// (x, y) lies near the circular arc over the chord (x1, y1)-(x2, y2) that
// bulges by bend toward the left of the chord (direction +1) or its right
// (-1), and on that side of the chord: within a band that is wide on small
// arcs, and at least within 6 units of the arc, as near as a line asks.
bool mouse_near_arc(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bend,
                    int32_t direction);

// (x, y) lies near the drawn line of a link from (x1, y1) to (x2, y2) with
// this route and curvature (0..7). End points nearly in line are tested as
// one straight line on every route but the curves; every other route is
// bounded by the box of the end points. A curve is tested on the arc that
// is drawn, whose chord ends stand beside the link's ends.
bool mouse_near_polyline(int32_t route, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t curvature);
// The test by route alone, without the bounding tests.
bool mouse_near_route(int32_t route, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t curvature);

// (x, y), known to lie in the stored rectangle (l, t, r, b), lies on the
// outline of a free shape of kind `kind` drawn unrotated in that rectangle.
// Shapes under 30 units wide or high are hit anywhere; elliptic outlines
// within 5 % of their size and at least within 6 units.
bool mouse_hit_outline(int32_t kind, int32_t curvature, int32_t x, int32_t y, int32_t l, int32_t t, int32_t r,
                       int32_t b);

// Where the tests can succeed, for the grid that narrows the hit test.
// mouse_near_polyline over a link's drawn line, with its end points.
HitReach mouse_near_polyline_reach(int32_t route, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t curvature);
// The three outline tests of a free shape with the stored rectangle
// (l, t, r, b): thin upright, thin flat, and within its rectangle.
HitReach mouse_shape_reach(int32_t l, int32_t t, int32_t r, int32_t b);

}  // namespace vp
