/*
 * Draws handles, crosses, corners, arcs and zoom frames straight onto the given DrawContext and
 * keeps no state between calls. Middles and quarter points are summed in 64 bits, so that two
 * large coordinates cannot overflow. A curve takes two steps: curve_arc_geometry works out the
 * circle without drawing, and draw_curve_arc draws it and hands back the same geometry, which the
 * caller needs to aim arrowheads along the tangents.
 */
#include "links/draw_helpers.h"

#include <cmath>

#include "platform/draw_context.h"

namespace vp {

void draw_handle(DrawContext& dc, int32_t x, int32_t y) {
    dc.rectangle(Rct{x - draw_handle_half, y + draw_handle_half, x + draw_handle_half, y - draw_handle_half});
}

void draw_resize_handles(DrawContext& dc, const Rct& r) {
    dc.set_pen(Pen{PenStyle::solid, 0, colour_black});
    dc.set_brush(Brush::solid(colour_white));
    const int32_t mx = int32_t((int64_t(r.left) + r.right) / 2);
    const int32_t my = int32_t((int64_t(r.top) + r.bottom) / 2);
    const Pnt at[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                      {mx, r.top},     {mx, r.bottom},   {r.left, my},        {r.right, my}};
    for (const Pnt& p : at) draw_handle(dc, p.x, p.y);
}

void draw_cross(DrawContext& dc, int32_t x, int32_t y, int32_t r) {
    dc.line(x - r, y, x + r, y);
    dc.line(x, y + r, x, y - r);
}

void draw_corner_segment(DrawContext& dc, int32_t rounded, Pnt a, Pnt b, Pnt c) {
    if (rounded == 0) {
        const Pnt pts[] = {a, b, c};
        dc.polyline(pts);
        return;
    }
    // With the corner at 100 and the end at 0, quarter gives 75 and half gives 50.
    auto quarter = [](int32_t corner, int32_t end) { return int32_t((3 * int64_t(corner) + end) / 4); };
    auto half = [](int32_t u, int32_t v) { return int32_t((int64_t(u) + v) / 2); };
    const Pnt p1{quarter(b.x, a.x), quarter(b.y, a.y)};
    const Pnt p2{quarter(b.x, c.x), quarter(b.y, c.y)};
    const Pnt m1{half(a.x, b.x), half(a.y, b.y)};
    const Pnt m2{half(b.x, c.x), half(b.y, c.y)};
    dc.line(a.x, a.y, p1.x, p1.y);
    dc.line(p2.x, p2.y, c.x, c.y);
    const Rct box{m1.x, m1.y, m2.x, m2.y};
    // Arcs run counter-clockwise, so the diagonal from a to c decides which end comes first. For a
    // (0, 0), b (100, 0), c (100, 100) the product is positive and the arc goes from p1 (75, 0) to
    // p2 (100, 25).
    if ((int64_t(a.x) - c.x) * (int64_t(a.y) - c.y) > 0)
        dc.arc(box, p1, p2);
    else
        dc.arc(box, p2, p1);
}

CurveArc curve_arc_geometry(int32_t k, Pnt p1, Pnt p2) {
    const double f = 6.0 - 0.1 * k;
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const double mx = 0.5 * (x1 + x2), my = 0.5 * (y1 + y2);
    CurveArc a;
    // The chord turned a quarter to the right and scaled. For k = 0 and the chord (0, 0)-(100, 0)
    // the centre is (50, -350); at k = 70 it falls on the chord's middle, which makes a half
    // circle.
    a.cx = mx + (1 + f) * (y2 - y1) / 2;
    a.cy = my + (1 + f) * (x1 - x2) / 2;
    a.radius = std::sqrt((x1 - a.cx) * (x1 - a.cx) + (y1 - a.cy) * (y1 - a.cy));
    // Each tangent point is the end plus its radius vector turned a quarter, so it lies one radius
    // away and 1 / radius serves as the inverse length for an arrowhead.
    a.t2 = {round_to_int(x2 - (y2 - a.cy)), round_to_int(y2 + (x2 - a.cx))};
    a.t1 = {round_to_int(x1 + (y1 - a.cy)), round_to_int(y1 - (x1 - a.cx))};
    a.box = {round_to_int(a.cx - a.radius), round_to_int(a.cy + a.radius), round_to_int(a.cx + a.radius),
             round_to_int(a.cy - a.radius)};
    return a;
}

CurveArc draw_curve_arc(DrawContext& dc, int32_t k, Pnt p1, Pnt p2) {
    const CurveArc a = curve_arc_geometry(k, p1, p2);
    dc.arc(a.box, p2, p1);
    return a;
}

int32_t draw_zoom_effect(DrawContext& dc, Pnt mouse, const Rct& r, int32_t n) {
    // Leaving here keeps the divisions by n below from meeting zero.
    if (n < 1) return 0;
    const double w = double(r.right) - r.left, h = double(r.bottom) - r.top;
    const int32_t cx = int32_t((int64_t(r.left) + r.right) / 2), cy = int32_t((int64_t(r.top) + r.bottom) / 2);
    const double sx = (double(cx) - mouse.x) / n, sy = (double(cy) - mouse.y) / n;
    // Growth of the half width and half height per step, so that a frame at step n would match r.
    const double hw = w / (2.0 * n), hh = h / (2.0 * n), e = n / 8.0;
    dc.set_raster_op(RasterOp::invert);
    dc.set_brush(Brush::hollow());
    int32_t frames = 0;
    for (int32_t i = round_to_int(e); i <= n; ++i) {
        const int32_t fx = mouse.x + round_to_int(i * sx), fy = mouse.y + round_to_int(i * sy);
        const int32_t a = round_to_int(i * hw), b = round_to_int(i * hh);
        const Rct frame{fx - a, fy - b, fx + a, fy + b};
        dc.rectangle(frame);
        dc.rectangle(frame);
        ++frames;
        // Tested after drawing, so the first step past the limit is still shown: n = 16 draws
        // steps 2 to 15, 14 frames.
        if (double(i) > n - e) break;
    }
    // The hollow brush stays selected; only the raster operation is put back.
    dc.set_raster_op(RasterOp::copy_pen);
    return frames;
}

}  // namespace vp
