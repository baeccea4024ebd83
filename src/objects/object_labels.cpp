#include "objects/object_labels.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "appearance/icon_library.h"
#include "files/file_names.h"
#include "objects/context.h"
#include "objects/palette_service.h"
#include "platform/draw_limits.h"
#include "formats/codec.h"
#include "platform/dib_files.h"
#include "store/access.h"
#include "store/notifier.h"
#include "store/params.h"
#include "util/dates.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/numbers.h"
#include "util/strings.h"

namespace vp {
namespace {

uint32_t alignment_flags(int32_t alignment) {
    return alignment == obj_align_left ? text_format::left : text_format::center;
}

// Built-in icon pictures are drawn at this many pixels a side, four times the
// 28-pixel art, so that they stay sharp when stretched.
constexpr int icon_render_side = 112;

}  // namespace

// The stand-in for "cat.bmp" has the 28-pixel size of the picture it
// replaces, since bitmap pictures are sized by their pixels.
std::optional<QImage> obj_builtin_cat_picture() { return icon_render_art(QStringLiteral(":/icons/cat.svg"), 28, Qt::transparent); }

std::optional<ColourValue> obj_palette_color(const ObjectsContext& p, int32_t index) {
    for (const auto& c : six_hats_colours)
        if (c.id == index) return c.colour;
    const std::optional<int32_t> c = p.services.palette->tbar_palette_color(index);
    if (!c) return std::nullopt;
    return ColourValue(*c);
}

int32_t icon_current(const ObjectsContext& p) { return p.objects.current_icon; }
void icon_set_current(ObjectsContext& p, int32_t icon_no) {
    if (p.objects.current_icon == icon_no) return;
    p.objects.current_icon = icon_no;
    gui_announce(p, gui_current_icon, icon_no);
}

bool obj_draw_label(DrawContext& dc, int32_t mode, const Rct& r, int32_t text_width, int32_t line_height,
                    int32_t alignment, std::string_view label) {
    if (mode != 0 && mode != 1) return false;
    const uint32_t align = alignment_flags(alignment);
    const int64_t width = int64_t(r.right) - r.left;
    if (mode == 0 || text_width < width) {
        dc.draw_text(r, label, text_format::single_line | align | text_format::vcenter | text_format::word_break |
                                   text_format::no_prefix);
        return true;
    }
    // The label is at least as wide as the rectangle: it is wrapped, starting
    // higher by half a line for every extra line it is estimated to need. A
    // rectangle of 10 units or less leaves no width to estimate with and is
    // taken to need no extra line.
    const int64_t usable = width - 10;
    const int64_t lines = usable > 0 ? text_width / usable : 0;
    const TextMetrics m = dc.text_metrics();
    const int64_t half = (int64_t(m.ascent) + m.descent + m.internal_leading + m.external_leading) / 2;
    const int64_t top = std::min<int64_t>((int64_t(r.top) + r.bottom) / 2 + line_height - 4 + lines * half, r.top);
    dc.draw_text(Rct{r.left, int32_t(top), r.right, r.bottom}, label,
                 align | text_format::word_break | text_format::no_prefix | text_format::no_clip);
    return true;
}

bool obj_draw_label_shadow(int32_t no_shadow, int32_t colour_index, DrawContext& dc, const Rct& r,
                           int32_t alignment, std::string_view label) {
    if (no_shadow == 1) return true;
    if (no_shadow != 0) return false;
    dc.set_text_colour(colour_index >= 0 && colour_index <= 3 ? colour_white : colour_black);
    const int32_t d = (r.top - r.bottom) / 15;
    return obj_draw_label(dc, 0, Rct{r.left + d, r.top - d, r.right + d, r.bottom - d}, 0, 0, alignment, label);
}

int32_t obj_scale_label_font(DrawContext& dc, int32_t size) {
    FontDesc f = dc.font();
    const int32_t old = f.height;
    f.height = int32_t(std::min<int64_t>(int64_t(old) - 4 * (int64_t(size) - 15), -38));
    dc.set_font(f);
    return old;
}

std::optional<int32_t> obj_box_depth(const ObjectsContext& p, int32_t fixed, std::string_view ext) {
    if (fixed != 0 && fixed != 1) return std::nullopt;
    if (fixed == 1) {
        const int32_t depth = draw_size(doc_get_param(p.doc, param_box_depth));
        if (depth > 0) return depth;
    }
    const int64_t n = int64_t(ext.size());
    if (n == 0) return 0;
    if (n < 400) return int32_t(n / 20);
    if (n < 1000) return int32_t((n - 400) / 60 + 20);
    return int32_t((n - 1000) / 200 + 30);
}

void obj_draw_protrude_edge(DrawContext& dc, ColourValue edge_colour, const Rct& r) {
    if (edge_colour != colour_white) return;
    dc.set_pen(Pen{PenStyle::solid, 1, colour_white});
    const Pnt pts[] = {{r.right, r.top}, {r.left, r.top}, {r.left, r.bottom}};
    dc.polyline(pts);
}

std::vector<Pnt> obj_polygon_points(int32_t n, double step, int32_t radius, int32_t x, int32_t y,
                                    std::vector<Pnt> acc) {
    std::vector<Pnt> out;
    out.reserve(size_t(std::max(n, 0)) + acc.size());
    for (int32_t i = 0; i < n; ++i) {
        const double a = i * step;
        out.push_back({round_to_int(x - radius * std::sin(a)), round_to_int(y + radius * std::cos(a))});
    }
    out.insert(out.end(), acc.begin(), acc.end());
    return out;
}

std::string obj_picture_file_name(std::string_view name) {
    const std::string lower = ascii_lower(name);
    if (lower.ends_with(".bmp") || lower.ends_with(".ico")) return std::string(name);
    return "cat.bmp";
}

std::string obj_find_picture_file(ObjectsContext& p, const std::string& file) {
    if (auto found = file_find_file(p, file)) return *found;
    if (doc_get_param(p.doc, param_search_current_path_first) == 0) {
        if (auto doc = file_current_document(p)) {
            const std::string path = doc->dir + file_file_part(file);
            if (file_exists(path)) {
                doc_set_param(p, param_search_current_path_first, 1);
                return path;
            }
        }
    }
    return file_program_read_path(p, "cat.bmp");
}

void obj_draw_dib(ObjTarget& target, const QImage& picture, const Rct& r) {
    // Screen, printer and metafile targets all take the picture through the
    // drawing context, which stretches the whole picture into the rectangle.
    target.dc.draw_image(r, picture);
}

double obj_picture_scale(const ObjTarget& target) {
    if (obj_is_view_window(target)) return 0.00055 * target.client_height;
    return 0.0068 * target.printer_dpi;
}

// Icon pictures come from the icon library, drawn larger than their 28
// pixels so that they stay sharp when stretched.
QImage obj_icon_picture(ObjectsContext& p, int32_t icon_no) { return icon_bitmap(p, icon_no, icon_render_side); }

Rct obj_icon_square(int32_t size, int32_t x, int32_t y) {
    const int32_t k = size - 5;
    const int32_t side = 2 * k + 100;
    Rct r;
    r.left = x - k - 50;
    r.top = y + k + 146;
    r.right = r.left + side;
    r.bottom = r.top - side;
    return r;
}

Rct obj_draw_icon(ObjectsContext& p, ObjTarget& target, int32_t icon_no, int32_t size, int32_t x, int32_t y,
                  int32_t colour_index, ColourValue edge_colour) {
    const QImage picture = obj_icon_picture(p, icon_no);
    const Rct r = obj_icon_square(size, x, y);
    if (!picture.isNull()) obj_draw_dib(target, picture, r);
    obj_draw_protrude_edge(target.dc, edge_colour, r);
    if (auto c = obj_palette_color(p, colour_index)) target.dc.set_text_colour(*c);
    return r;
}

namespace {

// Today's day of the month on the calendar.
void draw_calendar_day(DrawContext& dc, const Rct& r) {
    const ColourValue old = dc.text_colour();
    dc.set_text_colour(colour_black);
    const std::string day = std::to_string(util_local_minute().day);
    obj_draw_label(dc, 0, r, 0, 0, obj_align_centre, day);
    dc.set_text_colour(old);
}

// The clock's hands at the time of day, moved by the hours its text gives.
void draw_clock_hands(DrawContext& dc, const Rct& r, std::string_view ext) {
    const int32_t w = r.right - r.left;
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    dc.set_pen(Pen{PenStyle::solid, 1, colour_black});
    int64_t offset = 0;
    if (auto v = util_text_to_real(ext); v && std::isfinite(*v) && std::fabs(*v) < 1e6) offset = round_to_int(60 * *v);
    const UtilLocalMinute now = util_local_minute();
    int64_t t = (60 * int64_t(now.hour) + now.minute + offset + 1440) % 1440;
    if (t < 0) t += 1440;  // offsets of more than a day back still give a time of day
    const int64_t h = t / 60, m = t % 60;
    const auto hand = [&](int32_t len, double angle) {
        dc.line(cx, cy, cx + round_to_int(len * std::sin(angle)), cy + round_to_int(len * std::cos(angle)));
    };
    hand(w / 3, double(m) * 0.1047197);
    hand(w / 4, (double(h) + double(m) * 0.0166667) * 0.5235987);
}

// The scale's mark at the object's value, 0 at its left end, 1 at its right.
void draw_scale_mark(ObjectsContext& p, DrawContext& dc, const Rct& r, uint16_t id) {
    const auto v = doc_get_object_formula(p, id);
    if (!v || !std::isfinite(*v)) return;
    const int32_t w = r.right - r.left;
    dc.set_pen(Pen{PenStyle::solid, 1, rgb_value(255, 0, 0)});
    const int32_t q = w / 9;
    const double xn = q + r.left + (w - 2.0 * q) * *v;
    if (std::fabs(xn) > 2.0e9) return;  // a value far outside the scale has no place on the target
    const int32_t x = round_to_int(xn);
    dc.line(x, r.top - 2 * q, x, r.bottom + 2 * q);
}

// The traffic light's lamp: red at 0, green at 1, yellow otherwise.
void draw_traffic_lamp(ObjectsContext& p, DrawContext& dc, const Rct& r, uint16_t id) {
    const auto v = doc_get_object_formula(p, id);
    if (!v) return;
    const int32_t w = r.right - r.left;
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    ColourValue lamp = rgb_value(255, 255, 0);
    int32_t k = 0;
    if (*v == 0.0) {
        lamp = rgb_value(255, 0, 0);
        k = 1;
    } else if (*v == 1.0) {
        lamp = rgb_value(0, 255, 0);
        k = -1;
    }
    const int32_t rad = (w + 1) / 8;
    dc.set_pen(Pen{PenStyle::solid, 1, colour_white});
    dc.set_brush(Brush::solid(lamp));
    dc.ellipse(Rct{cx - rad, cy - rad + 2 * rad * k, cx + rad, cy + rad + 2 * rad * k});
}

}  // namespace

void obj_draw_icon_overlay(ObjectsContext& p, int32_t icon_no, ObjTarget& target, const Rct& r, std::string_view ext,
                           uint16_t id) {
    DrawContext& dc = target.dc;
    switch (icon_no) {
    case icon_calendar: draw_calendar_day(dc, r); return;
    case icon_clock: draw_clock_hands(dc, r, ext); return;
    case icon_scale: draw_scale_mark(p, dc, r, id); return;
    case icon_traffic_light: draw_traffic_lamp(p, dc, r, id); return;
    default: return;
    }
}

}  // namespace vp
