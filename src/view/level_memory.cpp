#include "view/level_memory.h"

#include "platform/draw_context.h"
#include "formats/rounding.h"
#include "platform/screen.h"
#include "view/context.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_window.h"

namespace vp {

void view_remember_level_place(ViewContext& p, int32_t new_level) {
    const ViewPosition pos = view_get_position(p);
    if (new_level == pos.level) return;
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return;
    // The scroll offsets count in 1/640 of the screen's width, not in
    // pixels: they are turned back into the device offset they stand for
    // (with the width going to a point divides by), then into the diagram at
    // the current zoom. Going to the point remembered thus gives the same
    // offsets again.
    const int32_t width = screen_width();
    if (width <= 0) return;
    const Mapping& m = w->draw_context().mapping();
    const Pnt origin = m.to_logical(Pnt{0, 0});
    const Pnt at = m.to_logical(Pnt{mul_div_round(pos.x, width, 640), mul_div_round(pos.y, width, 640)});
    const int32_t level = pos.level;
    p.view_state.prev_lev.remove_all([=](const PrevLevelRec& r) { return r.level == level; });
    p.view_state.prev_lev.prepend(PrevLevelRec{level, at.x - origin.x, at.y - origin.y});
}

}  // namespace vp
