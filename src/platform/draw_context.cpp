#include "platform/draw_context.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/codec.h"
#include "platform/draw_internal.h"

namespace vp {

namespace {

// The cell height of a font whose description leaves the size open.
constexpr int default_font_cell_height = 16;

QPainter::CompositionMode composition_of(RasterOp op) {
    switch (op) {
        case RasterOp::invert: return QPainter::RasterOp_NotDestination;
        case RasterOp::xor_pen: return QPainter::RasterOp_SourceXorDestination;
        case RasterOp::copy_pen: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

bool figure_antialiasing = true;
bool cutting_far_figures = true;
bool grounds_only = false;

}  // namespace

void draw_set_grounds_only(bool on) { grounds_only = on; }
bool draw_grounds_only() { return grounds_only; }
void draw_set_antialiasing(bool on) { figure_antialiasing = on; }
bool draw_antialiasing() { return figure_antialiasing; }
void draw_set_cutting_far_figures(bool on) { cutting_far_figures = on; }
bool draw_cutting_far_figures() { return cutting_far_figures; }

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

namespace {

// The image a context draws on, when it draws on one.
QImage* image_device(QPaintDevice* device) {
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

}  // namespace

namespace {

// Whether two images hold their pixels alike, so that one's can be copied
// over the other's.
bool alike(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.format() == b.format() && a.devicePixelRatio() == b.devicePixelRatio() &&
           a.bytesPerLine() == b.bytesPerLine();
}

}  // namespace

bool DrawContext::snapshot(Snapshot& into) {
    QImage* image = image_device(device_);
    // The grounds kept of white paper are not taken with the picture.
    if (!image || (painter_ && !owned_) || paper_) return false;
    // Nothing the painter holds back stays out of the copy.
    end();
    if (alike(into.picture, *image)) std::memcpy(into.picture.bits(), image->constBits(), size_t(image->sizeInBytes()));
    else into.picture = image->copy();
    into.pen = pen_;
    into.brush = brush_;
    into.font = font_;
    into.text_colour = text_colour_;
    into.background_colour = background_colour_;
    into.background_mode = background_mode_;
    into.raster_op = raster_op_;
    into.mapping = mapping_;
    into.position = position_;
    return true;
}

bool DrawContext::restore(const Snapshot& s) {
    QImage* image = image_device(device_);
    if (!image || (painter_ && !owned_)) return false;
    const QImage& picture = s.picture;
    if (!alike(*image, picture) || paper_) return false;
    end();
    std::memcpy(image->bits(), picture.constBits(), size_t(picture.sizeInBytes()));
    set_pen(s.pen);
    set_brush(s.brush);
    set_font(s.font);
    set_text_colour(s.text_colour);
    set_background_colour(s.background_colour);
    set_background_mode(s.background_mode);
    set_raster_op(s.raster_op);
    set_mapping(s.mapping);
    position_ = s.position;
    return true;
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

void DrawContext::set_pattern_scale(double scale) {
    if (scale == pattern_scale_) return;
    pattern_scale_ = scale;
    if (held_ == Held::figure) held_ = Held::nothing;
}

void DrawContext::set_smallest_line(double pixels) {
    pixels = std::max(1.0, pixels);
    if (pixels == smallest_line_) return;
    smallest_line_ = pixels;
    if (held_ == Held::figure) held_ = Held::nothing;
}

void DrawContext::begin_reach() {
    reaching_ = true;
    reach_.reset();
}

std::optional<QRectF> DrawContext::end_reach() {
    reaching_ = false;
    return std::exchange(reach_, std::nullopt);
}

void DrawContext::join_reach(const QRectF& box) {
    const QRectF b = box.normalized();
    reach_ = reach_ ? reach_->united(b) : b;
}

void DrawContext::reach_figure_box(const QRectF& box) {
    const double pen = pen_.style == PenStyle::null ? 0.0 : pen_reach();
    join_reach(box.normalized().adjusted(-pen, -pen, pen, pen));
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
    hidden_logical_.reset();
    held_ = Held::nothing;  // pen widths and font sizes follow the scale
}

// ---- applying the state to the painter

double DrawContext::pen_pixels() const {
    int width = 1;
    if (pen_.width != 0) width = std::max(1, magnitude(mapping_.size_to_device({pen_.width, 0}).x));
    return std::max(double(width), smallest_line_);
}

QPen DrawContext::qt_pen() const {
    if (pen_.style == PenStyle::null) return QPen(Qt::NoPen);
    int width = 1;
    if (pen_.width != 0) width = std::max(1, magnitude(mapping_.size_to_device({pen_.width, 0}).x));
    QPen p(to_qcolor(inked(pen_ink_, pen_.colour)));
    // Only a pen one pixel wide is dashed or dotted; a wider one is solid.
    // A thin pen widened to the smallest line keeps its dashes, which
    // stretch with it.
    p.setStyle(width <= 1 ? qt_pen_style(pen_.style) : Qt::SolidLine);
    p.setWidthF(pen_pixels());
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
    if (!b.mark) return QBrush(to_qcolor(b.colour));
    if (grounds_only) return QBrush(Qt::NoBrush);
    return QBrush(to_qcolor(inked(brush_ink_, b.colour)));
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
    painter_->setPen(QPen(to_qcolor(inked(text_ink_, text_colour_))));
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
    const int width = pen_.style == PenStyle::null ? 0 : int(std::ceil(pen_pixels()));
    return off_device(box, 2 * width + 2);
}

bool DrawContext::off_device(const QRectF& box, int room) {
    if (!painter_ || !on_whole_pixels()) return false;
    const QRectF reach = box.normalized().adjusted(-room, -room, room, room);
    return reach.right() < 0 || reach.bottom() < 0 || reach.left() > device_->width() ||
           reach.top() > device_->height();
}

namespace {

// The logical rectangle between two device corners, left, top (the greater
// Y), right, bottom.
Rct logical_box(const Mapping& m, int left, int top, int right, int bottom) {
    const Rct l = m.to_logical(Rct{left, top, right, bottom});
    return Rct{std::min(l.left, l.right), std::max(l.top, l.bottom), std::max(l.left, l.right), std::min(l.top, l.bottom)};
}

}  // namespace

bool DrawContext::rect_visible(const Rct& r) const {
    if (hidden_) {
        if (!hidden_logical_) {
            const QRect& h = *hidden_;
            hidden_logical_ = h.width() > 4 && h.height() > 4
                                  ? logical_box(mapping_, h.left() + 2, h.top() + 2, h.right() - 1, h.bottom() - 1)
                                  : Rct{1, -1, -1, 1};  // holds nothing
        }
        const Rct& h = *hidden_logical_;
        if (std::min(r.left, r.right) > h.left && std::max(r.left, r.right) < h.right &&
            std::min(r.top, r.bottom) > h.bottom && std::max(r.top, r.bottom) < h.top)
            return false;
    }
    if (!visible_) return true;
    if (!visible_logical_) {
        const QRect& v = *visible_;
        visible_logical_ = logical_box(mapping_, v.left() - 2, v.top() - 2, v.right() + 3, v.bottom() + 3);
    }
    const Rct& v = *visible_logical_;
    return std::max(r.left, r.right) >= v.left && std::min(r.left, r.right) <= v.right &&
           std::max(r.top, r.bottom) >= v.bottom && std::min(r.top, r.bottom) <= v.top;
}

// ---- a paint drawn in turns

void DrawContext::begin_turn(int64_t steps_done, std::chrono::nanoseconds budget, int64_t steps_most) {
    Turn t;
    t.done = steps_done;
    t.most = steps_most;
    t.until = std::chrono::steady_clock::now() + budget;
    turn_ = t;
}

bool DrawContext::turn_step(int64_t step) const {
    Turn& t = *turn_;
    if (step < t.done || t.stopped) return false;
    // The first step a turn draws is always drawn, so that every turn gets on.
    const bool spent = t.most > 0 ? t.drawn >= t.most : std::chrono::steady_clock::now() >= t.until;
    if (t.drawn > 0 && spent) {
        t.stopped = step;
        return false;
    }
    ++t.drawn;
    return true;
}

DrawContext::TurnWalk DrawContext::begin_walk(int64_t count) const {
    if (!turn_) return {};
    Turn& t = *turn_;
    TurnWalk w{t.at, 0};
    t.at += count;
    w.first = t.stopped ? count : std::clamp<int64_t>(t.done - w.base, 0, count);
    return w;
}

std::optional<int64_t> DrawContext::end_turn() {
    const std::optional<int64_t> stopped = turn_ ? turn_->stopped : std::nullopt;
    turn_.reset();
    return stopped;
}

// ---- pictures

void DrawContext::draw_image_device(const QRect& device, const QImage& image) {
    if (!image.isNull() && !device.isEmpty()) reach_device(QRectF(device));
    if (image.isNull() || device.isEmpty() || suppressed_) return;
    begin_if_needed();
    if (!painter_ || !painter_->isActive()) return;
    // Pictures are copied onto the target whatever raster operation lines
    // and figures use.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(device, image);
    common_dirty_ = true;
    if (paper_) paper_->cover(QRectF(device), image);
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
