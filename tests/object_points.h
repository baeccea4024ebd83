// The places of a diagram a test's mouse goes to: the client point of the
// view that a diagram point maps to, and an object's grab band (the left
// part of its box, clear of its handles) and middle (its action area), as
// the last paint drew it.
#pragma once

#include <QPoint>

#include <algorithm>
#include <cstdint>

#include "objects/object_cache.h"
#include "platform/draw_context.h"
#include "view/view_widget.h"

namespace vp::test {

inline QPoint view_point(ViewWidget& view, int32_t x, int32_t y) {
    const Pnt d = view.draw_context().mapping().to_device(Pnt{x, y});
    return QPoint(d.x, d.y);
}

inline QPoint grab_point(const ObjectsContext& p, ViewWidget& view, uint16_t id) {
    const Rct r = obj_get_rect(p, id).value();
    return view_point(view, r.left + std::min(12, (r.right - r.left) / 6), r.top - (r.top - r.bottom) / 4);
}

inline QPoint middle_point(const ObjectsContext& p, ViewWidget& view, uint16_t id) {
    const Rct r = obj_get_rect(p, id).value();
    return view_point(view, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace vp::test
