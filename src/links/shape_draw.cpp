/*
 * Draws a free shape's figure from its kind and its four stored values, which may run in either
 * direction. A quarter turn is settled first, by changing the kind and exchanging edges, so that
 * one switch can then pick the figure without knowing of rotation. The overload taking a
 * LinksContext only finds the frame colour and passes on to the other. Apart from the drawing, the
 * chosen line-style button is turned into the dash bits of new shapes.
 */
#include "links/shape_draw.h"

#include <cmath>
#include <utility>

#include "links/context.h"
#include "links/draw_helpers.h"
#include "links/link_draw.h"
#include "links/link_tables.h"
#include "objects/object_labels.h"
#include "platform/draw_context.h"
#include "store/current_colour.h"
#include "store/lookups.h"
#include "store/params.h"

namespace vp {

namespace {

// Adds in 64 bits, as the sum of two coordinates can exceed 32; the half is cut towards zero, so 0
// and -5 give -2.
int32_t mid(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }
// Mirrors b about a: a = 0 and b = 100 give -100.
int32_t twice_less(int32_t a, int32_t b) { return int32_t(2 * int64_t(a) - b); }

// stylebits_: the dash bits of each line-style radio button.
struct StyleBits {
    int32_t radio_id, dashed, dotted;
};
constexpr StyleBits style_bits[] = {{10304, 0, 0}, {10303, 1, 0}, {10302, 0, 1}};

// Builds the box of the whole ellipse by mirroring the curved side's edge about the chord, then
// draws the half between the chord's ends a and b. For kind 10 with top 100 and bottom 0 the box
// runs from 100 down to -100, centred on the chord at 0.
void half_ellipse(DrawContext& dc, int32_t kind, const Rct& r, bool pie) {
    const bool forward = shape_half_ellipse_forward(r);
    Rct box;
    Pnt a, b;
    if (kind == shape_kind_semi_ellipse1 || kind == shape_kind_ellip_line1) {
        // Centre on the chord y = B, on T's side.
        box = {r.left, r.top, r.right, twice_less(r.bottom, r.top)};
        a = {r.right, r.bottom};
        b = {r.left, r.bottom};
    } else {
        // Centre on the chord x = L, on R's side.
        box = {twice_less(r.left, r.right), r.top, r.right, r.bottom};
        a = {r.left, r.bottom};
        b = {r.left, r.top};
    }
    // A rectangle reversed in one direction mirrors the figure, and the same order of ends would
    // then sweep the other half of the ellipse.
    if (!forward) std::swap(a, b);
    if (pie)
        dc.pie(box, a, b);
    else
        dc.arc(box, a, b);
}

}  // namespace

bool shape_half_ellipse_forward(const Rct& r) {
    // Rounding lets a small reversed rectangle still count as forward: height 10 and width -20
    // give -200 / 2000, which rounds to 0.
    return mul_div_round(int64_t(r.top) - r.bottom, int64_t(r.right) - r.left, 2000) >= 0;
}

bool shape_triangle(DrawContext& dc, int32_t direction, const Rct& r) {
    if (direction == 1) {
        const Pnt pts[] = {{mid(r.left, r.right), r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        dc.polygon(pts);
        return true;
    }
    if (direction == 2) {
        const Pnt pts[] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, mid(r.top, r.bottom)}};
        dc.polygon(pts);
        return true;
    }
    return false;
}

namespace {

// The kind and rectangle of a shape turned a quarter (rotate 1): the
// triangles, half ellipses and brackets turn into their other kind.
void turn_shape(int32_t& kind, Rct& r) {
    // Exchanging edges moves the tip or bulge to the opposite side: triangle2 has its tip on the
    // right edge, so a turned triangle1, with left and right exchanged, points to the given left
    // edge. Kinds not listed look the same turned or not.
    switch (kind) {
    case shape_kind_triangle1: kind = shape_kind_triangle2; std::swap(r.left, r.right); break;
    case shape_kind_triangle2: kind = shape_kind_triangle1; std::swap(r.top, r.bottom); break;
    case shape_kind_semi_ellipse1: kind = shape_kind_semi_ellipse2; std::swap(r.left, r.right); break;
    case shape_kind_semi_ellipse2: kind = shape_kind_semi_ellipse1; std::swap(r.top, r.bottom); break;
    case shape_kind_ellip_line1:
        kind = shape_kind_ellip_line2;
        std::swap(r.left, r.right);
        std::swap(r.top, r.bottom);
        break;
    case shape_kind_ellip_line2: kind = shape_kind_ellip_line1; std::swap(r.top, r.bottom); break;
    case shape_kind_bracket1: kind = shape_kind_bracket2; break;
    case shape_kind_bracket2: kind = shape_kind_bracket1; break;
    default: break;
    }
}

// The dotted frame of a shape being placed.
void draw_shape_frame(DrawContext& dc, const Rct& r, ColourValue frame_colour) {
    // Kept so that the caller's pen is selected again after the frame.
    const Pen kept = dc.pen();
    dc.set_pen(Pen{PenStyle::dot, 0, frame_colour});
    dc.rectangle(r);
    dc.set_pen(kept);
}

// A straight arrow from the first corner to the second, with a head at the
// second end and, for the double arrow, at the first.
void draw_shape_arrow(DrawContext& dc, int32_t kind, const Rct& r) {
    const double dx = double(r.right) - r.left, dy = double(r.bottom) - r.top;
    // The reciprocal of the length; the 0.01 avoids a division by zero when both corners coincide.
    // A shape of 300 by 400 gives 1 / 500.01.
    const double inv = 1.0 / (std::sqrt(dx * dx + dy * dy) + 0.01);
    link_draw(dc, link_route_straight, 1, kind == shape_kind_arrow2 ? 1 : 0, 0, 0, inv, {r.left, r.top},
              {r.right, r.bottom});
}

}  // namespace

void shape_draw(DrawContext& dc, int32_t kind, int32_t rotate, int32_t curvature, const Rct& given,
                ColourValue frame_colour) {
    Rct r = given;
    if (rotate == 1) turn_shape(kind, r);
    const int32_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
    switch (kind) {
    case shape_kind_handle: draw_shape_frame(dc, r, frame_colour); return;
    case shape_kind_rectangle: dc.rectangle(r); return;
    case shape_kind_round_rect: {
        // The corner depends on the height alone: top 600 and bottom 0 give 100.
        const int32_t corner = int32_t((int64_t(t) - b) / 6);
        dc.round_rect(r, corner, corner);
        return;
    }
    case shape_kind_ellipse: dc.ellipse(r); return;
    case shape_kind_diamond: {
        const int32_t mx = mid(l, rt), my = mid(t, b);
        const Pnt pts[] = {{mx, t}, {rt, my}, {mx, b}, {l, my}, {mx, t}};
        dc.polygon(pts);
        return;
    }
    case shape_kind_triangle1: shape_triangle(dc, 1, r); return;
    case shape_kind_triangle2: shape_triangle(dc, 2, r); return;
    case shape_kind_line: dc.line(l, t, rt, b); return;
    case shape_kind_corner: {
        const Pnt pts[] = {{l, b}, {l, t}, {rt, t}};
        dc.polyline(pts);
        return;
    }
    case shape_kind_arc2:
    case shape_kind_arc1: draw_curve_arc(dc, curvature, {l, t}, {rt, b}); return;
    case shape_kind_semi_ellipse1:
    case shape_kind_semi_ellipse2: half_ellipse(dc, kind, r, true); return;
    case shape_kind_ellip_line1:
    case shape_kind_ellip_line2: half_ellipse(dc, kind, r, false); return;
    case shape_kind_arrow1:
    case shape_kind_arrow2: draw_shape_arrow(dc, kind, r); return;
    case shape_kind_bracket1: {
        const Pnt pts[] = {{rt, b}, {l, b}, {l, t}, {rt, t}};
        dc.polyline(pts);
        return;
    }
    case shape_kind_bracket2: {
        const Pnt pts[] = {{l, b}, {l, t}, {rt, t}, {rt, b}};
        dc.polyline(pts);
        return;
    }
    case shape_kind_handles: draw_resize_handles(dc, r); return;
    default: return;
    }
}

void shape_draw(LinksContext& p, DrawContext& dc, int32_t kind, int32_t rotate, int32_t curvature, const Rct& r) {
    ColourValue frame = colour_black;
    // Only the handle's frame uses this colour, so the current colour is looked up for that kind
    // alone.
    if (kind == shape_kind_handle) {
        frame = ColourValue(doc_current_colour(p).colour);
    }
    shape_draw(dc, kind, rotate, curvature, r, frame);
}

std::optional<ShapeDashBits> shape_style_bits(int32_t radio_id) {
    for (const StyleBits& s : style_bits)
        if (s.radio_id == radio_id) return ShapeDashBits{0, s.dashed, s.dotted};
    return std::nullopt;
}

std::optional<ShapeDashBits> shape_default_dash_bits(const LinksContext& p) {
    // Only the first row counts. LinksState starts with one holding 10304, which gives solid lines
    // until the row is changed.
    const LineParaRec* para = p.links.line_para.first();
    if (!para) return std::nullopt;
    return shape_style_bits(para->radio_id);
}

}  // namespace vp
