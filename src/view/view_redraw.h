// Requests to repaint the view: the whole view and the device rectangle of
// a diagram rectangle, for what no table holds (the feedback of a gesture,
// scrolling and zooming, the menu switches that hide links or labels, the
// print preview); and the repaint that follows the tables. The repaint
// comes later, when the window paints.
#pragma once

#include <cstdint>

#include "platform/mapping.h"

namespace vp {

struct ViewContext;

// The whole client area. False when there is no view window.
bool view_invalidate(ViewContext& p);
// The device rectangle of a diagram rectangle (corners in any order),
// converted with the mapping of the last paint, grown by margin pixels on
// every side. False when there is no view window.
bool view_invalidate_rect(ViewContext& p, const Rct& diagram, int32_t margin);

// Repaints what the document's tables and the marks say changed since the
// view last looked (their change logs, store/notifier.h): where only a few
// objects, links and marks changed, the boxes the last paint's drawing of
// them reached (label, shadow, 3-D edges, arrow heads, label boxes and
// handles with it), and after the next paint the boxes that paint's drawing
// of them reached (view_show_changed_places); else the whole view. Nothing
// when nothing changed: a paint follows a change and asks for no other.
// Called on every change_drawing announcement, and before every paint of
// the window, so that a paint that comes first still finds what the last
// one drew.
void view_follow_tables(ViewContext& p);
// After a paint: shows the places the changed items were drawn in by it.
void view_show_changed_places(ViewContext& p);

}  // namespace vp
