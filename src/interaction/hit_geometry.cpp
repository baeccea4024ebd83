#include "interaction/hit_geometry.h"

#include <algorithm>
#include <cmath>

#include "links/link_draw.h"
#include "links/link_tables.h"
#include "store/lookups.h"
#include "util/numbers.h"

namespace vp {

namespace {

// Two values are near a handle when they differ by less than 15.
bool handle_near(int64_t a, int64_t b) { return b - 15 < a && a < b + 15; }

// Bounds tests in 64 bits, so that no sum of stored coordinates overflows.
bool between64(int64_t x, int64_t a, int64_t b) { return (a <= x && x <= b) || (b <= x && x <= a); }
int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

// How far a point may lie from a drawn curve and still be on it: as far as
// from a straight line (6 units across a level or upright one).
constexpr double curve_tolerance = 6.0;

// The ellipse through the middles of the edges of (l, t, r, b): within 5 %
// of its size, and at least within the tolerance of a line, so that a large
// ellipse is hit on the pixels it is drawn on, not on a hairline.
bool near_ellipse(int32_t x, int32_t y, int64_t l, int64_t t, int64_t r, int64_t b) {
    const int64_t a = (l - r) / 2;
    const int64_t bb = (t - b) / 2;
    if (a == 0 || bb == 0) return false;
    const int64_t cx = (l + r) / 2;
    const int64_t cy = (t + b) / 2;
    const double dx = double(x - cx), dy = double(y - cy);
    const double a2 = double(a) * double(a), b2 = double(bb) * double(bb);
    const double s = dx * dx / a2 + dy * dy / b2;
    if (0.95 < s && s < 1.05) return true;
    // The distance to the ellipse, to first order: |s - 1| over the length
    // of the gradient of s.
    const double gx = dx / a2, gy = dy / b2;
    const double grad = 2.0 * std::sqrt(gx * gx + gy * gy);
    return grad > 0 && std::fabs(s - 1.0) < curve_tolerance * grad;
}

// The circle of the arc over the chord (x1, y1)-(x2, y2) with a bend value
// and direction: its centre, the square of its radius, and the band of
// squared distances around it that counts as near.
struct ArcCircle {
    double cx, cy, r2, band;
};
ArcCircle arc_circle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double bend, int64_t direction) {
    const double k = 6.0 - 0.1 * bend;
    const int64_t mx = (int64_t(x1) + x2) / 2;
    const int64_t my = (int64_t(y1) + y2) / 2;
    const int64_t qx = mx + direction * (int64_t(y2) - my);
    const int64_t qy = my - direction * (int64_t(x2) - mx);
    const double cx = (k + 1) * double(qx) - k * double(mx);
    const double cy = (k + 1) * double(qy) - k * double(my);
    return {cx, cy, (x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy), 2000 * k + 14000};
}

// The chord of a curved link between the drawn ends, as the drawing takes it.
CurveChord drawn_chord(int32_t route, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    return link_curve_chord(route, 1.0 / (std::sqrt(dx * dx + dy * dy) + 0.01), Pnt{x1, y1}, Pnt{x2, y2});
}

bool near_line64(int64_t x, int64_t y, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const double d = double(y2 - y1) * ((double(x) + 0.1) - double(x1)) -
                     double(y - y1) * ((double(x2) + 0.1) - double(x1));
    const int64_t n = abs64(x1 - x2) + abs64(y1 - y2) + 1;
    return std::fabs(d / double(n)) < 6.0;
}

// The slope route: a 45-degree leg from the start toward the end's level,
// then a horizontal leg at the end's Y.
bool near_slope_horz(int32_t x, int32_t y, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t s = y1 >= y2 ? 1 : -1;
    const int64_t s2 = x2 >= x1 ? 1 : -1;
    if (near_line64(x, y, x1, y1, x2, y1 - s * abs64(x2 - x1))) return true;
    return abs64(y2 - y) < 10 && between64(x, x1 + s2 * abs64(y2 - y1), x2);
}

}  // namespace

std::optional<int32_t> mouse_handle_at(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    const int64_t mx = (int64_t(l) + r) / 2;
    const int64_t my = (int64_t(t) + b) / 2;
    const int64_t hx[8] = {l, mx, r, r, r, mx, l, l};
    const int64_t hy[8] = {t, t, t, my, b, b, b, my};
    for (int32_t i = 0; i < 8; ++i)
        if (handle_near(x, hx[i]) && handle_near(y, hy[i])) return i + 1;
    if (util_between(x, l, r) && util_between(y, t, b)) return 9;
    return std::nullopt;
}

bool mouse_near_line(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return near_line64(x, y, x1, y1, x2, y2);
}

bool mouse_near_arc(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bend,
                    int32_t direction) {
    const double c = double(int64_t(y) - y2) * (double(int64_t(x) - x1) + 0.001) -
                     double(int64_t(y) - y1) * (double(int64_t(x) - x2) + 0.001);
    if (!(double(direction) * c > 0)) return false;
    const ArcCircle a = arc_circle(x1, y1, x2, y2, bend, direction);
    const double d2 = (x - a.cx) * (x - a.cx) + (y - a.cy) * (y - a.cy);
    if (std::fabs(d2 - a.r2) < a.band) return true;
    // The band narrows as the circle grows: a large arc is still hit within
    // the tolerance of a line.
    return std::fabs(std::sqrt(d2) - std::sqrt(a.r2)) < curve_tolerance;
}

bool mouse_near_polyline(int32_t route, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t curvature) {
    if (route == link_route_curve1 || route == link_route_curve2)
        return mouse_near_route(route, x, y, x1, y1, x2, y2, curvature);
    if (abs64(int64_t(x2) - x1) < 10 && util_between(y, y1, y2)) return mouse_near_line(x, y, x1, y1, x2, y2);
    if (abs64(int64_t(y2) - y1) < 15 && util_between(x, x1, x2)) return mouse_near_line(x, y, x1, y1, x2, y2);
    if (util_between(x, x1, x2) && util_between(y, y1, y2))
        return mouse_near_route(route, x, y, x1, y1, x2, y2, curvature);
    return false;
}

bool mouse_near_route(int32_t route, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t curvature) {
    switch (route) {
    case link_route_horz_vert: return abs64(int64_t(y1) - y) < 10 || abs64(int64_t(x2) - x) < 10;
    case link_route_vert_horz: return abs64(int64_t(y2) - y) < 10 || abs64(int64_t(x1) - x) < 10;
    case link_route_slope_horz: return near_slope_horz(x, y, x1, y1, x2, y2);
    case link_route_horz_slope: return near_slope_horz(x, y, x2, y2, x1, y1);
    case link_route_horz_vert_horz: {
        const int64_t mx = (int64_t(x1) + x2) / 2;
        if (between64(x, x1, mx) && near_line64(x, y, x1, y1, mx, y1)) return true;
        if (near_line64(x, y, mx, y1, mx, y2)) return true;
        return between64(x, mx, x2) && near_line64(x, y, mx, y2, x2, y2);
    }
    case link_route_vert_horz_vert: {
        const int64_t my = (int64_t(y1) + y2) / 2;
        if (between64(y, y1, my) && near_line64(x, y, x1, y1, x1, my)) return true;
        if (near_line64(x, y, x1, my, x2, my)) return true;
        return between64(y, my, y2) && near_line64(x, y, x2, my, x2, y2);
    }
    case link_route_curve1:
    case link_route_curve2: {
        // The arc as it is drawn: over the chord whose ends stand beside the
        // link's ends, bulging to the chord's left.
        const CurveChord c = drawn_chord(route, x1, y1, x2, y2);
        return mouse_near_arc(x, y, c.p1.x, c.p1.y, c.p2.x, c.p2.y, link_curve_bend(curvature), 1);
    }
    case link_route_arc: {
        // The quarter ellipse centred at (x2, y1) through both end points.
        if (x1 == x2 || y1 == y2) return false;
        const double a = double(int64_t(x) - x2) / double(int64_t(x1) - x2);
        const double b = double(int64_t(y) - y1) / double(int64_t(y2) - y1);
        const double s = a * a + b * b;
        return 0.93 < s && s < 1.07;
    }
    default: return mouse_near_line(x, y, x1, y1, x2, y2);
    }
}

bool mouse_hit_outline(int32_t kind, int32_t curvature, int32_t x, int32_t y, int32_t l, int32_t t, int32_t r,
                       int32_t b) {
    if (std::min(abs64(int64_t(l) - r), abs64(int64_t(t) - b)) < 30) return true;
    const int64_t cx = (int64_t(l) + r) / 2;
    const int64_t cy = (int64_t(t) + b) / 2;
    auto line = [&](int64_t px, int64_t py, int64_t qx, int64_t qy) { return near_line64(x, y, px, py, qx, qy); };
    auto near10 = [](int64_t a, int64_t c) { return abs64(a - c) < 10; };
    switch (kind) {
    case 1:
    case 2: return near10(y, t) || near10(y, b) || near10(x, l) || near10(x, r);
    case 3: return near_ellipse(x, y, l, t, r, b);
    case 4: {
        const int64_t fx = cx + abs64(x - cx);
        const int64_t fy = cy + abs64(y - cy);
        return near_line64(fx, fy, cx, std::max(t, b), std::max(l, r), cy);
    }
    case 5: return line(l, b, r, b) || line(l, b, cx, t) || line(cx, t, r, b);
    case 6: return line(l, t, l, b) || line(l, t, r, cy) || line(l, b, r, cy);
    case 7:
    case 14:
    case 15: return line(l, t, r, b);
    case 8: return line(l, t, r, t) || line(l, t, l, b);
    case 9:
    case 23: return mouse_near_arc(x, y, l, t, r, b, curvature, 1);
    case 10: return mouse_hit_outline(12, curvature, x, y, l, t, r, b) || line(l, b, r, b);
    case 11: return mouse_hit_outline(13, curvature, x, y, l, t, r, b) || line(l, t, l, b);
    case 12: return near_ellipse(x, y, l, t, r, 2 * int64_t(b) - t);
    case 13: return near_ellipse(x, y, 2 * int64_t(l) - r, t, r, b);
    case 21: return mouse_hit_outline(8, curvature, x, y, l, t, r, b) || line(l, b, r, b);
    case 22: return mouse_hit_outline(8, curvature, x, y, l, t, r, b) || line(r, t, r, b);
    default: return false;
    }
}

namespace {

// mouse_near_line from (x1, y1) to (x2, y2) for points whose Y lies between
// y1 and y2: X lies within this box. A level line answers for every X of its
// Y, which becomes the reach's row.
void near_line_y_bounded(HitReach& reach, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t dx = abs64(x2 - x1), dy = abs64(y2 - y1);
    if (dy == 0) {
        reach.row = y1;
        return;
    }
    const double n = double(dx + dy + 1);
    const int64_t w = int64_t(std::ceil(0.2 + 6.0 * n / double(dy) + double(dx))) + 1;
    reach.box = reach.box.joined(GridBox{x1 - w, std::min(y1, y2), x1 + w, std::max(y1, y2)});
}

// The same for points whose X lies between x1 and x2: Y lies within this box.
void near_line_x_bounded(HitReach& reach, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t dx = x2 - x1, dy = abs64(y2 - y1);
    const double n = double(abs64(dx) + dy + 1);
    const double run = std::fabs(double(dx) + 0.1);
    const int64_t h = int64_t(std::ceil((double(dy) * (double(abs64(dx)) + 0.1) + 6.0 * n) / run)) + 1;
    reach.box = reach.box.joined(GridBox{std::min(x1, x2), y1 - h, std::max(x1, x2), y1 + h});
}

}  // namespace

HitReach mouse_near_polyline_reach(int32_t route, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t curvature) {
    HitReach reach{GridBox::spanning(x1, y1, x2, y2), std::nullopt, false};
    if (route == link_route_curve1 || route == link_route_curve2) {
        // The band around the whole circle of the arc as it is drawn.
        const CurveChord chord = drawn_chord(route, x1, y1, x2, y2);
        const ArcCircle a = arc_circle(chord.p1.x, chord.p1.y, chord.p2.x, chord.p2.y, link_curve_bend(curvature), 1);
        const double r = std::max(std::sqrt(a.r2 + std::max(a.band, 0.0)), std::sqrt(a.r2) + curve_tolerance) + 2;
        if (!std::isfinite(r) || r + std::fabs(a.cx) + std::fabs(a.cy) > 1e15) {
            reach.everywhere = true;
            return reach;
        }
        reach.box = reach.box.joined(GridBox{int64_t(std::floor(a.cx - r)), int64_t(std::floor(a.cy - r)),
                                             int64_t(std::ceil(a.cx + r)), int64_t(std::ceil(a.cy + r))});
        return reach;
    }
    if (abs64(int64_t(x2) - x1) < 10) near_line_y_bounded(reach, x1, y1, x2, y2);
    if (abs64(int64_t(y2) - y1) < 15) near_line_x_bounded(reach, x1, y1, x2, y2);
    return reach;
}

HitReach mouse_shape_reach(int32_t l, int32_t t, int32_t r, int32_t b) {
    HitReach reach{GridBox::spanning(l, t, r, b), std::nullopt, false};
    if (abs64(int64_t(r) - l) < 10) near_line_y_bounded(reach, l, t, r, b);
    if (abs64(int64_t(b) - t) < 10) near_line_x_bounded(reach, l, t, r, b);
    return reach;
}

}  // namespace vp
