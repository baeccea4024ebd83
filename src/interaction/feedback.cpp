/*
 * Draws and removes gesture feedback by inverting pixels, and keeps a list of what is on the
 * canvas. mouse_xor_begin must come first, since drawing and erasing do nothing outside the
 * inverting mode. Both go through shown_figures, which drops a list older than the last paint, and
 * then through invert, whose success alone lets the list change. The list thus stays in step with
 * the pixels.
 */
#include "interaction/feedback.h"

#include <algorithm>

#include "interaction/context.h"
#include "links/draw_helpers.h"
#include "links/link_draw.h"
#include "links/shape_draw.h"
#include "platform/draw_context.h"
#include "store/lookups.h"
#include "view/view_events.h"
#include "view/view_window.h"

namespace vp {

namespace {

inline constexpr int32_t marker_reach = 2500;
inline constexpr int32_t outline_curvature = 50;
inline constexpr double rubber_link_factor = 0.001;

const Pen feedback_pen{PenStyle::dot, 0, colour_white};

// The figures on the canvas; forgotten when the diagram was painted since.
std::vector<FeedbackFigure>& shown_figures(InteractionContext& p) {
    FeedbackState& f = p.mouse.feedback;
    // With a stored paint of 4 and a view count of 5, the canvas was repainted: the old figures
    // are gone, and inverting them again would draw them instead of removing them.
    if (f.paint != p.view.paints) {
        f.shown.clear();
        f.paint = p.view.paints;
    }
    return f.shown;
}

bool skipped_while_bumping(const FeedbackFigure& f) { return f.kind != FeedbackFigure::Kind::link; }

// Inverts the figure's pixels when the window draws in the inverting mode;
// the feedback's pen and brush are selected again, since a paint in between
// may have selected others.
bool invert(InteractionContext& p, const FeedbackFigure& f) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    DrawContext& dc = w->draw_context();
    // Without this check a late call would leave permanent ink on the diagram; false tells the
    // callers to keep their list unchanged.
    if (dc.raster_op() != RasterOp::invert) return false;
    dc.set_pen(feedback_pen);
    dc.set_brush(Brush::hollow());
    switch (f.kind) {
    case FeedbackFigure::Kind::outline:
        shape_draw(dc, f.code, 0, outline_curvature, f.box);
        break;
    case FeedbackFigure::Kind::marker:
        draw_cross(dc, f.box.left, f.box.top, marker_reach);
        break;
    case FeedbackFigure::Kind::link:
        link_draw(dc, f.code, 0, 0, 0, 0, rubber_link_factor, Pnt{f.box.left, f.box.top},
                  Pnt{f.box.right, f.box.bottom});
        break;
    }
    w->show_feedback();
    return true;
}

}  // namespace

bool mouse_xor_begin(InteractionContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    DrawContext& dc = w->draw_context();
    dc.set_pen(feedback_pen);
    dc.set_raster_op(RasterOp::invert);
    dc.set_brush(Brush::hollow());
    return true;
}

bool mouse_xor_end(InteractionContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    // Figures still listed can be erased only after another mouse_xor_begin, as the drag ends do
    // around their crosshair.
    w->draw_context().set_raster_op(RasterOp::copy_pen);
    return true;
}

bool mouse_xor_on(InteractionContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    return w && w->draw_context().raster_op() == RasterOp::invert;
}

void mouse_feedback_draw(InteractionContext& p, const FeedbackFigure& f) {
    if (skipped_while_bumping(f) && doc_is_bumping(p.view_state)) return;
    std::vector<FeedbackFigure>& shown = shown_figures(p);
    if (!invert(p, f)) return;
    // A match needs equal kind, code and box. Drawing the marker at (100, 200) twice adds it to
    // the list, then takes it out.
    const auto at = std::find(shown.begin(), shown.end(), f);
    if (at != shown.end())
        shown.erase(at);
    else
        shown.push_back(f);
}

void mouse_feedback_erase(InteractionContext& p, const FeedbackFigure& f) {
    if (skipped_while_bumping(f) && doc_is_bumping(p.view_state)) return;
    std::vector<FeedbackFigure>& shown = shown_figures(p);
    const auto at = std::find(shown.begin(), shown.end(), f);
    if (at == shown.end()) return;
    // The iterator is held across invert, which therefore must not change the list.
    if (invert(p, f)) shown.erase(at);
}

// Returns a copy, so that a caller can erase figures while going through it.
std::vector<FeedbackFigure> mouse_feedback_shown(InteractionContext& p) { return shown_figures(p); }

FeedbackFigure feedback_outline(int32_t kind, const Rct& box) {
    return FeedbackFigure{FeedbackFigure::Kind::outline, kind, box};
}
FeedbackFigure feedback_marker(int32_t x, int32_t y) {
    return FeedbackFigure{FeedbackFigure::Kind::marker, 0, Rct{x, y, x, y}};
}
FeedbackFigure feedback_link(int32_t route, Pnt from, Pnt to) {
    // The ends are stored unsorted: from (300, 50) to (100, 80) gives left 300 and right 100. The
    // same line with its ends swapped is a different figure and does not erase this one.
    return FeedbackFigure{FeedbackFigure::Kind::link, route, Rct{from.x, from.y, to.x, to.y}};
}

void view_xor_marker(InteractionContext& p, int32_t x, int32_t y) { mouse_feedback_draw(p, feedback_marker(x, y)); }
void mouse_xor_outline(InteractionContext& p, int32_t kind, const Rct& box) {
    mouse_feedback_draw(p, feedback_outline(kind, box));
}
void mouse_xor_link(InteractionContext& p, int32_t route, Pnt from, Pnt to) {
    mouse_feedback_draw(p, feedback_link(route, from, to));
}

}  // namespace vp
