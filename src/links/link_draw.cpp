#include "links/link_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "links/draw_helpers.h"
#include "links/link_tables.h"
#include "platform/draw_context.h"

namespace vp {

namespace {

int32_t sign_of(int64_t v) { return v < 0 ? -1 : 1; }
int32_t half(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }
Pnt nearest(double x, double y) { return {round_to_int(x), round_to_int(y)}; }

// The two ends' 10-unit steps along the link: d at e2 toward e1, e at e1
// toward e2.
struct Steps {
    double dx, dy, ex, ey;
};
Steps steps(double inv_len, Pnt e1, Pnt e2) {
    const RealPnt d = link_route_point(0, 10, inv_len, e1, e2);
    const RealPnt e = link_route_point(0, 10, inv_len, e2, e1);
    return {d.x - e2.x, d.y - e2.y, e.x - e1.x, e.y - e1.y};
}

void straight(DrawContext& dc, int32_t size, int32_t to_arrows, int32_t from_arrows, int32_t kind, double inv_len,
              Pnt e1, Pnt e2) {
    link_draw_arrowhead(dc, size, to_arrows, kind, inv_len, e1, e2);
    link_draw_arrowhead(dc, size, from_arrows, kind, inv_len, e2, e1);
}

}  // namespace

int32_t link_curve_bend(int32_t curvature) {
    const int64_t c = 8 - int64_t(curvature);
    return int32_t(70 - (c * c * c) / 8);
}

CurveChord link_curve_chord(int32_t route, double inv_len, Pnt e1, Pnt e2) {
    const Steps s = steps(inv_len, e1, e2);
    const double x1 = e1.x, y1 = e1.y, x2 = e2.x, y2 = e2.y;
    if (route == link_route_curve1) {
        // Each end's step turned 45 degrees to the left of e1->e2.
        return {nearest(x1 + s.ex - s.ey, y1 + s.ex + s.ey), nearest(x2 + s.dx + s.dy, y2 + s.dy - s.dx)};
    }
    // Turned to the right, and the arc drawn the other way round.
    return {nearest(x2 + s.dx - s.dy, y2 + s.dx + s.dy), nearest(x1 + s.ex + s.ey, y1 + s.ey - s.ex)};
}

RealPnt link_route_point(int32_t mode, int32_t dist, double inv_len, Pnt e1, Pnt e2) {
    const int64_t x1 = e1.x, y1 = e1.y, x2 = e2.x, y2 = e2.y;
    switch (mode) {
    case 1: return {double(x1), double((y1 + y2) / 2)};
    case 2: return {double((x1 + x2) / 2), double(y1)};
    case 5:
    case 6: {
        const int64_t mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        const int64_t vx = (mode == 5 ? x2 : x1) - mx, vy = (mode == 5 ? y2 : y1) - my;
        // left(v) = (-vy, vx)
        return {mx + double(-vy) * dist * inv_len, my + double(vx) * dist * inv_len};
    }
    case 9: return {double(x1 + sign_of(x2 - x1) * std::llabs(y2 - y1)), double(y2)};
    case 10: return {double(x2 + sign_of(x1 - x2) * std::llabs(y1 - y2)), double(y1)};
    case 11: return {double((x1 + x2) / 2), double((y1 + 5 * y2) / 6)};
    default: return {x2 - double(x2 - x1) * dist * inv_len, y2 - double(y2 - y1) * dist * inv_len};
    }
}

// Heads are drawn with a solid pen of the link's width and colour: a dashed
// or dotted head would show as broken strokes.
bool link_draw_head(DrawContext& dc, int32_t kind, Pnt w1, Pnt tip, Pnt w2) {
    if (kind != link_arrow_open && kind != link_arrow_filled && kind != link_arrow_bar) return false;
    const Pen pen = dc.pen();
    if (pen.style != PenStyle::null) dc.set_pen(Pen{PenStyle::solid, pen.width, pen.colour});
    const Pnt pts[] = {w1, tip, w2};
    switch (kind) {
    case link_arrow_open: dc.polyline(pts); break;
    case link_arrow_filled: dc.polygon(pts); break;
    default: dc.line(w1.x, w1.y, w2.x, w2.y); break;
    }
    dc.set_pen(pen);
    return true;
}

void link_draw_arrowhead(DrawContext& dc, int32_t size, int32_t count, int32_t kind, double inv_len, Pnt from,
                         Pnt tip) {
    if (count <= 0) return;
    auto back = [&](double d) {
        return RealPnt{tip.x + double(from.x - tip.x) * d * inv_len, tip.y + double(from.y - tip.y) * d * inv_len};
    };
    const RealPnt p = back(42), q = back(size);
    const double w1x = p.x + (p.y - q.y), w1y = p.y - (p.x - q.x);
    const double w2x = p.x - (p.y - q.y), w2y = p.y + (p.x - q.x);
    if (!link_draw_head(dc, kind, nearest(w1x, w1y), tip, nearest(w2x, w2y))) return;
    if (count == 2) {
        const double dx = p.x - tip.x, dy = p.y - tip.y;
        link_draw_head(dc, kind, nearest(w1x + dx, w1y + dy), nearest(p.x, p.y), nearest(w2x + dx, w2y + dy));
    }
}

void link_arrowhead_horz(DrawContext& dc, int32_t count, int32_t kind, int32_t x_from, int32_t x_tip, int32_t y) {
    if (count <= 0) return;
    const int32_t s = sign_of(int64_t(x_tip) - x_from);
    const int32_t xb = x_tip - 35 * s;
    if (!link_draw_head(dc, kind, {xb, y + 7}, {x_tip, y}, {xb, y - 7})) return;
    if (count == 2) link_draw_head(dc, kind, {xb - 35 * s, y + 7}, {xb, y}, {xb - 35 * s, y - 7});
}

void link_arrowhead_vert(DrawContext& dc, int32_t count, int32_t kind, int32_t y_from, int32_t x, int32_t y_tip) {
    if (count <= 0) return;
    const int32_t s = sign_of(int64_t(y_tip) - y_from);
    const int32_t yb = y_tip - 35 * s;
    if (!link_draw_head(dc, kind, {x - 7, yb}, {x, y_tip}, {x + 7, yb})) return;
    if (count == 2) link_draw_head(dc, kind, {x - 7, yb - 35 * s}, {x, yb}, {x + 7, yb - 35 * s});
}

namespace {

// One link's line as link_draw draws it: its ends, arrows and bends.
struct LinkLine {
    DrawContext& dc;
    int32_t to_arrows, from_arrows, kind, curvature;
    double inv_len;
    Pnt e1, e2;
};

// A vertical leg then a horizontal one (or, turned, the other way).
void route_corner(const LinkLine& l, bool vertical_first) {
    const int32_t x1 = l.e1.x, y1 = l.e1.y, x2 = l.e2.x, y2 = l.e2.y;
    if (vertical_first) {
        draw_corner_segment(l.dc, l.curvature, l.e2, {x1, y2}, l.e1);
        link_arrowhead_horz(l.dc, l.to_arrows, l.kind, x1, x2, y2);
        link_arrowhead_vert(l.dc, l.from_arrows, l.kind, y2, x1, y1);
    } else {
        draw_corner_segment(l.dc, l.curvature, l.e1, {x2, y1}, l.e2);
        link_arrowhead_vert(l.dc, l.to_arrows, l.kind, y1, x2, y2);
        link_arrowhead_horz(l.dc, l.from_arrows, l.kind, x2, x1, y1);
    }
}

// Two bends, meeting halfway: vertical, horizontal, vertical (or, turned,
// horizontal, vertical, horizontal).
void route_two_corners(const LinkLine& l, bool vertical_first) {
    const int32_t x1 = l.e1.x, y1 = l.e1.y, x2 = l.e2.x, y2 = l.e2.y;
    const Pnt m{half(x1, x2), half(y1, y2)};
    if (vertical_first) {
        draw_corner_segment(l.dc, l.curvature, m, {x1, m.y}, l.e1);
        draw_corner_segment(l.dc, l.curvature, m, {x2, m.y}, l.e2);
        link_arrowhead_vert(l.dc, l.to_arrows, l.kind, y1, x2, y2);
        link_arrowhead_vert(l.dc, l.from_arrows, l.kind, y2, x1, y1);
    } else {
        draw_corner_segment(l.dc, l.curvature, l.e1, {m.x, y1}, m);
        draw_corner_segment(l.dc, l.curvature, l.e2, {m.x, y2}, m);
        link_arrowhead_horz(l.dc, l.to_arrows, l.kind, x1, x2, y2);
        link_arrowhead_horz(l.dc, l.from_arrows, l.kind, x2, x1, y1);
    }
}

void route_curve(const LinkLine& l, int32_t route) {
    const CurveChord c = link_curve_chord(route, l.inv_len, l.e1, l.e2);
    const CurveArc arc = draw_curve_arc(l.dc, link_curve_bend(l.curvature), c.p1, c.p2);
    const double inv_arc = 1.0 / (arc.radius + 0.01);
    // The head at p2 ends the link at e2 on Curve 1 and at e1 on Curve 2.
    const bool forward = route == link_route_curve1;
    link_draw_arrowhead(l.dc, link_head_size, forward ? l.to_arrows : l.from_arrows, l.kind, inv_arc, arc.t2, c.p2);
    link_draw_arrowhead(l.dc, link_head_size, forward ? l.from_arrows : l.to_arrows, l.kind, inv_arc, arc.t1, c.p1);
}

// A quarter of an ellipse.
void route_quarter(const LinkLine& l) {
    const int32_t x1 = l.e1.x, y1 = l.e1.y, x2 = l.e2.x, y2 = l.e2.y;
    link_arrowhead_horz(l.dc, l.to_arrows, l.kind, x1, x2, y2);
    link_arrowhead_vert(l.dc, l.from_arrows, l.kind, y2, x1, y1);
    const Rct box{x1, y2, int32_t(2 * int64_t(x2) - x1), int32_t(2 * int64_t(y1) - y2)};
    if (sign_of(int64_t(y2) - y1) * sign_of(int64_t(x2) - x1) < 0)
        l.dc.arc(box, l.e1, l.e2);
    else
        l.dc.arc(box, l.e2, l.e1);
}

// A wedge from a broad end at e1 to its point at e2.
void route_tapered(const LinkLine& l) {
    const int32_t x1 = l.e1.x, y1 = l.e1.y;
    const int32_t dist = round_to_int(1.0 / l.inv_len - 25);
    const RealPnt p = link_route_point(0, dist, l.inv_len, l.e1, l.e2);
    const double ex = p.x - x1, ey = p.y - y1;
    const Pnt pts[] = {nearest(x1 + ex + ey, y1 + ey - ex), l.e2, nearest(x1 + ex - ey, y1 + ex + ey)};
    l.dc.polygon(pts);
    straight(l.dc, link_head_size, l.to_arrows, l.from_arrows, l.kind, l.inv_len, l.e1, l.e2);
}

// Two parallel lines.
void route_double(const LinkLine& l) {
    const int32_t x1 = l.e1.x, y1 = l.e1.y, x2 = l.e2.x, y2 = l.e2.y;
    const Steps s = steps(l.inv_len, l.e1, l.e2);
    const Pnt l1 = nearest(x1 + s.ex - s.ey, y1 + s.ex + s.ey), l2 = nearest(x2 + s.dx + s.dy, y2 + s.dy - s.dx);
    const Pnt r1 = nearest(x1 + s.ex + s.ey, y1 + s.ey - s.ex), r2 = nearest(x2 + s.dx - s.dy, y2 + s.dx + s.dy);
    l.dc.line(l1.x, l1.y, l2.x, l2.y);
    l.dc.line(r1.x, r1.y, r2.x, r2.y);
    straight(l.dc, link_head_size_double, l.to_arrows, l.from_arrows, l.kind, l.inv_len, l.e1, l.e2);
}

// A slope at 45 degrees and a horizontal leg (or, turned, the leg first).
void route_slope(const LinkLine& l, bool slope_first) {
    const int32_t x1 = l.e1.x, y1 = l.e1.y, x2 = l.e2.x, y2 = l.e2.y;
    const int32_t s = sign_of(int64_t(x2) - x1);
    const int32_t a = int32_t(std::llabs(int64_t(y2) - y1));
    if (slope_first) {
        const Pnt bend{x1 + s * a, y2};
        draw_corner_segment(l.dc, 0, l.e1, bend, l.e2);
        link_arrowhead_horz(l.dc, l.to_arrows, l.kind, bend.x, x2, y2);
        link_draw_arrowhead(l.dc, link_head_size, l.from_arrows, l.kind, 1.0 / (1.4142 * a + 0.01), bend, l.e1);
    } else {
        const Pnt bend{x2 - s * a, y1};
        draw_corner_segment(l.dc, 0, l.e1, bend, l.e2);
        link_draw_arrowhead(l.dc, link_head_size, l.to_arrows, l.kind, 1.0 / (1.4142 * a + 0.001), bend, l.e2);
        link_arrowhead_horz(l.dc, l.from_arrows, l.kind, bend.x, x1, y1);
    }
}

}  // namespace

void link_draw(DrawContext& dc, int32_t route, int32_t to_arrows, int32_t from_arrows, int32_t kind,
               int32_t curvature, double inv_len, Pnt e1, Pnt e2) {
    // An arc whose ends are nearly level is drawn straight.
    if (route == link_route_arc && std::llabs(int64_t(e1.y) - e2.y) < 15) route = link_route_straight;
    const LinkLine l{dc, to_arrows, from_arrows, kind, curvature, inv_len, e1, e2};
    switch (route) {
    case link_route_straight:
        dc.line(e1.x, e1.y, e2.x, e2.y);
        // A link shorter than 19.99 units is a bare line.
        if (inv_len <= 0.05) straight(dc, link_head_size, to_arrows, from_arrows, kind, inv_len, e1, e2);
        return;
    case link_route_vert_horz: return route_corner(l, true);
    case link_route_horz_vert: return route_corner(l, false);
    case link_route_vert_horz_vert: return route_two_corners(l, true);
    case link_route_horz_vert_horz: return route_two_corners(l, false);
    case link_route_curve1:
    case link_route_curve2: return route_curve(l, route);
    case link_route_arc: return route_quarter(l);
    case link_route_tapered:
    case link_route_sequence: return route_tapered(l);
    case link_route_double: return route_double(l);
    case link_route_slope_horz: return route_slope(l, true);
    case link_route_horz_slope: return route_slope(l, false);
    default: return;
    }
}

LabelTilt link_label_tilt(double half_width, Pnt at, Pnt e1, Pnt e2) {
    const double dx = e1.x == e2.x ? 0.05 : double(e2.x) - e1.x;
    const double a = std::atan((double(e1.y) - e2.y) / dx);
    LabelTilt t;
    t.escapement = round_to_int(a * 572.96);
    const double w = half_width;
    const int32_t nx = round_to_int(at.x + w * (1 - std::cos(a)));
    const int32_t ny = round_to_int(at.y + w * std::sin(a));
    t.box = {nx - 125, ny - 25, nx + 125, ny + 25};
    return t;
}

std::optional<PlacedText> link_place_label(DrawContext& dc, int32_t tilt, uint32_t format, Pnt at, std::string_view text,
                                      Pnt e1, Pnt e2) {
    namespace tf = text_format;
    if (tilt == 0)
        return dc.place_text(Rct{at.x - 125, at.y - 25, at.x + 125, at.y + 25}, text,
                             tf::no_clip | tf::center | tf::no_prefix | format);
    if (tilt != 1) return std::nullopt;
    // The shift of the box takes the text's own half width, as drawn in the
    // selected font (a wrapped label at most the box's), so that the label
    // keeps its place beside the link whatever the font's character widths.
    double width = dc.text_extent(text).x;
    if (format & tf::word_break) width = std::min(width, 250.0);
    const LabelTilt t = link_label_tilt(width / 2, at, e1, e2);
    // The escapement is measured toward the diagram's -Y axis; the target
    // turns text counter-clockwise as displayed, so on a target whose Y axis
    // grows upward (the view) the text turns the other way, along the link.
    // The box is shifted for text turned about its starting point, which is
    // how the drawing layer turns it.
    FontDesc font = dc.font();
    const int32_t old = font.escapement;
    font.escapement = dc.mapping().y_scale() < 0 ? -t.escapement : t.escapement;
    dc.set_font(font);
    PlacedText placed = dc.place_text(t.box, text, tf::no_clip | tf::center | format);
    font.escapement = old;
    dc.set_font(font);
    return placed;
}

bool link_draw_label(DrawContext& dc, int32_t tilt, uint32_t format, Pnt at, std::string_view text, Pnt e1, Pnt e2) {
    const std::optional<PlacedText> placed = link_place_label(dc, tilt, format, at, text, e1, e2);
    if (!placed) return false;
    dc.draw_placed_text(*placed);
    return true;
}

}  // namespace vp
