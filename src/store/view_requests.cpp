#include "store/view_requests.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "formats/rounding.h"
#include "platform/screen.h"
#include "store/access.h"
#include "store/context.h"
#include "store/drawing_service.h"
#include "store/level_place_service.h"
#include "store/view_service.h"

namespace vp {

bool view_set_focus(StoreContext& p) { return p.services.view && p.services.view->view_set_focus(); }

std::pair<int32_t, int32_t> view_scroll_offsets(int32_t dx, int32_t dy, int32_t screen_width) {
    return {mul_div(dx, 640, screen_width), mul_div(dy, 640, screen_width)};
}

void view_goto_point(StoreContext& p, int32_t x, int32_t y, int32_t level) {
    ViewService* view = p.services.view;
    DrawingService* drawing = p.services.drawing;
    if (!view || !drawing) return;
    // The scroll offsets count in 1/640 of the whole screen's width.
    int32_t width = screen_width();
    if (width <= 0) return;
    if (p.services.level_place) p.services.level_place->view_remember_level_place(level);
    QPoint target = drawing->draw_point_to_device(QPoint(x, y));
    QPoint origin = drawing->draw_point_to_device(QPoint(0, 0));
    auto [sx, sy] = view_scroll_offsets(target.x() - origin.x(), target.y() - origin.y(), width);
    // A point beyond the scroll range at this zoom is brought into it by
    // zooming out: the offsets shrink with the zoom, so the view zooms out
    // just as far as the farther offset needs (a search or a jump then shows
    // its object, not the place the view stood).
    const int64_t far = std::max(std::abs(int64_t(sx)), std::abs(int64_t(sy)));
    if (far > pos_offset_max) {
        const int32_t zoom = view->view_get_position().zoom_percent;
        const int64_t fit = int64_t(zoom) * pos_offset_max / far;
        if (fit >= pos_zoom_min / 100 && fit < zoom) {
            view->view_scroll_command(pos_field_zoom, scroll_set, int32_t(fit));
            sx = int32_t(round_div(int64_t(sx) * fit, zoom));
            sy = int32_t(round_div(int64_t(sy) * fit, zoom));
        }
    }
    view->view_set_position(level, sx, sy);
}

std::pair<int32_t, int32_t> view_get_prev_level(const ViewState& v, int32_t level) {
    const PrevLevelRec* r = v.prev_lev.first([=](const PrevLevelRec& pl) { return pl.level == level; });
    return r ? std::pair{r->x, r->y} : std::pair{0, 0};
}

int32_t view_fit_zoom(int32_t zoom, int32_t view_height, int32_t view_width, int32_t extent_height,
                      int32_t extent_width) {
    // The fitting zoom in whole percent (rounded and truncated) and in
    // hundredths less 3 % (truncated), each the smaller of the two axes'.
    std::optional<int64_t> fit, whole, fine;
    const auto axis = [&](int32_t view, int32_t extent) {
        if (extent <= 0) return;
        const int64_t f = round_div(int64_t(zoom) * view, int64_t(extent) * 100);
        const int64_t w = int64_t(zoom) * view / (int64_t(extent) * 100);
        const int64_t h = int64_t(zoom) * view * 97 / (int64_t(extent) * 100);
        fit = fit ? std::min(*fit, f) : f;
        whole = whole ? std::min(*whole, w) : w;
        fine = fine ? std::min(*fine, h) : h;
    };
    axis(view_width, extent_width);
    axis(view_height, extent_height);
    if (!fit) return std::max(zoom, 1);
    // An extent that does not fit at 1 % is fitted as closely as the view
    // goes.
    if (*whole < 1) return int32_t(std::clamp<int64_t>(*fine, pos_zoom_fit_min, pos_zoom_min - 1));
    // Less 3 %, and at most the whole zoom at which the extent still fits:
    // at a few percent a rounding up (4.6 % to 5 %) would take more than
    // the 3 % gives and leave the extent's edges outside.
    const int64_t z = std::min(round_div(*fit * 97, 100), *whole);
    return int32_t(std::clamp<int64_t>(z, 1, std::numeric_limits<int32_t>::max() / 100) * 100);
}

void view_zoom_to_extent(StoreContext& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t view_height,
                         int32_t view_width, int32_t extent_height, int32_t extent_width) {
    ViewService* view = p.services.view;
    if (!view) return;
    const int32_t zoom =
        view_fit_zoom(view->view_get_position().zoom, view_height, view_width, extent_height, extent_width);
    if (zoom % 100 == 0) view->view_scroll_command(pos_field_zoom, scroll_set, zoom / 100);
    else view->view_scroll_command(pos_field_zoom, scroll_thumb_position, zoom);
    int32_t level = view->view_get_position().level;
    view_goto_point(p, int32_t((int64_t(left) + right) / 2), int32_t((int64_t(top) + bottom) / 2), level);
    // The view is painted once, zoomed and centred: a paint at the new zoom
    // before the centring would draw the whole level twice.
    QCoreApplication::processEvents();
}

}  // namespace vp
