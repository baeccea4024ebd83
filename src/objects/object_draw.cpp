#include "objects/object_draw.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "files/file_names.h"
#include "objects/context.h"
#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "objects/object_tables.h"
#include "platform/draw_limits.h"
#include "formats/codec.h"
#include "platform/dib_files.h"
#include "platform/wmf.h"
#include "store/params.h"
#include "util/errors.h"
#include "util/strings.h"

namespace vp {
namespace {

// Room around an object's box for its resize handles and protruding edge.
constexpr int64_t reach_margin = 30;
constexpr int64_t reach_limit = int64_t(1) << 30;

Rct clamped_box(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const auto c = [](int64_t v) { return int32_t(std::clamp(v, -reach_limit, reach_limit)); };
    return Rct{c(left), c(top), c(right), c(bottom)};
}

// What a label drawn into r can reach, in one line centred on r or wrapped
// from r's top downward (obj_draw_label's modes, and a column of text drawn
// from r's top): a line as wide as the whole label to either side, and as
// many lines below as words can break it into, each as high as two line
// heights, with the handles' margin around.
// The width a label's lines are counted against by label_reach.
int64_t label_column(const Rct& r) { return std::max<int64_t>(std::llabs(int64_t(r.right) - r.left) - 10, 10); }

Rct label_reach(const Rct& r, int64_t text_width, int64_t text_height, int64_t line_height) {
    const int64_t tw = std::max<int64_t>(text_width, 0);
    const int64_t lh = std::max<int64_t>({std::llabs(line_height), text_height, 1});
    const int64_t left = std::min(r.left, r.right), right = std::max(r.left, r.right);
    const int64_t top = std::max(r.top, r.bottom), bottom = std::min(r.top, r.bottom);
    const int64_t lines = 2 * tw / label_column(r) + 2;
    return clamped_box(left - tw - reach_margin, top + 2 * lh + reach_margin, right + tw + reach_margin,
                       bottom - 2 * lh * lines - reach_margin);
}

Rct grown(const Rct& r, int64_t by) {
    return clamped_box(int64_t(std::min(r.left, r.right)) - by, int64_t(std::max(r.top, r.bottom)) + by,
                       int64_t(std::max(r.left, r.right)) + by, int64_t(std::min(r.top, r.bottom)) - by);
}

struct Ctx {
    ObjectsContext& p;
    ObjTarget& t;
    const ObjDrawRequest& rq;
    DrawContext& dc;
    int32_t k;   // size - 5
    int32_t hh;  // half height of text shapes
    int32_t xt;  // left of the label
    // The box the drawing reached, for the kinds whose extent is known only
    // once they are drawn (icons, symbols, pictures); nothing when unbounded.
    std::optional<Rct> reach = std::nullopt;
    // The rectangle recorded for the object.
    std::optional<Rct> recorded = std::nullopt;

    ColourValue colour() const { return obj_palette_color(p, rq.colour_index).value_or(colour_black); }
    void black_pen() { dc.set_pen(Pen{PenStyle::solid, 1, colour_black}); }
    void colour_pen(int32_t width) { dc.set_pen(Pen{PenStyle::solid, width, colour()}); }
    void record(const Rct& r, int32_t side, int32_t top_bottom) {
        obj_record_rect(p, t, rq.id, rq.marked, rq.level, r, side, top_bottom);
        recorded = r;
    }
    // An object whose rectangle is smaller than the target's smallest dot
    // (a view zoomed far out: one pixel; a page printed at a small scale: a
    // dot its reader sees) has left no visible mark of its figure: it shows
    // as a dot of its colour, or a line of dots, centred where it lies.
    void dot_if_smaller_than_a_dot() {
        if (!recorded || dc.drawing_suppressed()) return;
        const QRect d = device_rect(dc.mapping().to_device(*recorded));
        const int least = dc.smallest_dot();
        if (d.width() >= least && d.height() >= least) return;
        const QSize size(std::max(d.width(), least), std::max(d.height(), least));
        const QRect dot(d.left() + (d.width() - size.width()) / 2, d.top() + (d.height() - size.height()) / 2,
                        size.width(), size.height());
        const Pnt from = dc.mapping().to_logical(Pnt{dot.left(), dot.top()});
        const Pnt to = dc.mapping().to_logical(Pnt{dot.left() + dot.width(), dot.top() + dot.height()});
        dc.fill_rect(Rct{from.x, from.y, to.x, to.y}, Brush::solid_mark(colour()));
    }
    void label(int32_t mode, const Rct& r) {
        if (!rq.show_label || dc.drawing_suppressed()) return;
        obj_draw_label(dc, mode, r, rq.text_width, rq.line_height, rq.alignment, rq.label);
    }
    void highlight(const Rct& r) {
        if (rq.show_details) obj_draw_protrude_edge(dc, rq.edge_colour, r);
    }
    // A parameter the drawing uses as a size (or a flag).
    int32_t param(int32_t key) const { return draw_size(doc_get_param(p.doc, key)); }
};

void draw_anchor(Ctx& c) {
    const auto& rq = c.rq;
    c.record(Rct{rq.x - 15, rq.y + 15, rq.x + 15, rq.y - 15}, 0, 0);
    c.label(1, Rct{rq.x - 15, rq.y - 15, rq.x + 15, rq.y - 15 - 2 * rq.line_height});
}

void draw_box(Ctx& c) {
    const auto& rq = c.rq;
    const int32_t l = c.xt - 15, r = l + rq.text_width + 30, t = rq.y + c.hh, b = rq.y - c.hh;
    const int32_t d = obj_box_depth(c.p, rq.fixed_width ? 1 : 0, rq.ext).value_or(0);
    c.colour_pen(1);
    if (rq.show_details) {
        const Pnt back[] = {{l, t}, {l + d, t + d}, {r + d, t + d}, {r + d, b + d}, {r, b}};
        c.dc.polyline(back);
        c.dc.line(r + d, t + d, r, t);
    }
    const Rct face{l, t, r, b};
    c.dc.rectangle(face);
    c.highlight(face);
    c.record(face, 0, 1);
    c.label(0, face);
}

void draw_outlined_rect(Ctx& c, const Rct& r, int32_t side, int32_t top_bottom, int32_t label_mode) {
    c.black_pen();
    c.dc.rectangle(r);
    c.highlight(r);
    c.record(r, side, top_bottom);
    c.label(label_mode, r);
}

void draw_ellipse(Ctx& c, int32_t half_w, int32_t half_h, int32_t side) {
    const auto& rq = c.rq;
    const Rct r{rq.x - half_w, rq.y + half_h, rq.x + half_w, rq.y - half_h};
    c.black_pen();
    c.dc.ellipse(r);
    c.dc.set_pen(Pen{PenStyle::solid, 1, rq.edge_colour});
    c.dc.arc(r, Pnt{r.right, r.top}, Pnt{r.left, (r.top + r.bottom) / 2});
    c.record(r, side, 1);
    c.label(1, r);
}

void draw_diamond(Ctx& c) {
    const auto& rq = c.rq;
    const int32_t a = 5 * rq.size + 125, b = a / 2;
    c.black_pen();
    const Pnt pts[] = {{rq.x, rq.y + b}, {rq.x + a, rq.y}, {rq.x, rq.y - b}, {rq.x - a, rq.y}};
    c.dc.polygon(pts);
    c.dc.set_pen(Pen{PenStyle::solid, 1, rq.edge_colour});
    c.dc.line(rq.x, rq.y + b, rq.x - a, rq.y);
    const Rct r{rq.x - a, rq.y + b, rq.x + a, rq.y - b};
    c.record(r, 0, 0);
    c.label(1, r);
}

void draw_polygon(Ctx& c) {
    const auto& rq = c.rq;
    const int32_t n = rq.shape - 180;
    const int32_t radius = 5 * rq.size + 45;
    const auto pts = obj_polygon_points(n, 6.28319 / n, radius, rq.x, rq.y);
    c.black_pen();
    c.dc.polygon(pts);
    c.dc.set_pen(Pen{PenStyle::solid, 1, rq.edge_colour});
    c.dc.line(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    const Rct r{rq.x - radius, rq.y + radius, rq.x + radius, rq.y - radius};
    c.record(r, 1, 1);
    c.label(1, r);
}

void draw_line_shape(Ctx& c, bool both_lines) {
    const auto& rq = c.rq;
    c.dc.set_text_colour(c.colour());
    const Pen remembered = c.dc.pen();
    c.colour_pen(both_lines ? 12 : 10);
    const Rct r{c.xt - 10, rq.y + c.hh, c.xt + rq.text_width + 10, rq.y - c.hh};
    c.label(0, r);
    if (both_lines) c.dc.line(r.left, r.top, r.right, r.top);
    c.dc.line(r.left, r.bottom, r.right, r.bottom);
    c.record(r, 0, both_lines ? 0 : 1);
    c.dc.set_pen(remembered);
}

// The width of the label in the enlarged font and its line height.
struct Enlarged {
    int32_t old_height;
    int32_t width;
    int32_t line_height;
};

Enlarged enlarge(Ctx& c) {
    Enlarged e{};
    e.old_height = obj_scale_label_font(c.dc, c.rq.size);
    e.width = c.dc.text_extent(c.rq.label).x;
    e.line_height = c.rq.text_width == 0 ? -1
                                         : round_to_int(double(c.rq.line_height) * e.width / c.rq.text_width);
    return e;
}

void restore_font(Ctx& c, int32_t old_height) {
    FontDesc f = c.dc.font();
    f.height = old_height;
    c.dc.set_font(f);
}

void draw_symbol(Ctx& c) {
    const auto& rq = c.rq;
    const Enlarged e = enlarge(c);
    const int32_t l = rq.x - (e.width + 20) / 2, r = l + e.width + 20;
    const int32_t t = rq.y + e.line_height, b = t - 2 * e.line_height - 10;
    const Rct rect{l, t, r, b};
    c.record(rect, 0, 1);
    obj_draw_label_shadow(c.param(param_no_symbol_shadow) == 1 ? 1 : 0, rq.colour_index, c.dc, rect, rq.alignment,
                          rq.label);
    c.dc.set_text_colour(c.colour());
    obj_draw_label(c.dc, 0, rect, 0, 0, rq.alignment, rq.label);
    restore_font(c, e.old_height);
    // One line centred on the box, its shadow a fifteenth of the box lower.
    c.reach = label_reach(rect, e.width, std::llabs(int64_t(rect.top) - rect.bottom), e.line_height);
}

void draw_fixed_symbol(Ctx& c, int32_t width_param) {
    const auto& rq = c.rq;
    c.dc.set_text_colour(c.colour());
    const Enlarged e = enlarge(c);
    const int32_t w = 5 * width_param;
    const int32_t l = rq.x - w / 2, r = l + w, t = rq.y + c.hh, b = rq.y - c.hh;
    const int32_t q = round_to_int(double(e.width) * (rq.size / 25 + 11) / w) / 10;
    const Rct recorded{l, t, r, int32_t(int64_t(b) - 2 * int64_t(e.line_height) * q)};
    c.record(recorded, 0, 1);
    obj_draw_label(c.dc, 1, Rct{l, t, r, b}, e.width, e.line_height, rq.alignment, rq.label);
    restore_font(c, e.old_height);
    c.reach = union_box(grown(recorded, reach_margin), label_reach(Rct{l, t, r, b}, e.width, 0, e.line_height));
}

// What an icon's drawing can reach: its square, its label below it or in a
// column to its right (icon_width > 0 for fixed-width icons), its handles;
// the scale's mark stands wherever its value puts it.
// With `column`, the width the label's lines are counted against.
std::optional<Rct> icon_reach(const ObjDrawRequest& rq, int32_t icon_width, int64_t* column = nullptr) {
    if (rq.shape == icon_scale) return std::nullopt;
    const Rct sq = obj_icon_square(rq.size, rq.x, rq.y);
    if (rq.fixed_width && icon_width > 0) {
        const Rct column_rect{sq.right + 50, sq.top - 10, sq.right + 50 + 5 * icon_width, sq.bottom};
        if (column) *column = label_column(column_rect);
        return union_box(grown(union_box(sq, column_rect), reach_margin),
                         label_reach(column_rect, rq.text_width, rq.text_height, rq.line_height));
    }
    const Rct label{sq.left - 25, sq.bottom, sq.right + 25, sq.bottom - 65};
    const Rct recorded{sq.left - 25, sq.top + 15, sq.right + 25, sq.bottom - 65};
    if (column) *column = label_column(label);
    return union_box(grown(recorded, reach_margin), label_reach(label, rq.text_width, rq.text_height, rq.line_height));
}

void draw_icon(Ctx& c) {
    const auto& rq = c.rq;
    const Rct sq = obj_draw_icon(c.p, c.t, rq.shape, rq.size, rq.x, rq.y, rq.colour_index, rq.edge_colour);
    obj_draw_icon_overlay(c.p, rq.shape, c.t, sq, rq.ext, rq.id);
    const Rct label{sq.left - 25, sq.bottom, sq.right + 25, sq.bottom - 65};
    c.label(1, label);
    const Rct recorded{sq.left - 25, sq.top + 15, sq.right + 25, sq.bottom - 65};
    c.record(recorded, 1, 1);
    c.reach = icon_reach(rq, 0);
}

void draw_fixed_icon(Ctx& c, int32_t width_param) {
    const auto& rq = c.rq;
    const Rct sq = obj_draw_icon(c.p, c.t, rq.shape, rq.size, rq.x, rq.y, rq.colour_index, rq.edge_colour);
    obj_draw_icon_overlay(c.p, rq.shape, c.t, sq, rq.ext, rq.id);
    const int32_t column_right = sq.right + 50 + 5 * width_param;
    const Rct column{sq.right + 50, sq.top - 10, column_right, sq.bottom};
    c.dc.draw_text(column, rq.label,
                   text_format::left | text_format::word_break | text_format::no_prefix | text_format::no_clip);
    const Rct recorded{sq.left, sq.top - 10, column_right, sq.bottom};
    c.record(recorded, 1, 1);
    c.reach = icon_reach(rq, width_param);
}

// Reports a picture that cannot be shown, once per file name in a run.
void report_picture(Ctx& c) {
    const std::string name = path_from_stored(c.rq.ext);
    if (c.p.objects.reported_pictures.insert(name).second) dlgs_error_utf8("Cannot display %s", name, 0);
}

bool draw_metafile(Ctx& c) {
    const auto& rq = c.rq;
    // The extensions are compared without regard to case; the file is
    // looked for under its name as written.
    if (!file_has_ending(rq.ext, ".wmf")) return false;
    // The object's text names the file as the document stores it.
    const std::string path = obj_find_picture_file(c.p, path_from_stored(rq.ext));
    if (file_has_ending(path, ".bmp")) return false;
    const std::shared_ptr<const WmfPicture> wmf = c.p.objects.pictures.metafile(path);
    if (!wmf) return false;
    const Rct frame = wmf->frame();
    const double w = double(frame.right) - frame.left, h = double(frame.bottom) - frame.top;
    if (w <= 0) return false;
    const double aspect = h / w;
    const Pnt d = c.dc.mapping().to_device(Pnt{rq.x, rq.y});
    const double f = obj_picture_scale(c.t);
    const double s = c.t.zoom_percent * (rq.size * f);
    const double v = s * aspect;
    const double left = d.x - 0.5 * s, top = d.y - 0.5 * v;
    if (!std::isfinite(left + top + s + v) || std::fabs(left) + std::fabs(s) > 1e9 || std::fabs(top) + std::fabs(v) > 1e9)
        return false;
    const Rct dev{round_to_int(left), round_to_int(top), round_to_int(left + s), round_to_int(top + v)};
    if (dev.right > dev.left && dev.bottom > dev.top) {
        c.dc.reach_device(QRectF(QPointF(dev.left, dev.top), QPointF(dev.right, dev.bottom)));
        QPainter& painter = c.dc.painter();
        painter.save();
        wmf->play(painter, QRect(QPoint(dev.left, dev.top), QPoint(dev.right - 1, dev.bottom - 1)));
        painter.restore();
    }
    const Pnt lt = c.dc.mapping().to_logical(Pnt{dev.left, dev.top});
    const Pnt rb = c.dc.mapping().to_logical(Pnt{dev.right, dev.bottom});
    const Rct r{lt.x, lt.y, rb.x, rb.y};
    c.record(r, 1, 1);
    c.dc.set_text_colour(c.colour());
    const Rct label{r.left, r.bottom, r.right, r.bottom - 2 * rq.line_height};
    c.label(1, label);
    c.reach = union_box(grown(r, reach_margin), label_reach(label, rq.text_width, rq.text_height, rq.line_height));
    return true;
}

// The picture of a bitmap or icon file; the built-in picture stands in for
// "cat.bmp" when neither the program directory nor the shipped files have one.
std::optional<QImage> read_picture(Ctx& c, const std::string& path) {
    if (auto image = c.p.objects.pictures.image(path)) return image;
    if (path == file_program_read_path(c.p, "cat.bmp") && !QFile::exists(path_to_qstring(path))) {
        // Rendered from its art once, kept beside the built-in icons.
        constexpr int32_t builtin_cat_key = -1;
        auto found = c.p.objects.builtin_icons.find(builtin_cat_key);
        if (found == c.p.objects.builtin_icons.end())
            found = c.p.objects.builtin_icons.emplace(builtin_cat_key, obj_builtin_cat_picture().value_or(QImage())).first;
        if (!found->second.isNull()) return found->second;
    }
    return std::nullopt;
}

bool draw_bitmap(Ctx& c) {
    const auto& rq = c.rq;
    const std::string name = obj_picture_file_name(path_from_stored(rq.ext));
    c.dc.set_text_colour(c.colour());
    const std::string path = obj_find_picture_file(c.p, name);
    const auto image = read_picture(c, path);
    if (!image || image->width() <= 0) return false;
    const int64_t m = c.k / 5 + 2;
    const int64_t w64 = image->width() * m, h64 = image->height() * m;
    // A picture that would reach beyond the coordinate range cannot be shown.
    if (std::llabs(w64) > 100'000'000 || std::llabs(h64) > 100'000'000) return false;
    const int32_t w = int32_t(w64), h = int32_t(h64);
    const int32_t l = rq.x - w / 2, r = l + w, t = rq.y + h / 2, b = t - h;
    obj_draw_dib(c.t, *image, Rct{l, t, r, b});
    c.record(Rct{l, t, r, b}, 1, 1);
    const Rct label{l, b, r, b - 2 * rq.line_height};
    c.label(1, label);
    c.reach = union_box(grown(Rct{l, t, r, b}, reach_margin),
                        label_reach(label, rq.text_width, rq.text_height, rq.line_height));
    return true;
}

}  // namespace

int32_t obj_line_height(int32_t font_size_param) { return round_to_int(2.85 * (10.0 + font_size_param)); }

namespace {

// A rectangle that holds everything the drawing of the object can touch, for
// the shapes drawn around the object's place from its size and label, icons
// included; nothing for the shapes whose extent is known only once drawn
// (pictures, symbols, fixed-width bars), which give it when drawn. Wrapped labels may reach
// beyond their rectangle by a word's width to the sides and by their lines
// downward, so the bound allows for both: a line broken before a word that
// does not fit holds more than half the width, so a label needs at most two
// lines for every width of its text, and one more. With `column`, the width
// its label's lines are counted against (0: the label does not wrap).
std::optional<Rct> drawing_reach(ObjectsContext& p, const ObjDrawRequest& rq, int64_t* column = nullptr) {
    const int64_t size = std::llabs(int64_t(rq.size));
    const int64_t k = int64_t(rq.size) - 5;
    const int64_t hh = std::llabs((3 * k) / 2 + rq.line_height);
    const int64_t tw = std::max<int64_t>(rq.text_width, 0);
    int64_t half_w = 0, half_h = 0;
    bool wrapped = true;  // the label is drawn in mode 1
    switch (rq.size == 0 ? 0 : rq.shape) {
        case 0:
            // The handles of a marked anchor stand around its mark.
            half_w = 15 + reach_margin, half_h = 15 + reach_margin + 2 * int64_t(std::abs(rq.line_height));
            break;
        case obj_shape_box: {
            const int64_t depth = obj_box_depth(p, rq.fixed_width ? 1 : 0, rq.ext).value_or(0);
            half_w = tw / 2 + 45 + std::llabs(depth), half_h = hh + std::llabs(depth) + 20, wrapped = false;
            break;
        }
        case obj_shape_bar:
            if (rq.fixed_width) return std::nullopt;
            [[fallthrough]];
        case obj_shape_line1:
        case obj_shape_line2: half_w = tw / 2 + 40, half_h = hh + 40, wrapped = false; break;
        case obj_shape_ellipse: half_w = 5 * size + 130, half_h = half_w; break;
        case obj_shape_circle:
        case obj_shape_square: half_w = 5 * size + 80, half_h = half_w; break;
        case obj_shape_diamond: half_w = 5 * size + 150, half_h = half_w; break;
        default:
            if (rq.shape >= obj_shape_polygon3 && rq.shape <= obj_shape_polygon8) {
                half_w = 5 * size + 80, half_h = half_w;
                break;
            }
            if (rq.shape >= obj_icon_first)
                return icon_reach(rq, draw_size(doc_get_param(p.doc, param_icon_width)), column);
            return std::nullopt;
    }
    if (column) *column = 0;
    if (wrapped) {
        const int64_t wraps_at = std::max<int64_t>(2 * half_w - 60, 10);
        if (column) *column = wraps_at;
        const int64_t lines = 2 * tw / wraps_at + 2;
        half_w += tw / 2;
        half_h += lines * std::max<int64_t>(rq.text_height, std::llabs(rq.line_height)) + 2 * std::llabs(rq.line_height);
    }
    const int64_t limit = int64_t(1) << 30;
    if (half_w > limit || half_h > limit) return std::nullopt;
    const int64_t x = rq.x, y = rq.y;
    return Rct{int32_t(std::clamp(x - half_w, -limit, limit)), int32_t(std::clamp(y + half_h, -limit, limit)),
               int32_t(std::clamp(x + half_w, -limit, limit)), int32_t(std::clamp(y - half_h, -limit, limit))};
}

std::optional<Rct> draw_shape(ObjectsContext& p, ObjTarget& target, const ObjDrawRequest& rq);

}  // namespace

std::optional<ObjBareReach> obj_bare_reach(ObjectsContext& p, const ObjDrawRequest& rq) {
    ObjDrawRequest bare = rq;
    bare.text_width = bare.text_height = 0;
    int64_t column = 0;
    const std::optional<Rct> r = drawing_reach(p, bare, &column);
    if (!r) return std::nullopt;
    const auto far = [](int64_t a, int64_t b) { return int32_t(std::min<int64_t>(std::llabs(a - b), INT32_MAX)); };
    return ObjBareReach{std::max(far(r->left, rq.x), far(r->right, rq.x)),
                        std::max(far(r->top, rq.y), far(r->bottom, rq.y)), int32_t(std::min<int64_t>(column, INT32_MAX))};
}

std::optional<Rct> obj_draw(ObjectsContext& p, ObjTarget& target, const ObjDrawRequest& rq) {
    DrawContext& dc = target.dc;
    const std::optional<Rct> reach = drawing_reach(p, rq);
    if (dc.visible_area() && !dc.drawing_suppressed() && reach && !dc.rect_visible(*reach)) {
        // Drawing resumes whatever way the layout ends.
        struct Suppressed {
            DrawContext& dc;
            explicit Suppressed(DrawContext& d) : dc(d) { dc.set_drawing_suppressed(true); }
            ~Suppressed() { dc.set_drawing_suppressed(false); }
        } suppressed(dc);
        draw_shape(p, target, rq);
        return reach;
    }
    const std::optional<Rct> drawn = draw_shape(p, target, rq);
    // The kinds whose extent the request does not tell give it once drawn.
    return reach ? reach : drawn;
}

namespace {

// A bar as wide as its label, or as wide as the document's bar width when
// it has a fixed width.
void draw_bar(Ctx& c) {
    const ObjDrawRequest& rq = c.rq;
    const int32_t bar_width = c.param(param_bar_width);
    if (!rq.fixed_width || bar_width <= 0)
        return draw_outlined_rect(c, Rct{c.xt - 15, rq.y + c.hh, c.xt + rq.text_width + 15, rq.y - c.hh}, 0, 1, 0);
    const int32_t w = 5 * bar_width;
    const int32_t l = rq.x - w / 2;
    const Rct r{l, rq.y + c.hh, l + w, rq.y - c.hh};
    c.black_pen();
    c.dc.rectangle(r);
    c.highlight(r);
    c.record(r, 1, 1);
    if (rq.show_label) obj_draw_label(c.dc, 1, r, w, rq.line_height, rq.alignment, rq.label);
    c.reach = union_box(grown(r, reach_margin), label_reach(r, rq.text_width, rq.text_height, rq.line_height));
}

// A picture from its metafile or bitmap; one that cannot be read is
// reported and drawn as the icon of a picture in error.
void draw_picture(Ctx& c) {
    if (draw_metafile(c)) return;
    if (draw_bitmap(c)) return;
    report_picture(c);
    ObjDrawRequest again = c.rq;
    again.shape = icon_picture_error;
    c.reach = draw_shape(c.p, c.t, again);
}

void draw_kind(Ctx& c) {
    const ObjDrawRequest& rq = c.rq;
    const int32_t code = rq.shape;

    if (rq.size == 0) return draw_anchor(c);
    if (code == obj_shape_box) return draw_box(c);
    if (code >= obj_icon_first) {
        const int32_t icon_width = c.param(param_icon_width);
        if (rq.fixed_width && icon_width > 0) return draw_fixed_icon(c, icon_width);
        return draw_icon(c);
    }
    switch (code) {
        case obj_shape_ellipse: {
            const int32_t a = 5 * rq.size + 105;
            return draw_ellipse(c, a, a / 2, 0);
        }
        case obj_shape_bar: return draw_bar(c);
        case obj_shape_circle: {
            const int32_t r = 5 * rq.size + 55;
            return draw_ellipse(c, r, r, 1);
        }
        case obj_shape_picture: return draw_picture(c);
        case obj_shape_square: {
            const int32_t r = 5 * rq.size + 45;
            return draw_outlined_rect(c, Rct{rq.x - r, rq.y + r, rq.x + r, rq.y - r}, 1, 1, 1);
        }
        case obj_shape_diamond: return draw_diamond(c);
        case obj_shape_symbol: {
            const int32_t symbol_width = c.param(param_symbol_width);
            if (rq.fixed_width && symbol_width > 0) return draw_fixed_symbol(c, symbol_width);
            return draw_symbol(c);
        }
        case obj_shape_line2: return draw_line_shape(c, true);
        case obj_shape_line1: return draw_line_shape(c, false);
        default:
            if (code >= obj_shape_polygon3 && code <= obj_shape_polygon8) return draw_polygon(c);
            return;  // no drawing for this code
    }
}

std::optional<Rct> draw_shape(ObjectsContext& p, ObjTarget& target, const ObjDrawRequest& rq) {
    const int32_t k = rq.size - 5;
    Ctx c{p, target, rq, target.dc, k, (3 * k) / 2 + rq.line_height, rq.x - rq.text_width / 2};
    draw_kind(c);
    c.dot_if_smaller_than_a_dot();
    return c.reach;
}

}  // namespace

}  // namespace vp
