// The passing feedback of a gesture, drawn on the view window's canvas in
// the inverting mode: every pixel drawn is inverted, so that drawing the
// same figure a second time removes it without repainting the diagram.
//
// The mode is switched on by the press that starts a gesture and off before
// its release is handled; a figure is drawn only while it is on, so that
// feedback never lands on the diagram as ink. The figures on the canvas are
// remembered until the diagram is painted again (which wipes them): drawing
// a figure toggles it, and erasing one draws it only while it is shown, so
// that a step never brings back a figure a repaint has wiped. Outlines and
// the crosshair are neither drawn nor erased while an auto-scroll mark is
// left; the rubber line of a link is.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mapping.h"

namespace vp {

struct InteractionContext;

// One figure of the feedback: the outline of a free shape of a kind (1 a
// plain rectangle) in a box, a crosshair through a point (box left, top),
// or a link's rubber line along a route from (left, top) to (right,
// bottom).
struct FeedbackFigure {
    enum class Kind { outline, marker, link };
    Kind kind = Kind::outline;
    int32_t code = 0;  // the shape kind, or the route
    Rct box;
    friend bool operator==(const FeedbackFigure&, const FeedbackFigure&) = default;
};

// The figures drawn since the diagram was last painted.
struct FeedbackState {
    std::vector<FeedbackFigure> shown;
    uint64_t paint = 0;
};

// The inverting mode with its dotted one-pixel pen and hollow brush; false
// when there is no view window.
bool mouse_xor_begin(InteractionContext& p);
// The normal copying mode again (pen and brush stay); false when there is
// no view window.
bool mouse_xor_end(InteractionContext& p);
// Whether the view window draws in the inverting mode now.
bool mouse_xor_on(InteractionContext& p);

// Draws a figure (toggling it), or erases it when it is shown.
void mouse_feedback_draw(InteractionContext& p, const FeedbackFigure& f);
void mouse_feedback_erase(InteractionContext& p, const FeedbackFigure& f);
// The figures shown now.
std::vector<FeedbackFigure> mouse_feedback_shown(InteractionContext& p);

FeedbackFigure feedback_outline(int32_t kind, const Rct& box);
FeedbackFigure feedback_marker(int32_t x, int32_t y);
FeedbackFigure feedback_link(int32_t route, Pnt from, Pnt to);

// The crosshair through a diagram point, 2500 units to each side; the
// outline of a free shape in a box, unrotated with curvature 50; a link's
// rubber line without arrowheads (each drawn, toggling).
void view_xor_marker(InteractionContext& p, int32_t x, int32_t y);
void mouse_xor_outline(InteractionContext& p, int32_t kind, const Rct& box);
void mouse_xor_link(InteractionContext& p, int32_t route, Pnt from, Pnt to);

}  // namespace vp
