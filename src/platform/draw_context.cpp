#include "platform/draw_context.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygon>
#include <QTextLayout>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "formats/codec.h"

namespace vp {

namespace {

// The cell height of a font whose description leaves the size open.
constexpr int default_font_cell_height = 16;

int magnitude(int32_t v) { return v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v; }

// The device points of a figure, shifted by offset: antialiased figures are
// drawn through the pixels' centres, so that a one-pixel line covers the same
// pixels as the aliased one.
QPolygonF device_polygon(const Mapping& m, std::span<const Pnt> points, double offset) {
    QPolygonF poly;
    poly.reserve(int(points.size()));
    for (const Pnt& p : points) {
        Pnt d = m.to_device(p);
        poly.append(QPointF(d.x + offset, d.y + offset));
    }
    return poly;
}

QPainter::CompositionMode composition_of(RasterOp op) {
    switch (op) {
        case RasterOp::invert: return QPainter::RasterOp_NotDestination;
        case RasterOp::xor_pen: return QPainter::RasterOp_SourceXorDestination;
        case RasterOp::copy_pen: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// The visual angle, in degrees, of the parameter of the ellipse in box at
// which the radial from its centre through p meets it.
double ellipse_angle(const QRectF& box, QPointF p) {
    const QPointF c = box.center();
    const double dx = p.x() - c.x();
    const double dy = c.y() - p.y();  // device Y grows downward
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    return std::atan2(a * dy, b * dx) * 180.0 / std::numbers::pi;
}

bool figure_antialiasing = true;

}  // namespace

void draw_set_antialiasing(bool on) { figure_antialiasing = on; }
bool draw_antialiasing() { return figure_antialiasing; }

Brush brush_of_pattern(int32_t pattern, ColourValue colour) {
    switch (pattern) {
        case 1: return Brush::hollow();
        case 3: return Brush::hatched(Hatch::horizontal, colour);
        case 4: return Brush::hatched(Hatch::vertical, colour);
        case 5: return Brush::hatched(Hatch::fdiagonal, colour);
        case 6: return Brush::hatched(Hatch::bdiagonal, colour);
        case 7: return Brush::hatched(Hatch::cross, colour);
        case 8: return Brush::hatched(Hatch::diagcross, colour);
        default: return Brush::solid(colour);
    }
}

Qt::BrushStyle qt_hatch_pattern(Hatch h) {
    switch (h) {
        case Hatch::horizontal: return Qt::HorPattern;
        case Hatch::vertical: return Qt::VerPattern;
        case Hatch::fdiagonal: return Qt::FDiagPattern;  // '\' as displayed
        case Hatch::bdiagonal: return Qt::BDiagPattern;  // '/' as displayed
        case Hatch::cross: return Qt::CrossPattern;
        case Hatch::diagcross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

Qt::PenStyle qt_pen_style(PenStyle s) {
    switch (s) {
        case PenStyle::solid: return Qt::SolidLine;
        case PenStyle::dash: return Qt::DashLine;
        case PenStyle::dot: return Qt::DotLine;
        case PenStyle::dash_dot: return Qt::DashDotLine;
        case PenStyle::dash_dot_dot: return Qt::DashDotDotLine;
        case PenStyle::null: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

QFont qt_font(const FontDesc& desc, int device_height) {
    QFont f;
    if (!desc.face.empty()) f.setFamily(to_qstring(desc.face));
    f.setWeight(QFont::Weight(desc.weight <= 0 ? 400 : std::clamp(desc.weight, 1, 1000)));
    f.setItalic(desc.italic);
    f.setUnderline(desc.underline);
    f.setStrikeOut(desc.strike_out);
    f.setKerning(false);
    if (device_height < 0) {
        f.setPixelSize(std::max(1, -device_height));
    } else {
        // A cell height: the character height is what remains of the cell
        // once the face's own leading is taken off.
        int cell = device_height > 0 ? device_height : default_font_cell_height;
        f.setPixelSize(cell);
        int h = QFontMetrics(f).height();
        if (h > 0 && h != cell) f.setPixelSize(std::max(1, int(std::lround(double(cell) * cell / h))));
    }
    return f;
}

// ---- DrawContext

DrawContext::DrawContext(QPaintDevice* device) : device_(device) {}

DrawContext::DrawContext(QPainter& painter) : device_(painter.device()), painter_(&painter) {}

DrawContext::~DrawContext() { end(); }

void DrawContext::end() {
    if (owned_) {
        if (owned_->isActive()) owned_->end();
        owned_.reset();
        painter_ = nullptr;
        device_clip_ = false;
    }
    held_ = Held::nothing;
    common_dirty_ = true;
}

bool DrawContext::active() const { return painter_ != nullptr && painter_->isActive(); }

void DrawContext::begin_if_needed() {
    if (painter_ || !device_) return;
    owned_ = std::make_unique<QPainter>();
    if (!owned_->begin(device_)) {
        owned_.reset();
        return;
    }
    painter_ = owned_.get();
    held_ = Held::nothing;
    common_dirty_ = true;
    // The raster engine strokes one-pixel lines, outlines and curves onto
    // the pixels directly only under a clip of the painter's own: without
    // one it hands each pixel of such a line to the device's clipping span
    // filler on its own, at twice to four times the cost. A clip of the
    // whole picture changes no pixel and lets it take the direct way.
    device_clip_ = false;
    const QPaintEngine* engine = painter_->paintEngine();
    if (engine && engine->type() == QPaintEngine::Raster && device_->devicePixelRatio() == 1.0 &&
        painter_->deviceTransform().type() == QTransform::TxNone) {
        painter_->setClipRect(QRect(0, 0, device_->width(), device_->height()));
        device_clip_ = true;
    }
}

// Whether the painter clips within the device: a clip set by the caller of
// a borrowed painter or for one drawing, not the whole device's own.
bool DrawContext::clipped() const {
    if (!painter_->hasClipping()) return false;
    return !device_clip_ || painter_->clipBoundingRect() != QRectF(0, 0, device_->width(), device_->height());
}

// Only the raster engine (images, and the widgets that show them) carries the
// raster operations out; vector targets such as SVG claim them but do not.
bool DrawContext::supports_raster_ops() const {
    const QPaintEngine* engine = nullptr;
    if (painter_ && painter_->isActive()) engine = painter_->paintEngine();
    else if (device_) engine = device_->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && engine->hasFeature(QPaintEngine::RasterOpModes);
}

void DrawContext::set_pacer(std::function<void()> pacer, std::chrono::milliseconds interval) {
    pacer_ = std::move(pacer);
    pace_interval_ = interval;
    paced_at_ = std::chrono::steady_clock::now();
    operations_since_pace_ = 0;
}

void DrawContext::pace() {
    // The clock is read at every sixteenth operation only: the operations
    // between take microseconds each.
    if (++operations_since_pace_ < 16) return;
    operations_since_pace_ = 0;
    if (std::chrono::steady_clock::now() - paced_at_ < pace_interval_) return;
    // Kept in a local: the pacer may set another one, or none.
    const std::function<void()> pacer = pacer_;
    pacer();
    paced_at_ = std::chrono::steady_clock::now();
}

bool DrawContext::can_draw() {
    if (pacer_) pace();
    if (suppressed_) return false;
    begin_if_needed();
    if (!painter_ || !painter_->isActive()) return false;
    return raster_op_ == RasterOp::copy_pen || supports_raster_ops();
}

// In device-independent pixels: an image drawn at a device-pixel ratio
// counts its pixels, a widget its device-independent size.
QSize DrawContext::device_size() const {
    if (!device_) return {};
    if (const auto* image = dynamic_cast<const QImage*>(device_)) return image->deviceIndependentSize().toSize();
    return QSize(device_->width(), device_->height());
}

// ---- state

void DrawContext::set_pen(const Pen& pen) {
    if (pen == pen_) return;
    pen_ = pen;
    if (held_ == Held::figure) held_ = Held::nothing;
}

void DrawContext::set_brush(const Brush& brush) {
    if (brush == brush_) return;
    brush_ = brush;
    if (held_ == Held::figure) held_ = Held::nothing;
}

namespace {

// The parts of a font description that make its Qt font: the turn of the
// text (escapement, orientation) is applied when drawing, not by the font.
bool same_qt_font(const FontDesc& a, const FontDesc& b) {
    return a.height == b.height && a.width == b.width && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strike_out == b.strike_out && a.face == b.face;
}

}  // namespace

void DrawContext::set_font(const FontDesc& font) {
    if (font == font_) return;
    const bool same = same_qt_font(font, font_);
    font_ = font;
    if (same) return;  // only the turn changed: the Qt font and its widths stand
    current_widths_ = nullptr;
    if (held_ == Held::text) held_ = Held::nothing;
}

void DrawContext::set_text_colour(ColourValue c) {
    if (c == text_colour_) return;
    text_colour_ = c;
    if (held_ == Held::text) held_ = Held::nothing;
}

void DrawContext::set_background_colour(ColourValue c) {
    if (c == background_colour_) return;
    background_colour_ = c;
    common_dirty_ = true;
}

void DrawContext::set_background_mode(BackgroundMode m) {
    if (m == background_mode_) return;
    background_mode_ = m;
    common_dirty_ = true;
}

void DrawContext::set_raster_op(RasterOp op) {
    if (op == raster_op_) return;
    raster_op_ = op;
    common_dirty_ = true;
}

void DrawContext::set_mapping(const Mapping& m) {
    if (m == mapping_) return;
    if (m.viewport_ext.y * int64_t(mapping_.window_ext.y) != int64_t(mapping_.viewport_ext.y) * m.window_ext.y ||
        m.viewport_ext.x * int64_t(mapping_.window_ext.x) != int64_t(mapping_.viewport_ext.x) * m.window_ext.x) {
        current_widths_ = nullptr;
    }
    mapping_ = m;
    visible_logical_.reset();
    held_ = Held::nothing;  // pen widths and font sizes follow the scale
}

// ---- applying the state to the painter

QPen DrawContext::qt_pen() const {
    if (pen_.style == PenStyle::null) return QPen(Qt::NoPen);
    int width = 1;
    if (pen_.width != 0) width = std::max(1, magnitude(mapping_.size_to_device({pen_.width, 0}).x));
    QPen p(to_qcolor(pen_.colour));
    // Only a pen one pixel wide is dashed or dotted; a wider one is solid.
    p.setStyle(width <= 1 ? qt_pen_style(pen_.style) : Qt::SolidLine);
    p.setWidth(width);
    if (width <= 1) {
        // One-pixel lines leave out their last pixel, so that lines drawn on
        // from one another meet without drawing the joint twice.
        p.setCapStyle(Qt::FlatCap);
        p.setJoinStyle(Qt::MiterJoin);
    } else {
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    return p;
}

QBrush DrawContext::qt_brush(const Brush& b) const {
    switch (b.style) {
        case BrushStyle::hollow: return QBrush(Qt::NoBrush);
        case BrushStyle::hatched: return QBrush(to_qcolor(b.colour), qt_hatch_pattern(b.hatch));
        case BrushStyle::solid: break;
    }
    return QBrush(to_qcolor(b.colour));
}

bool DrawContext::antialiased() const { return figure_antialiasing && raster_op_ == RasterOp::copy_pen; }

void DrawContext::apply_common_state() {
    if (!common_dirty_) return;
    painter_->setRenderHint(QPainter::Antialiasing, antialiased());
    painter_->setCompositionMode(composition_of(raster_op_));
    painter_->setBackgroundMode(background_mode_ == BackgroundMode::opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(QBrush(to_qcolor(background_colour_)));
    common_dirty_ = false;
}

void DrawContext::apply_figure_state() {
    apply_common_state();
    if (held_ == Held::figure) return;
    painter_->setPen(qt_pen());
    painter_->setBrush(qt_brush(brush_));
    held_ = Held::figure;
}

void DrawContext::apply_text_state() {
    apply_common_state();
    if (held_ == Held::text) return;
    painter_->setPen(QPen(to_qcolor(text_colour_)));
    painter_->setBrush(Qt::NoBrush);
    painter_->setFont(device_font());
    held_ = Held::text;
}

QPainter& DrawContext::painter() {
    begin_if_needed();
    if (painter_ && painter_->isActive()) apply_figure_state();
    return *painter_;
}

int DrawContext::device_font_height() const {
    if (font_.height == 0) return 0;
    int h = std::max(1, magnitude(mapping_.size_to_device({0, font_.height}).y));
    return font_.height < 0 ? -h : h;
}

const QFont& DrawContext::device_font() { return font_widths().font; }

// ---- lines and figures

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// A smooth one-pixel line of axis-aligned segments through the centres of
// pixels covers every pixel between the segments' ends wholly; only its
// first and last pixel and the pixels where it turns are covered in part.
// Those come from short pieces of the same line drawn at each of them (a
// piece covers its special pixel exactly as the whole line does), and the
// pixels between are then set to the pen's colour, which also covers what
// the pieces drew beyond their special pixels. Only a line whose segments
// all turn and are long enough that no two pieces meet, with a solid
// one-pixel pen, painted straight onto pixels without a clip, is drawn so
// (the caller knows the pixels).
bool axis_polyline_by_parts(QPainter& painter, std::span<const QPoint> pts, bool clipped) {
    constexpr int piece = 3;
    if (pts.size() < 2 || clipped || painter.pen().width() != 1 || painter.pen().style() != Qt::SolidLine)
        return false;
    const auto dir = [](QPoint a, QPoint b) { return QPoint(sign(b.x() - a.x()), sign(b.y() - a.y())); };
    for (size_t i = 1; i < pts.size(); ++i) {
        const QPoint d = pts[i] - pts[i - 1];
        if ((d.x() == 0) == (d.y() == 0) || std::max(std::abs(d.x()), std::abs(d.y())) <= 3 * piece) return false;
        if (i >= 2 && (d.x() == 0) == (pts[i - 1].x() == pts[i - 2].x())) return false;  // must turn
    }
    const auto draw = [&](std::initializer_list<QPoint> line) {
        QPointF at[3];
        int n = 0;
        for (const QPoint& p : line) at[n++] = QPointF(p.x() + 0.5, p.y() + 0.5);
        painter.drawPolyline(at, n);
    };
    const size_t last = pts.size() - 1;
    draw({pts[0], pts[0] + piece * dir(pts[0], pts[1])});
    for (size_t i = 1; i < last; ++i)
        draw({pts[i] + piece * dir(pts[i], pts[i - 1]), pts[i], pts[i] + piece * dir(pts[i], pts[i + 1])});
    draw({pts[last] + piece * dir(pts[last], pts[last - 1]), pts[last]});
    const QColor colour = painter.pen().color();
    for (size_t i = 1; i < pts.size(); ++i) {
        const QPoint step = dir(pts[i - 1], pts[i]);
        painter.fillRect(QRect(pts[i - 1] + step, pts[i] - step).normalized(), colour);
    }
    return true;
}

}  // namespace

void DrawContext::move_to(int32_t x, int32_t y) { position_ = {x, y}; }

void DrawContext::line_to(int32_t x, int32_t y) {
    const Pnt start = position_;
    position_ = {x, y};
    if (!can_draw()) return;
    Pnt from = mapping_.to_device(start);
    Pnt to = mapping_.to_device(position_);
    // A line of no length on the device leaves every pixel as it is, with
    // any pen (the 3-D back of a flat box draws one per box): on pixels it is
    // not drawn at all.
    if (from == to && raster_op_ == RasterOp::copy_pen && painter_->paintEngine() &&
        painter_->paintEngine()->type() == QPaintEngine::Raster)
        return;
    if (off_device(QRectF(QPointF(from.x, from.y), QPointF(to.x, to.y)))) return;
    apply_figure_state();
    // A smooth solid line along an axis costs the painter hundreds of
    // instructions a pixel; drawn by parts it lands on the same pixels.
    if (antialiased() && pen_.style == PenStyle::solid && from != to && on_whole_pixels()) {
        const QPoint ends[2] = {QPoint(from.x, from.y), QPoint(to.x, to.y)};
        if (axis_polyline_by_parts(*painter_, ends, clipped())) return;
    }
    const double o = figure_offset();
    painter_->drawLine(QPointF(from.x + o, from.y + o), QPointF(to.x + o, to.y + o));
}

void DrawContext::polyline(std::span<const Pnt> points) {
    if (points.size() < 2 || !can_draw()) return;
    const QPolygonF device = device_polygon(mapping_, points, figure_offset());
    if (off_device(device.boundingRect())) return;
    apply_figure_state();
    if (points.size() <= 8 && antialiased() && pen_.style == PenStyle::solid && on_whole_pixels()) {
        // A segment of no length between two turns (the back of a flat box
        // has one at each end) adds no pixel.
        QPoint whole[8];
        size_t n = 0;
        for (const Pnt& p : points) {
            const Pnt d = mapping_.to_device(p);
            if (n == 0 || whole[n - 1] != QPoint(d.x, d.y)) whole[n++] = QPoint(d.x, d.y);
        }
        if (axis_polyline_by_parts(*painter_, std::span<const QPoint>(whole, n), clipped())) return;
    }
    if (draw_kept_figure(device, false)) return;
    painter_->drawPolyline(device);
}

void DrawContext::polygon(std::span<const Pnt> points) {
    if (points.size() < 2 || !can_draw()) return;
    const QPolygonF device = device_polygon(mapping_, points, figure_offset());
    if (off_device(device.boundingRect())) return;
    apply_figure_state();
    if (draw_kept_figure(device, true)) return;
    draw_figure(device.boundingRect(), [&] { painter_->drawPolygon(device, Qt::OddEvenFill); });
}

namespace {

constexpr int kept_box_pixels = 160 * 160;          // larger figures are not kept
constexpr size_t figures_kept = 1024;
constexpr int64_t pixels_kept = int64_t(1) << 22;  // 16 MB of kept pixels at most

// The colour of every pixel of the box, if they are all of one: the box's
// first row of one colour, and every other row the same as the first.
std::optional<QRgb> one_colour_below(const QImage& image, const QRect& box) {
    const uchar* first = image.constScanLine(box.top()) + size_t(box.left()) * sizeof(QRgb);
    const QRgb below = reinterpret_cast<const QRgb*>(first)[0];
    for (int x = 1; x < box.width(); ++x)
        if (reinterpret_cast<const QRgb*>(first)[x] != below) return std::nullopt;
    const size_t row_bytes = size_t(box.width()) * sizeof(QRgb);
    for (int y = box.top() + 1; y <= box.bottom(); ++y)
        if (std::memcmp(first + (y - box.top()) * image.bytesPerLine(), first, row_bytes) != 0) return std::nullopt;
    return below;
}

// Copies the kept pixels of the figure (key) onto its box, or draws it and
// keeps the pixels of its box.
template <class Kept, class Draw>
void copy_or_keep(QPainter& painter, const QImage& image, const QRect& box, typename Kept::key_type&& key, Kept& kept,
                  int64_t& kept_pixels, Draw draw) {
    if (const auto it = kept.find(key); it != kept.end()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(box.topLeft(), it->second);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    draw();
    const int64_t pixels = int64_t(box.width()) * box.height();
    if (kept.size() >= figures_kept || kept_pixels + pixels > pixels_kept) {
        kept.clear();
        kept_pixels = 0;
    }
    kept.emplace(std::move(key), image.copy(box));
    kept_pixels += pixels;
}

}  // namespace

// A smooth figure of straight edges through the centres of pixels, drawn
// with a one-pixel solid pen (or none) and a solid brush (or none) over
// pixels of one colour, gives pixels that depend only on its shape, its
// colours and that colour: the painter's coverage of every pixel comes from
// whole multiples of its sub-pixel units, which a move by whole pixels
// leaves as they are, and each pixel's blend depends on nothing but the
// colours and that coverage. So once drawn over one colour, the pixels of
// its box are kept, and the same figure drawn anywhere else over the same
// colour is copied from them instead of being rasterized again (the
// painter's smooth filling and stroking cost tens of thousands of
// instructions even for an arrowhead). Anything else below the box (a line
// running under the figure) has the figure drawn as usual.
bool DrawContext::draw_kept_figure(const QPolygonF& device, bool closed) {
    constexpr int room = 3;          // beyond the points: the pen's and the smoothing's pixels
    constexpr int most_points = 16;  // longer figures are rarely drawn again alike
    if (!antialiased() || device.size() > most_points) return false;
    if (!(pen_.style == PenStyle::null || (pen_.style == PenStyle::solid && painter_->pen().width() == 1))) return false;
    // A polyline is not filled: its brush does not count.
    const bool filled = closed && brush_.style != BrushStyle::hollow;
    if ((filled && brush_.style != BrushStyle::solid) || (!closed && pen_.style == PenStyle::null)) return false;
    auto* image = dynamic_cast<QImage*>(device_);
    if (!image || image->format() != QImage::Format_RGB32 || painter_->opacity() != 1.0 ||
        painter_->compositionMode() != QPainter::CompositionMode_SourceOver || !on_whole_pixels() || clipped())
        return false;
    const QRectF bounds = device.boundingRect();
    const QRect box(QPoint(int(std::floor(bounds.left())) - room, int(std::floor(bounds.top())) - room),
                    QPoint(int(std::ceil(bounds.right())) + room, int(std::ceil(bounds.bottom())) + room));
    if (!image->rect().contains(box) || int64_t(box.width()) * box.height() > kept_box_pixels) return false;
    const std::optional<QRgb> below = one_colour_below(*image, box);
    if (!below) return false;
    // The figure as kept: its points in half pixels from the box's corner
    // (whole numbers, as every point lies on a pixel's centre), with its
    // colours.
    FigureKey key;
    key.reserve(size_t(device.size()) * 2 + 8);
    key.push_back(closed);
    key.push_back(int32_t(pen_.style));
    key.push_back(int32_t(painter_->pen().color().rgba()));
    key.push_back(filled);
    key.push_back(filled ? int32_t(painter_->brush().color().rgba()) : 0);
    key.push_back(int32_t(*below));
    key.push_back(box.width());
    key.push_back(box.height());
    for (const QPointF& p : device) {
        const double hx = 2 * (p.x() - box.left()), hy = 2 * (p.y() - box.top());
        if (hx != std::floor(hx) || hy != std::floor(hy)) return false;
        key.push_back(int32_t(hx));
        key.push_back(int32_t(hy));
    }
    copy_or_keep(*painter_, *image, box, std::move(key), kept_figures_, kept_pixels_, [&] {
        if (closed) painter_->drawPolygon(device, Qt::OddEvenFill);
        else painter_->drawPolyline(device);
    });
    return true;
}

// Qt's raster engine hands every batch of 96 spans or more of a patterned
// fill to its thread pool and waits for the pool to finish: for a hatched
// figure a hundred rows high that costs more in waking threads than the
// fill itself, and it stalls the paint. Filled in bands of a few rows, each
// clipped to its rows, no batch comes near that many spans: the painter
// covers every pixel as it would in one fill (the clip drops spans, it does
// not change them), and the outline is stroked after the whole fill, as the
// painter strokes it after filling. Figures so tall that the bands would
// cost more than the pool are left to it, as are all others.
void DrawContext::draw_figure(const QRectF& box, const std::function<void()>& draw) {
    constexpr int band_rows = 12;
    constexpr int most_bands = 16;
    const Qt::BrushStyle pattern = painter_->brush().style();
    const int top = int(std::floor(box.top())) - 2, bottom = int(std::ceil(box.bottom())) + 2;
    const int rows = bottom - top + 1;
    if (pattern < Qt::Dense1Pattern || pattern > Qt::DiagCrossPattern || rows <= band_rows ||
        rows > band_rows * most_bands || !on_whole_pixels()) {
        draw();
        return;
    }
    const int left = int(std::floor(box.left())) - 2, width = int(std::ceil(box.right())) + 3 - left;
    const QPen pen = painter_->pen();
    const QBrush brush = painter_->brush();
    painter_->setPen(Qt::NoPen);
    for (int y = top; y <= bottom; y += band_rows) {
        painter_->save();
        painter_->setClipRect(QRect(left, y, width, band_rows), Qt::IntersectClip);
        draw();
        painter_->restore();
    }
    painter_->setPen(pen);
    if (pen.style() != Qt::NoPen) {
        painter_->setBrush(Qt::NoBrush);
        draw();
        painter_->setBrush(brush);
    }
}

size_t DrawContext::FigureKeyHash::operator()(const FigureKey& k) const {
    size_t h = k.size();
    for (const int32_t v : k) h = h * 1000003u ^ size_t(uint32_t(v));
    return h;
}

// The device box of a rectangle or an ellipse: the pixels from the smaller
// corner up to, not including, the larger one. An outline of one pixel lies
// on those pixels' outer edge.
QRectF DrawContext::ellipse_box(const Rct& r) const {
    QRect d = device_rect(mapping_.to_device(r));
    if (pen_.style != PenStyle::null) d.adjust(0, 0, -1, -1);
    // Ellipses and arcs are stroked as paths, through the pixels' centres.
    return QRectF(d).translated(0.5, 0.5);
}

bool DrawContext::on_whole_pixels() {
    const QPaintEngine* engine = painter_->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && device_ && device_->devicePixelRatio() == 1.0 &&
           painter_->deviceTransform().type() == QTransform::TxNone;
}

// A paint lays out whole every item whose reach meets the canvas, and an
// item's reach is wide (a link's takes in its longest label turned any way):
// figures of items beside the canvas are handed to the painter only for it
// to find that they cover no pixel. The room around a figure takes in what
// its pen adds beyond its points (half the width, more at mitred corners),
// and the pixels that antialiasing touches.
bool DrawContext::off_device(const QRectF& box) {
    int width = 0;
    if (pen_.style != PenStyle::null)
        width = pen_.width == 0 ? 1 : std::max(1, magnitude(mapping_.size_to_device({pen_.width, 0}).x));
    return off_device(box, 2 * width + 2);
}

bool DrawContext::off_device(const QRectF& box, int room) {
    if (!painter_ || !on_whole_pixels()) return false;
    const QRectF reach = box.normalized().adjusted(-room, -room, room, room);
    return reach.right() < 0 || reach.bottom() < 0 || reach.left() > device_->width() ||
           reach.top() > device_->height();
}

namespace {

// The value a corner pixel of an opaque picture takes when a smoothly
// outlined box (outline line, fill fill, both opaque) has that corner on it
// over the value below: corner 0 top left, 1 top right, 2 bottom left, 3
// bottom right. Found by drawing the box's corner on a scratch picture and
// kept: boxes of a few colours over a plain background ask the same again.
QRgb corner_pixel(int corner, QRgb line, QRgb fill, QRgb below) {
    struct Key {
        int corner;
        QRgb line, fill, below;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>{}((uint64_t(k.line) << 32 | k.fill) * 31 + (uint64_t(k.below) << 2 | uint64_t(k.corner)));
        }
    };
    static thread_local std::unordered_map<Key, QRgb, KeyHash> kept;
    const Key key{corner, line, fill, below};
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    if (kept.size() >= 4096) kept.clear();
    // The small box of the drawing by parts, its corner pixel at (4, 4).
    QImage scratch(9, 9, QImage::Format_RGB32);
    scratch.fill(below);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen pen{QColor::fromRgb(line)};
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(QColor::fromRgb(fill));
        const int x = (corner % 2) ? 1 : 4, y = (corner / 2) ? 1 : 4;
        p.drawRect(QRectF(x + 0.5, y + 0.5, 3, 3));
    }
    const QRgb value = reinterpret_cast<const QRgb*>(scratch.constScanLine(4))[4];
    kept.emplace(key, value);
    return value;
}

// A filled box with a smooth one-pixel outline through the centres of its
// edge pixels covers every pixel inside wholly with the fill and every edge
// pixel wholly with the outline, all but its four corners, where the fill
// and the outline each cover part of the pixel. Stroking and filling its
// path costs a blend per pixel of the outline and a rasterized row per line;
// the same pixels come from drawing only a small box of the same pen and
// brush at each corner (whose corner pixel gets exactly what the large box
// gives it) and then setting the edges and the inside, which those small
// boxes also touched, wholly to their colours. Only a solid outline over a
// solid fill of a box large enough that no small box reaches another
// corner, painted straight onto pixels without a clip, is drawn so (the
// caller knows the pixels).
bool outlined_box_by_parts(QPainter& painter, const QRect& outline, bool clipped) {
    constexpr int corner = 3;  // the small boxes' outline runs 4 pixels
    if (clipped || outline.width() <= 3 * corner || outline.height() <= 3 * corner || painter.pen().width() != 1 ||
        painter.pen().style() != Qt::SolidLine || painter.brush().style() != Qt::SolidPattern)
        return false;
    const int l = outline.left(), t = outline.top(), r = outline.left() + outline.width(),
              b = outline.top() + outline.height();
    const QPoint boxes[] = {QPoint(l, t), QPoint(r - corner, t), QPoint(l, b - corner), QPoint(r - corner, b - corner)};
    const QPoint corners[] = {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b)};
    const QColor line = painter.pen().color(), fill = painter.brush().color();
    // On an opaque picture a corner pixel's new value follows from its old
    // one and the two colours alone: it is found once by drawing the small
    // box over that value on a scratch picture, then set directly.
    auto* image = dynamic_cast<QImage*>(painter.device());
    const bool known = image && image->format() == QImage::Format_RGB32 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
    std::optional<QRgb> after[4];
    for (int i = 0; i < 4; ++i) {
        const QPoint at = corners[i];
        if (known && image->rect().contains(at)) {
            const QRgb below = reinterpret_cast<const QRgb*>(image->constScanLine(at.y()))[at.x()];
            after[i] = corner_pixel(i, line.rgb(), fill.rgb(), below);
        } else {
            painter.drawRect(QRectF(boxes[i].x() + 0.5, boxes[i].y() + 0.5, corner, corner));
        }
    }
    painter.fillRect(QRect(QPoint(l + 1, t + 1), QPoint(r - 1, b - 1)), fill);
    painter.fillRect(QRect(QPoint(l + 1, t), QPoint(r - 1, t)), line);
    painter.fillRect(QRect(QPoint(l + 1, b), QPoint(r - 1, b)), line);
    painter.fillRect(QRect(QPoint(l, t + 1), QPoint(l, b - 1)), line);
    painter.fillRect(QRect(QPoint(r, t + 1), QPoint(r, b - 1)), line);
    if (known) {
        const QPainter::CompositionMode mode = painter.compositionMode();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int i = 0; i < 4; ++i)
            if (after[i]) painter.fillRect(QRect(corners[i], QSize(1, 1)), QColor::fromRgb(*after[i]));
        painter.setCompositionMode(mode);
    }
    return true;
}

}  // namespace

void DrawContext::rectangle(const Rct& r) {
    if (!can_draw()) return;
    QRect d = device_rect(mapping_.to_device(r));
    if (d.isEmpty() || off_device(QRectF(d))) return;
    // A box without outline whose corners fall on whole pixels covers those
    // pixels wholly, antialiased or not: filled as a span of pixels it has
    // the same pixels at a fraction of the cost of filling its path. (An
    // outlined box is stroked as a path: its antialiased corners are not
    // wholly covered.)
    if (pen_.style == PenStyle::null && brush_.style == BrushStyle::solid && on_whole_pixels()) {
        apply_common_state();
        painter_->fillRect(d, to_qcolor(brush_.colour));
        return;
    }
    apply_figure_state();
    if (pen_.style != PenStyle::null) d.adjust(0, 0, -1, -1);
    const double o = pen_.style != PenStyle::null ? figure_offset() : 0.0;
    if (o != 0 && pen_.style == PenStyle::solid && brush_.style == BrushStyle::solid && on_whole_pixels() &&
        outlined_box_by_parts(*painter_, d, clipped()))
        return;
    const QRectF box = QRectF(d).translated(o, o);
    draw_figure(box, [&] { painter_->drawRect(box); });
}

void DrawContext::round_rect(const Rct& r, int32_t corner_width, int32_t corner_height) {
    if (!can_draw()) return;
    QRectF box = ellipse_box(r);
    if (box.width() < 0 || box.height() < 0 || off_device(box)) return;
    apply_figure_state();
    Pnt corner = mapping_.size_to_device({corner_width, corner_height});
    draw_figure(box, [&] {
        painter_->drawRoundedRect(box, magnitude(corner.x) / 2.0, magnitude(corner.y) / 2.0, Qt::AbsoluteSize);
    });
}

// The ellipse is drawn as the same path that arcs of it follow, so that an
// arc drawn over its outline (the highlight of a raised edge) covers exactly
// the outline's pixels.
void DrawContext::ellipse(const Rct& r) {
    if (!can_draw()) return;
    QRectF box = ellipse_box(r);
    if (box.width() < 0 || box.height() < 0 || off_device(box)) return;
    apply_figure_state();
    QPainterPath path;
    path.arcMoveTo(box, 0);
    path.arcTo(box, 0, 360);
    path.closeSubpath();
    // A smooth ellipse drawn again at the same place over the same one
    // colour gives the same pixels again: they are kept from its first
    // drawing and copied (its curves are not moved anywhere else, where the
    // painter's rounding could differ).
    auto* image = dynamic_cast<QImage*>(device_);
    const bool plain = (pen_.style == PenStyle::solid || pen_.style == PenStyle::null) && brush_.style != BrushStyle::hatched;
    if (plain && antialiased() && image && image->format() == QImage::Format_RGB32 && painter_->opacity() == 1.0 &&
        painter_->compositionMode() == QPainter::CompositionMode_SourceOver && on_whole_pixels() && !clipped()) {
        const int room = painter_->pen().style() == Qt::NoPen ? 2 : painter_->pen().width() + 2;
        const QRect around = box.toAlignedRect().adjusted(-room, -room, room, room);
        if (image->rect().contains(around) && int64_t(around.width()) * around.height() <= kept_box_pixels) {
            if (const std::optional<QRgb> below = one_colour_below(*image, around)) {
                const QPen& pen = painter_->pen();
                const QBrush& brush = painter_->brush();
                FigureKey key = {-1,  // an ellipse
                                 int32_t(pen.style()), pen.width(), int32_t(pen.color().rgba()),
                                 int32_t(brush.style()), int32_t(brush.color().rgba()),
                                 int32_t(2 * box.x()), int32_t(2 * box.y()), int32_t(2 * box.width()),
                                 int32_t(2 * box.height()), around.x(), around.y(), around.width(), around.height(),
                                 int32_t(*below)};
                copy_or_keep(*painter_, *image, around, std::move(key), kept_figures_, kept_pixels_,
                             [&] { painter_->drawPath(path); });
                return;
            }
        }
    }
    draw_figure(box, [&] { painter_->drawPath(path); });
}

// kind 0 arc, 1 pie, 2 chord.
void DrawContext::arc_path(const Rct& r, Pnt start, Pnt end, int kind) {
    if (!can_draw()) return;
    QRectF box = ellipse_box(r);
    // A part of the ellipse lies within the ellipse's box (a pie's centre
    // too).
    if (box.width() <= 0 || box.height() <= 0 || off_device(box)) return;
    apply_figure_state();
    Pnt s = mapping_.to_device(start);
    Pnt e = mapping_.to_device(end);
    double a0 = ellipse_angle(box, QPointF(s.x, s.y));
    double a1 = ellipse_angle(box, QPointF(e.x, e.y));
    double sweep = std::fmod(a1 - a0, 360.0);
    if (sweep <= 1e-9) sweep += 360.0;  // counter-clockwise; one radial: whole ellipse
    QPainterPath path;
    if (kind == 1) {
        path.moveTo(box.center());
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == 2) path.closeSubpath();
    }
    if (kind == 0) {
        painter_->strokePath(path, painter_->pen());
    } else {
        draw_figure(box, [&] { painter_->drawPath(path); });
    }
}

void DrawContext::arc(const Rct& r, Pnt start, Pnt end) { arc_path(r, start, end, 0); }
void DrawContext::pie(const Rct& r, Pnt start, Pnt end) { arc_path(r, start, end, 1); }
void DrawContext::chord(const Rct& r, Pnt start, Pnt end) { arc_path(r, start, end, 2); }

void DrawContext::set_pixel(int32_t x, int32_t y, ColourValue c) {
    if (!can_draw()) return;
    apply_common_state();
    Pnt d = mapping_.to_device(Pnt{x, y});
    painter_->fillRect(QRect(d.x, d.y, 1, 1), to_qcolor(c));
}

void DrawContext::fill_rect(const Rct& r, const Brush& brush) {
    if (!can_draw()) return;
    apply_common_state();
    QRect d = device_rect(mapping_.to_device(r));
    if (d.isEmpty() || brush.style == BrushStyle::hollow) return;
    // On whole pixels a solid box is filled as spans of pixels, which cover
    // them as its path does (as in rectangle()).
    if (brush.style == BrushStyle::solid && on_whole_pixels()) {
        painter_->fillRect(d, to_qcolor(brush.colour));
        return;
    }
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(qt_brush(brush));
    held_ = Held::nothing;
    draw_figure(QRectF(d), [&] { painter_->drawRect(d); });
}

// ---- text

void DrawContext::text_out(int32_t x, int32_t y, std::string_view text) {
    if (text.empty() || !can_draw()) return;
    apply_text_state();
    Pnt d = mapping_.to_device(Pnt{x, y});
    const QString s = to_qstring(text);
    if (font_.escapement == 0) {
        painter_->drawText(QPoint(d.x, d.y), s);
        return;
    }
    painter_->save();
    painter_->translate(d.x, d.y);
    painter_->rotate(-font_.escapement / 10.0);
    painter_->drawText(QPoint(0, 0), s);
    painter_->restore();
}

namespace {

// Where text in a rectangle is drawn: the device rectangle its lines are
// drawn in, its Qt flags and the rectangle it is clipped to.
struct TextFrame {
    QRect rect;
    int flags = 0;
    std::optional<QRect> clip;
};

TextFrame frame_text(const Mapping& m, const Rct& r, uint32_t format) {
    namespace tf = text_format;
    const Rct corners = m.to_device(r);
    const int left = std::min(corners.left, corners.right);
    const int width = std::max(1, std::max(corners.left, corners.right) - left);
    const int top = corners.top;        // where the text starts
    const int bottom = corners.bottom;  // the other edge
    // Far more room than any text needs below (or above) its starting edge:
    // the text is placed by its alignment at one edge, never measured here.
    constexpr int room = 1 << 22;

    TextFrame f;
    int flags = Qt::TextDontClip;
    if (format & tf::center) flags |= Qt::AlignHCenter;
    else if (format & tf::right) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    if ((format & tf::single_line) && (format & tf::vcenter)) {
        flags |= Qt::AlignVCenter;
        f.rect = QRect(left, std::min(top, bottom), width, std::max(1, std::abs(bottom - top)));
    } else if ((format & tf::single_line) && (format & tf::bottom)) {
        flags |= Qt::AlignBottom;
        f.rect = QRect(left, bottom - room, width, room);
    } else {
        flags |= Qt::AlignTop;
        f.rect = QRect(left, top, width, room);
    }
    if (format & tf::single_line) flags |= Qt::TextSingleLine;
    else if (format & tf::word_break) flags |= Qt::TextWordWrap;
    if (format & tf::expand_tabs) flags |= Qt::TextExpandTabs;
    if (!(format & tf::no_prefix)) flags |= Qt::TextShowMnemonic;
    f.flags = flags;
    if (!(format & tf::no_clip))
        f.clip = QRect(QPoint(left, std::min(top, bottom)), QPoint(left + width - 1, std::max(top, bottom) - 1));
    return f;
}

// Whether text needs no layout of its own beyond its kept width: one line
// without tabs, line breaks or (where they count) mnemonic marks.
bool plain_line(std::string_view text, int flags) {
    return !(flags & Qt::TextWordWrap) &&
           text.find_first_of((flags & Qt::TextShowMnemonic) ? "&\n\r\t" : "\n\r\t") == std::string_view::npos;
}

// The box of one line of text width x height pixels aligned in rect.
QRect line_box(const QRect& rect, int flags, int width, int height) {
    int x = rect.left();
    if (flags & Qt::AlignHCenter) x += (rect.width() - width) / 2;
    else if (flags & Qt::AlignRight) x = rect.left() + rect.width() - width;
    int y = rect.top();
    if (flags & Qt::AlignVCenter) y += (rect.height() - height) / 2;
    else if (flags & Qt::AlignBottom) y = rect.top() + rect.height() - height;
    return QRect(x, y, width, height);
}

// Whether clipping a line of text to clip can change a pixel: whether its
// ink (placed at the left end of the base line of its box) or its box,
// with a margin for the text engine's sub-pixel placement and for
// underlines, reaches outside the clip. Text wholly inside is drawn
// without the cost of a clip.
bool clip_matters(const QRect& clip, const QRect& box, int ascent, const QRect& ink) {
    constexpr int margin = 3;
    const QRect covered = (ink.translated(box.left(), box.top() + ascent) | box).adjusted(-margin, -margin, margin, margin);
    return !clip.contains(covered);
}

// Whether clipping the kept line of text aligned in rect can change a
// pixel; measures the text's ink once and keeps it with the text.
template <class Kept, class Widths>
bool line_clip_matters(const QRect& clip, const QRect& rect, int flags, Kept& kept, const Widths& fw,
                       QPaintDevice* device) {
    if (!kept.ink) kept.ink = QFontMetrics(fw.font, device).boundingRect(kept.text);
    return clip_matters(clip, line_box(rect, flags, kept.width, fw.height), fw.ascent, *kept.ink);
}

}  // namespace

PlacedText DrawContext::place_text(const Rct& r, std::string_view text, uint32_t format) {
    const TextFrame f = frame_text(mapping_, r, format);
    PlacedText t;
    t.rect = f.rect;
    t.flags = f.flags;
    t.clip = f.clip;
    t.source = std::string(text);
    t.text = to_qstring(text);
    t.degrees = font_.escapement / 10.0;
    if (t.degrees != 0) t.pivot = QPointF(text_bounds(t).topLeft());
    return t;
}

// The device rectangle the text's lines take, unturned. One line of plain
// text is measured through the kept widths; other text is laid out.
QRect DrawContext::text_bounds(const PlacedText& t) {
    if (!plain_line(t.source, t.flags)) return QFontMetrics(device_font(), device_).boundingRect(t.rect, t.flags, t.text);
    return line_box(t.rect, t.flags, device_text_width(t.source), font_widths().height);
}

namespace {

QTransform turn_of(const PlacedText& t) {
    QTransform turn;
    if (t.degrees != 0) {
        turn.translate(t.pivot.x(), t.pivot.y());
        turn.rotate(-t.degrees);
        turn.translate(-t.pivot.x(), -t.pivot.y());
    }
    return turn;
}

}  // namespace

void DrawContext::draw_placed_text(const PlacedText& t) {
    if (t.text.isEmpty() || !can_draw()) return;
    const bool turned = t.degrees != 0;
    if (!turned && plain_line(t.source, t.flags) && line_off_device(kept_text(t.source).width, t.rect, t.flags)) return;
    apply_text_state();
    bool clip = t.clip.has_value();
    if (clip && !turned && plain_line(t.source, t.flags))
        clip = line_clip_matters(*t.clip, t.rect, t.flags, drawn_text(t.source, &t.text), font_widths(), device_);
    if (clip || turned) painter_->save();
    if (clip) painter_->setClipRect(*t.clip, Qt::IntersectClip);
    if (turned) painter_->setTransform(turn_of(t), true);
    if (plain_line(t.source, t.flags)) draw_kept_line(drawn_text(t.source, &t.text), t.rect, t.flags);
    else painter_->drawText(t.rect, t.flags, t.text);
    if (clip || turned) painter_->restore();
}

bool DrawContext::draw_plain_line(const Rct& r, std::string_view text, uint32_t format) {
    if (!(format & text_format::single_line) || (format & text_format::calc_rect) || font_.escapement != 0)
        return false;
    const TextFrame f = frame_text(mapping_, r, format);
    if (!plain_line(text, f.flags)) return false;
    if (text.empty() || !can_draw()) return true;
    if (line_off_device(kept_text(text).width, f.rect, f.flags)) return true;
    KeptText& kept = drawn_text(text);
    apply_text_state();
    const bool clip = f.clip && line_clip_matters(*f.clip, f.rect, f.flags, kept, font_widths(), device_);
    if (clip) {
        painter_->save();
        painter_->setClipRect(*f.clip, Qt::IntersectClip);
    }
    draw_kept_line(kept, f.rect, f.flags);
    if (clip) painter_->restore();
    return true;
}

// A line of text lies within its box aligned in the rectangle; its ink
// reaches out of that box by less than a line's height (accents, italic
// overhangs, underlines).
bool DrawContext::line_off_device(int width, const QRect& rect, int flags) {
    const FontWidths& fw = font_widths();
    return off_device(QRectF(line_box(rect, flags, width, fw.height)), fw.height);
}

// The painter lays a line of text in a rectangle out afresh at every call:
// it breaks it into runs, shapes them and only then draws the glyphs, and a
// paint draws the same labels again and again. A kept line is laid out once
// as the painter lays it out (left to right, one line as wide as it needs,
// at the top of its layout) and drawn where the painter would draw it: its
// left end at the rectangle's left, moved by half the room left over when
// centred and by all of it when aligned right; its top at the rectangle's
// top, moved likewise by the room left over below the line's height (ascent
// and descent) when centred vertically or aligned at the bottom. The glyphs
// then go through the same drawing as the painter's own.
void DrawContext::draw_kept_line(KeptText& kept, const QRect& rect, int flags) {
    // Underlines and strike-outs are drawn by the painter's own layout.
    if (font_.underline || font_.strike_out || kept.text.isEmpty()) {
        painter_->drawText(rect, flags, kept.text);
        return;
    }
    if (!kept.layout) {
        // The layouts hold shaped glyphs; a long session of scrolling
        // through a large diagram would keep one for every label.
        constexpr size_t layouts_kept = 16384;
        if (layouts_count_ >= layouts_kept) {
            for (const auto& w : widths_)
                for (KeptText& k : w->drawn) k.layout.reset();
            layouts_count_ = 0;
        }
        auto layout = std::make_unique<QTextLayout>(kept.text, painter_->font(), device_);
        QTextOption option;
        option.setTextDirection(painter_->layoutDirection());
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) {
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
        }
        const bool one_line = line.isValid() && !layout->createLine().isValid();
        layout->endLayout();
        if (!one_line) {
            painter_->drawText(rect, flags, kept.text);
            return;
        }
        kept.layout = std::move(layout);
        ++layouts_count_;
    }
    const QTextLine line = kept.layout->lineAt(0);
    const double height = line.ascent() + line.descent();
    const double advance = line.horizontalAdvance();
    double x = rect.x(), y = rect.y();
    if (flags & Qt::AlignRight) x += rect.width() - advance;
    else if (flags & Qt::AlignHCenter) x += (rect.width() - advance) / 2;
    if (flags & Qt::AlignBottom) y += rect.height() - height;
    else if (flags & Qt::AlignVCenter) y += (rect.height() - height) / 2;
    line.draw(painter_, QPointF(x, y));
}

TextBox DrawContext::text_box(const PlacedText& t) {
    const QTransform turn = turn_of(t);
    const QRect b = text_bounds(t);
    const QPointF device[4] = {QPointF(b.left(), b.top()), QPointF(b.left() + b.width(), b.top()),
                               QPointF(b.left() + b.width(), b.top() + b.height()),
                               QPointF(b.left(), b.top() + b.height())};
    TextBox box;
    for (int i = 0; i < 4; ++i) {
        const QPointF d = turn.map(device[i]);
        box.corners[i] = mapping_.to_logical(Pnt{int32_t(std::lround(d.x())), int32_t(std::lround(d.y()))});
    }
    return box;
}

bool TextBox::contains(Pnt p) const {
    // Inside a convex figure: on the same side of all four edges.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Pnt& a = corners[i];
        const Pnt& b = corners[(i + 1) % 4];
        const int64_t cross = (int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return sign != 0;
}

int32_t DrawContext::draw_text(Rct& r, std::string_view text, uint32_t format) {
    if (draw_plain_line(r, text, format)) return 0;
    const PlacedText t = place_text(r, text, format);
    if (format & text_format::calc_rect) {
        const QRect bounds = QFontMetrics(device_font(), device_).boundingRect(t.rect, t.flags, t.text);
        const Pnt top = mapping_.to_device(Pnt{r.left, r.top});
        r = {mapping_.x_to_logical(t.rect.left()), r.top, mapping_.x_to_logical(t.rect.left() + bounds.width()),
             mapping_.y_to_logical(top.y + bounds.height())};
        return magnitude(mapping_.size_to_logical({0, bounds.height()}).y);
    }
    draw_placed_text(t);
    return 0;
}

// The Qt fonts of the descriptions in use at the device sizes in use are
// made once and kept with their text widths: a paint selects a handful of
// fonts over and over (object, label and link fonts, enlarged symbols), and
// making a Qt font and finding its face each time costs more than drawing
// a short label.
DrawContext::FontWidths& DrawContext::font_widths() {
    if (current_widths_) return *current_widths_;
    FontDesc desc = font_;
    desc.escapement = desc.orientation = 0;
    const int height = device_font_height();
    const int width = font_.width != 0 ? std::max(1, magnitude(mapping_.size_to_device({font_.width, 0}).x)) : 0;
    for (const auto& w : widths_)
        if (w->height_asked == height && w->width_asked == width && same_qt_font(w->desc, desc))
            return *(current_widths_ = w.get());
    // Zooming through many scales leaves fonts that no paint selects again.
    constexpr size_t fonts_kept = 64;
    if (widths_.size() >= fonts_kept) {
        // Nothing refers into the kept fonts here: a font is looked up only
        // while no font is current, and the texts of a font are taken (and
        // held by the caller) only once it is current.
        widths_.clear();
        widths_count_ = layouts_count_ = 0;
        kept_memory_.release();
    }
    QFont f = qt_font(font_, height);
    if (width != 0) {
        const int avg = QFontMetrics(f).averageCharWidth();
        if (avg > 0) f.setStretch(std::clamp(int(std::lround(100.0 * width / avg)), 1, 4000));
    }
    auto w = std::make_unique<FontWidths>(&kept_memory_);
    w->desc = std::move(desc);
    w->height_asked = height;
    w->width_asked = width;
    w->font = f;
    const QFontMetrics metrics(f, device_);
    w->height = metrics.height();
    w->ascent = metrics.ascent();
    widths_.push_back(std::move(w));
    return *(current_widths_ = widths_.back().get());
}

namespace {

// A whole diagram's labels are measured at every paint at its scale, so
// their widths are kept; a bound on the number kept stops a long session of
// edits and zooms from growing them without end.
constexpr size_t widths_kept = size_t(1) << 18;

// The most threads that measure new lines of text together.
std::atomic<int> threads_measuring{4};
// Each thread takes at least this many new lines: a thread and the font
// engine it makes for itself cost about as much as measuring a thousand
// short labels.
constexpr size_t lines_per_thread = 2048;
// When this many lines handed over for measuring are all kept, the rest is
// taken as kept too (a paint of a diagram whose labels were measured before).
constexpr size_t lines_probed = 256;

// A copy of the font that shares nothing with it. A Qt font holds the
// engines of the thread that used it last and drops them when another
// thread uses it, so threads measuring with copies of one font would take
// each other's engines away; a change made and undone gives the copy data
// of its own, the same in every property.
QFont unshared_font(const QFont& font) {
    QFont copy = font;
    const uint mask = copy.resolveMask();
    if (const int pixels = copy.pixelSize(); pixels > 0) {
        copy.setPixelSize(pixels + 1);
        copy.setPixelSize(pixels);
    } else {
        const double points = copy.pointSizeF();
        copy.setPointSizeF(points + 1);
        copy.setPointSizeF(points);
    }
    copy.setResolveMask(mask);
    return copy;
}

}  // namespace

void DrawContext::set_measuring_threads(int threads) { threads_measuring = std::max(1, threads); }

int DrawContext::measuring_threads() { return threads_measuring; }

void DrawContext::keep_text_widths(const std::function<void(const TextSink&)>& each, size_t lines_expected) {
    FontWidths& fw = font_widths();
    const size_t first = fw.lines.size();
    size_t looked = 0;
    bool enough = false;
    try {
        each([&](std::string_view text) {
            if (enough || widths_count_ >= widths_kept) return;
            ++looked;
            const size_t h = KeptLines<KeptText>::hash(text);
            if (fw.lines.find(text, h) != KeptLines<KeptText>::npos) {
                enough = fw.lines.size() == first && looked >= lines_probed;
                return;
            }
            // Room for all the lines still to come at the first new one:
            // the table is not rebuilt time after time as it grows.
            if (fw.lines.size() == first && lines_expected > looked)
                fw.lines.reserve(std::min(widths_kept, fw.lines.size() + lines_expected - looked + 1));
            fw.lines.add(text, h);
            ++widths_count_;
        });
        measure_kept(fw, first);
    } catch (...) {
        // No line stays kept without its width.
        widths_count_ -= fw.lines.size() - first;
        fw.lines.truncate(first);
        throw;
    }
}

void DrawContext::measure_kept(FontWidths& fw, size_t first) {
    const size_t count = fw.lines.size() - first;
    // The lines are neither added nor removed while they are measured: each
    // thread writes the widths of its own lines.
    const auto measure = [&lines = fw.lines](const QFontMetrics& metrics, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) lines[i].width = metrics.horizontalAdvance(to_qstring(lines[i].text()));
    };
    const size_t threads = std::clamp<size_t>(count / lines_per_thread, 1, size_t(threads_measuring.load()));
    const size_t per = (count + threads - 1) / threads;
    const auto from = [&](size_t t) { return first + std::min(count, t * per); };
    const auto to = [&](size_t t) { return first + std::min(count, (t + 1) * per); };
    // Every thread started is waited for, whatever happens here.
    std::vector<std::unique_ptr<QThread>> workers;
    std::vector<char> measured(threads, 0);
    struct Join {
        std::vector<std::unique_ptr<QThread>>& workers;
        ~Join() {
            for (auto& w : workers) w->wait();
        }
    } join{workers};
    for (size_t t = 1; t < threads; ++t) {
        // The device is asked for its resolution here, not on the thread.
        QFontMetrics metrics(unshared_font(fw.font), device_);
        workers.emplace_back(QThread::create([&measure, &measured, metrics, from = from(t), to = to(t), t] {
            try {
                measure(metrics, from, to);
                measured[t] = 1;
            } catch (...) {
                // Measured again on the calling thread below.
            }
        }));
        workers.back()->start();
    }
    const QFontMetrics metrics(fw.font, device_);
    measure(metrics, from(0), to(0));
    for (auto& w : workers) w->wait();
    for (size_t t = 1; t < threads; ++t)
        if (!measured[t]) measure(metrics, from(t), to(t));
}

DrawContext::KeptLine& DrawContext::kept_text(std::string_view text) {
    FontWidths& fw = font_widths();
    const size_t h = KeptLines<KeptText>::hash(text);
    size_t i = fw.lines.find(text, h);
    if (i == KeptLines<KeptText>::npos) {
        // The fonts stay (callers may hold them); their texts go.
        if (widths_count_ >= widths_kept) drop_kept_lines();
        const int width = QFontMetrics(fw.font, device_).horizontalAdvance(to_qstring(text));
        i = fw.lines.add(text, h);
        fw.lines[i].width = width;
        ++widths_count_;
    }
    return fw.lines[i];
}

void DrawContext::drop_kept_lines() {
    // The lines go before the memory their texts stand in.
    for (const auto& w : widths_) {
        w->lines.clear();
        std::deque<KeptText>().swap(w->drawn);
    }
    kept_memory_.release();
    widths_count_ = layouts_count_ = 0;
}

DrawContext::KeptText& DrawContext::drawn_text(std::string_view text, const QString* converted) {
    KeptLine& line = kept_text(text);
    if (!line.drawn) {
        FontWidths& fw = font_widths();
        KeptText& kept = fw.drawn.emplace_back();
        kept.width = line.width;
        kept.text = converted ? *converted : to_qstring(text);
        line.drawn = &kept;
    }
    return *line.drawn;
}

int DrawContext::device_text_width(std::string_view text) { return kept_text(text).width; }

Pnt DrawContext::text_extent(std::string_view text) {
    const int width = device_text_width(text);
    Pnt size = mapping_.size_to_logical({width, font_widths().height});
    return {magnitude(size.x), magnitude(size.y)};
}

int DrawContext::device_font_pixels() { return device_font().pixelSize(); }

bool DrawContext::rect_visible(const Rct& r) const {
    if (!visible_) return true;
    if (!visible_logical_) {
        const QRect& v = *visible_;
        const Rct l = mapping_.to_logical(Rct{v.left() - 2, v.top() - 2, v.right() + 3, v.bottom() + 3});
        visible_logical_ = Rct{std::min(l.left, l.right), std::max(l.top, l.bottom), std::max(l.left, l.right),
                               std::min(l.top, l.bottom)};
    }
    const Rct& v = *visible_logical_;
    return std::max(r.left, r.right) >= v.left && std::min(r.left, r.right) <= v.right &&
           std::max(r.top, r.bottom) >= v.bottom && std::min(r.top, r.bottom) <= v.top;
}

TextMetrics DrawContext::text_metrics() {
    const QFont& f = device_font();
    QFontMetrics fm(f, device_);
    auto ly = [&](int v) { return magnitude(mapping_.size_to_logical({0, v}).y); };
    auto lx = [&](int v) { return magnitude(mapping_.size_to_logical({v, 0}).x); };
    TextMetrics m;
    m.ascent = ly(fm.ascent());
    m.descent = ly(fm.descent());
    m.height = ly(fm.ascent() + fm.descent());
    m.internal_leading = ly(std::max(0, fm.ascent() + fm.descent() - f.pixelSize()));
    m.external_leading = ly(std::max(0, fm.leading()));
    m.average_char_width = lx(fm.averageCharWidth());
    return m;
}

// ---- pictures

void DrawContext::draw_image_device(const QRect& device, const QImage& image) {
    if (image.isNull() || device.isEmpty() || suppressed_) return;
    begin_if_needed();
    if (!painter_ || !painter_->isActive()) return;
    // Pictures are copied onto the target whatever raster operation lines
    // and figures use.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(device, image);
    common_dirty_ = true;
}

void DrawContext::draw_image(const Rct& r, const QImage& image) {
    const Rct d = mapping_.to_device(r);
    const bool mirror_x = d.right < d.left;
    const bool mirror_y = d.bottom < d.top;
    const QRect target = device_rect(d);
    if (mirror_x || mirror_y) {
        draw_image_device(target, image.mirrored(mirror_x, mirror_y));
    } else {
        draw_image_device(target, image);
    }
}

void DrawContext::draw_image_at(int32_t x, int32_t y, const QImage& image) {
    const Pnt d = mapping_.to_device(Pnt{x, y});
    draw_image_device(QRect(QPoint(d.x, d.y), image.size()), image);
}

}  // namespace vp
