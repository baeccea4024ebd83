#include "view/view_redraw.h"

#include <algorithm>
#include <limits>

#include "platform/draw_context.h"
#include "store/lookups.h"
#include "view/context.h"
#include "view/level_renderer.h"
#include "view/view_events.h"
#include "view/view_window.h"

namespace vp {

namespace {

// The pixels from (left, top) up to (right, bottom), which may lie beyond
// the 32-bit range (a far item's corners with a margin), as device_rect
// takes them.
QRect device_box(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const auto c = [](int64_t v) {
        return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    return device_rect(Rct{c(left), c(top), c(right), c(bottom)});
}

}  // namespace

bool view_invalidate(ViewContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    w->invalidate();
    return true;
}

bool view_invalidate_rect(ViewContext& p, const Rct& diagram, int32_t margin) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    const Rct d = w->draw_context().mapping().to_device(diagram);
    const int32_t left = std::min(d.left, d.right), right = std::max(d.left, d.right);
    const int32_t top = std::min(d.top, d.bottom), bottom = std::max(d.top, d.bottom);
    w->invalidate_rect(device_box(int64_t(left) - margin, int64_t(top) - margin, int64_t(right) + margin,
                                  int64_t(bottom) + margin));
    return true;
}

void view_redraw_marked(ViewContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    const LevelRenderer* cache = p.services.renderer;
    if (!w) return;
    if (cache) {
        for (const MarkedIdRec& m : p.registry.marked_obj.each()) {
            const std::optional<Rct> drawn = cache->drawn_object_rect(m.id);
            if (!drawn) continue;
            if (const std::optional<Pnt> c = cache->drawn_object_device_centre(m.id))
                w->invalidate_rect(device_box(int64_t(c->x) - 50, int64_t(c->y) - 30, int64_t(c->x) + 50,
                                              int64_t(c->y) + 30));
            else
                view_invalidate_rect(p, *drawn, 25);
        }
    }
    for (const MarkedIdRec& m : p.registry.marked_shape.each())
        if (const SRec* s = doc_first_shape(p.doc, m.id))
            view_invalidate_rect(p, Rct{s->left, s->top, s->right, s->bottom}, 6);
    if (cache) {
        for (const MarkedLinkRec& m : p.registry.marked_link.each())
            if (const std::optional<Rct> ends = cache->drawn_link_ends(m.from, m.to))
                view_invalidate_rect(p, *ends, 50);
    }
}

}  // namespace vp
