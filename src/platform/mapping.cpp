#include "platform/mapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/fact_table.h"
#include "formats/facts.h"

namespace vp {

namespace {

using rounding_detail::clamp32;
using rounding_detail::round_div_wide;
using rounding_detail::Wide;

// d * ext_to / ext_from rounded as round_div_wide rounds it, for |d| < 2^31:
// the product then fits in 64 bits, and a paint converts every corner of
// every item it draws, where a 128-bit division costs several times a
// 64-bit one. Equal extents (a scale of one) need no division at all.
int64_t scaled(int64_t d, int32_t ext_from, int32_t ext_to) {
    if (ext_from == ext_to) return d;
    constexpr int64_t narrow = int64_t(1) << 31;
    if (d <= -narrow || d >= narrow) return int64_t(std::clamp<Wide>(round_div_wide(Wide(d) * ext_to, ext_from), -(Wide(1) << 62), Wide(1) << 62));
    int64_t num = d * ext_to, den = ext_from;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// A value of `scaled` (within 2^62) plus at most a 32-bit origin, clamped to
// the 32-bit range.
int32_t to32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// origin_to + (v - origin_from) * ext_to / ext_from, rounded; origin_to when
// ext_from is 0.
int32_t convert(int32_t v, int32_t origin_from, int32_t ext_from, int32_t origin_to, int32_t ext_to) {
    if (ext_from == 0) return origin_to;
    return to32(scaled(int64_t(v) - origin_from, ext_from, ext_to) + origin_to);
}

int32_t scale(int32_t v, int32_t ext_from, int32_t ext_to) {
    if (ext_from == 0) return 0;
    return to32(scaled(v, ext_from, ext_to));
}

int32_t div_trunc(int64_t a, int64_t b) { return b == 0 ? 0 : clamp32(Wide(a / b)); }

}  // namespace

// ---- Mapping

int32_t Mapping::x_to_device(int32_t x) const {
    return convert(x, window_org.x, window_ext.x, viewport_org.x, viewport_ext.x);
}
int32_t Mapping::y_to_device(int32_t y) const {
    return convert(y, window_org.y, window_ext.y, viewport_org.y, viewport_ext.y);
}
int32_t Mapping::x_to_logical(int32_t x) const {
    return convert(x, viewport_org.x, viewport_ext.x, window_org.x, window_ext.x);
}
int32_t Mapping::y_to_logical(int32_t y) const {
    return convert(y, viewport_org.y, viewport_ext.y, window_org.y, window_ext.y);
}

Rct Mapping::to_device(const Rct& r) const {
    return {x_to_device(r.left), y_to_device(r.top), x_to_device(r.right), y_to_device(r.bottom)};
}
Rct Mapping::to_logical(const Rct& r) const {
    return {x_to_logical(r.left), y_to_logical(r.top), x_to_logical(r.right), y_to_logical(r.bottom)};
}

Pnt Mapping::size_to_device(Pnt s) const {
    return {scale(s.x, window_ext.x, viewport_ext.x), scale(s.y, window_ext.y, viewport_ext.y)};
}
Pnt Mapping::size_to_logical(Pnt s) const {
    return {scale(s.x, viewport_ext.x, window_ext.x), scale(s.y, viewport_ext.y, window_ext.y)};
}

double Mapping::x_scale() const { return window_ext.x == 0 ? 0.0 : double(viewport_ext.x) / window_ext.x; }
double Mapping::y_scale() const { return window_ext.y == 0 ? 0.0 : double(viewport_ext.y) / window_ext.y; }

QTransform Mapping::transform() const {
    double sx = x_scale();
    double sy = y_scale();
    return QTransform(sx, 0.0, 0.0, sy, viewport_org.x - window_org.x * sx, viewport_org.y - window_org.y * sy);
}

QRect device_rect(const Rct& d) {
    // Corners far beyond every device are brought within device_rect_reach,
    // so that the last pixel before a corner, the rectangle's size and the
    // pixel steps its users take from its edges all stay within int: a
    // rectangle wholly beyond the device stays empty there and one across
    // it still covers it.
    const auto near = [](int32_t v) { return std::clamp(v, -device_rect_reach, device_rect_reach); };
    const int l = near(std::min(d.left, d.right)), r = near(std::max(d.left, d.right));
    const int t = near(std::min(d.top, d.bottom)), b = near(std::max(d.top, d.bottom));
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// ---- the view window's mapping

LevelShift level_shift(int32_t reduce_step, int32_t offset_x, int32_t offset_y, int32_t depth) {
    if (depth <= 0) return {};
    double f = std::sqrt(double(depth));
    return {round_to_int(5.0 * (double(reduce_step) + 5.0) * f), round_to_int(offset_x * f), round_to_int(offset_y * f)};
}

Mapping screen_mapping(const ScreenMappingInput& in) {
    // In hundredths of a percent.
    const int32_t zp = in.zoom;
    // No level is drawn smaller than 5 %, or than the view's own zoom when
    // that is smaller: a view zoomed out below 5 % (zoom to fit, a search
    // that brings a far object into view) shows its level at that zoom, so
    // that what the fit measured and what the search went to is on screen.
    const int64_t floor = std::min<int64_t>(100 * screen_min_level_percent, std::max(zp, 1));
    const int64_t z = std::max<int64_t>(floor, int64_t(zp) - 100 * (int64_t(in.reduction) + (in.slideshow ? 15 : 0)));
    const int32_t s = mul_div_round(100 * 400 * 400, 1, z);
    const int32_t zx = mul_div_round(in.offset_x, zp, 100 * 100);
    const int32_t zy = mul_div_round(in.offset_y, zp, 100 * 100);
    const double k = (100 - std::min(in.reduction, 100)) * 0.01;
    const double q = in.screen_width / 640.0;
    const int32_t hc = in.client_height;

    Mapping m;
    m.window_org = {0, 0};
    m.window_ext = {s, s};
    m.viewport_org = {round_to_int(in.client_width / 2 - (in.scroll_x * k - zx) * q),
                      round_to_int(hc / 2 - (zy + in.scroll_y * k) * q)};
    m.viewport_ext = {hc, -hc};
    return m;
}

// ---- a printer page's mapping

std::optional<Mapping> printer_mapping(const PrinterMappingInput& in) {
    if (in.page_width <= 0 || in.page_height <= 0) return std::nullopt;
    const Rct& a = in.print_area;
    const int32_t pw = div_trunc(int64_t(a.right) - a.left, std::max(1, in.columns));
    const int32_t ph = div_trunc(int64_t(a.top) - a.bottom, std::max(1, in.rows));
    // A lower level reduced by 100 points or more would have no size at all
    // (and a zero divisor): it is printed at the smallest level size instead.
    const int64_t level_percent = std::max<int64_t>(printer_min_level_percent, 100 - int64_t(in.reduction));
    const int64_t sc = level_percent * std::max(1, in.scale);

    Mapping m;
    m.window_org = {div_trunc(int64_t(a.left) + a.right, 2), div_trunc(int64_t(a.top) + a.bottom, 2)};
    m.window_ext = {mul_div_round(ph, 100, sc), mul_div_round(pw, 100, sc)};
    if (m.window_ext.x == 0 || m.window_ext.y == 0) return std::nullopt;
    const int32_t zx = mul_div_round(in.offset_x, in.zoom, 100 * 100);
    const int32_t zy = mul_div_round(in.offset_y, in.zoom, 100 * 100);
    m.viewport_org = {round_to_int(21.0 * zx + in.page_width * in.page_x),
                      round_to_int(in.page_height * in.page_y - 21.0 * zy)};
    m.viewport_ext = {in.page_height, -in.page_width};
    return m;
}

// ---- the print-area frame shown on the view

std::optional<Rct> page_frame(int32_t page_width, int32_t page_height) {
    if (page_width <= 0 || page_height <= 0) return std::nullopt;
    const double s = (double(reference_page_width) / page_width) * (double(reference_page_height) / page_height);
    const double k = std::sqrt(s) * reference_page_scale;
    const double wx = page_width * k;
    const double wy = page_height * k;
    return Rct{round_to_int(-wx), round_to_int(wy), round_to_int(wx), round_to_int(-wy)};
}

PageParts page_parts(int32_t position, const Rct& f) {
    switch (position) {
        case 1: {
            int32_t h = div_trunc(int64_t(f.right) - f.left, 2);
            return {{f.left - h, f.top, f.right + h, f.bottom}, 2, 1};
        }
        case 2: {
            int32_t h = div_trunc(int64_t(f.top) - f.bottom, 2);
            return {{f.left, f.top + h, f.right, f.bottom - h}, 1, 2};
        }
        default:
            return {f, 1, 1};
    }
}

Mapping page_frame_mapping(const Mapping& view, int32_t client_right, int32_t client_bottom) {
    Mapping m = view;
    m.window_ext = {page_frame_extent, page_frame_extent};
    m.viewport_org = {client_right / 2, client_bottom / 2};
    return m;
}

Rct page_area_in_view(const Mapping& view, int32_t client_right, int32_t client_bottom, const Rct& frame) {
    return view.to_logical(page_frame_mapping(view, client_right, client_bottom).to_device(frame));
}

}  // namespace vp
