// Small drawing operations shared by the view, objects, links and shapes:
// selection and resize handles, the cross marker, a two-leg segment with an
// optionally rounded corner, the circular arc through two points, and the
// zoom animation frames. Each draws at once on the target with the pen,
// brush and raster operation selected there unless it says otherwise.
// Coordinates are logical units of the target (diagram units, Y upward, on
// the view).
#pragma once

#include <cstdint>

#include "platform/mapping.h"

namespace vp {

class DrawContext;

// Half the side of a selection handle.
inline constexpr int32_t draw_handle_half = 12;

// The square from (x - 12, y + 12) to (x + 12, y - 12).
void draw_handle(DrawContext& dc, int32_t x, int32_t y);
// Selects a one-pixel black pen and a solid white brush (they stay selected)
// and draws eight handles: the corners (L, T), (R, T), (R, B), (L, B), then
// (MX, T), (MX, B), (L, MY), (R, MY) with MX and MY the truncated middles.
void draw_resize_handles(DrawContext& dc, const Rct& r);
// The line (x - r, y)-(x + r, y), then (x, y + r)-(x, y - r).
void draw_cross(DrawContext& dc, int32_t x, int32_t y, int32_t r);

// The legs a-b and b-c. With rounded not 0 the legs stop a quarter of their
// length short of b and a quarter ellipse, in the box between the legs'
// middles, hugs the corner.
void draw_corner_segment(DrawContext& dc, int32_t rounded, Pnt a, Pnt b, Pnt c);

// The circle through p1 and p2 whose centre lies (1 + F) half-chords to the
// right of p1->p2 from the chord's middle, F = 6.0 - 0.1 * k.
struct CurveArc {
    double cx = 0, cy = 0;  // centre
    double radius = 0;
    Rct box;                // bounding square, rounded
    Pnt t2;                 // one radius from p2 on its tangent, on the arc's side
    Pnt t1;                 // the same at p1
};
CurveArc curve_arc_geometry(int32_t k, Pnt p1, Pnt p2);
// Draws the arc of that circle from p2 to p1, counter-clockwise as displayed
// (bulging to the left of p1->p2 while 1 + F > 0), and answers its geometry.
CurveArc draw_curve_arc(DrawContext& dc, int32_t k, Pnt p1, Pnt p2);

// The zoom animation from the mouse point toward r, in n steps (n >= 1):
// selects the inverting raster operation and a hollow brush, draws each frame
// twice (so nothing stays) and sets the normal raster operation again. The
// frames run from step nearest(n / 8) to the first step above n - n / 8.
// Answers the number of frames.
int32_t draw_zoom_effect(DrawContext& dc, Pnt mouse, const Rct& r, int32_t n);

}  // namespace vp
