// Requests to repaint the view: the whole view, the device rectangle of a
// diagram rectangle, and the areas of the marked items. The repaint comes
// later, when the window paints.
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
// The areas where the last paint drew the marked objects, shapes and links.
void view_redraw_marked(ViewContext& p);

// Repaints what the document's tables say changed since the view last
// looked (their change logs, store/notifier.h): where only a few objects
// and links changed, the areas the last paint drew them in, and after the
// next paint the areas it drew them in (view_show_changed_places); else the
// whole view. Called on every change_drawing announcement.
void view_follow_tables(ViewContext& p);
// After a paint: shows the places the changed objects and links were drawn
// in by it.
void view_show_changed_places(ViewContext& p);

}  // namespace vp
