#include "interaction/freehand_points.h"

#include "interaction/context.h"
#include "store/current_colour.h"
#include "store/current_tools.h"
#include "store/diagram_reach.h"
#include "store/params.h"
#include "util/numbers.h"

namespace vp {

namespace {
inline constexpr int32_t freehand_step = 10;
}  // namespace

int32_t view_manhattan(int32_t dx, int32_t dy) { return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy); }

FreehandPoint mouse_add_points(InteractionContext& p, int32_t d, int32_t level, int32_t x, int32_t y, int32_t last_x,
                               int32_t last_y) {
    if (d <= freehand_step) return {last_x, last_y};
    const int32_t colour = doc_current_colour(p).colour;
    // Without a toolbox the point takes symbol 0.
    const int32_t symbol = doc_current_tool(p, toolbox_group_marker);
    const UtilRect snapped = util_snap_rect(doc_get_param(p.doc, param_snap_points), UtilRect{x, y, x, y});
    const int32_t sx = snapped.left;
    const int32_t sy = snapped.top;
    // Points beyond the diagram's reach could not be shown: the pen draws
    // none there (a report at every step of the drag would stop the drawing).
    if (!within_reach(sx) || !within_reach(sy)) return {x, y};
    p.doc.xy.remove_all([=](const XYRec& r) { return r.level == level && r.x == sx && r.y == sy; });
    p.doc.xy.prepend(XYRec{symbol, level, sx, sy, colour});
    return {x, y};
}

}  // namespace vp
