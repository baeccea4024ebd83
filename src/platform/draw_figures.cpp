#include "platform/draw_context.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>
#include <span>

#include "platform/draw_internal.h"

namespace vp {

namespace {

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

// The places of a figure's outline: along its device points, closed when
// the figure is.
MarkPlaces along(const QPolygonF& points, bool closed, double reach) {
    MarkPlaces places;
    places.lines.push_back(points);
    if (closed && !points.isEmpty()) places.lines.back().append(points.first());
    places.reach = reach;
    return places;
}

MarkPlaces along(const QPainterPath& path, double reach) {
    MarkPlaces places;
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    places.lines.assign(polygons.begin(), polygons.end());
    places.reach = reach;
    return places;
}

QPolygonF box_outline(const QRectF& box) {
    return QPolygonF({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()});
}

}  // namespace

// How far from its points a figure's pen colours pixels: half its width,
// and the pixels the smoothing touches.
double DrawContext::pen_reach() const { return pen_pixels() / 2.0 + 1; }

void DrawContext::move_to(int32_t x, int32_t y) { position_ = {x, y}; }

void DrawContext::line_to(int32_t x, int32_t y) {
    const Pnt start = position_;
    position_ = {x, y};
    if (reaching_) {
        const Pnt a = mapping_.to_device(start), b = mapping_.to_device(position_);
        reach_figure(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)));
    }
    if (draw_grounds_only() || !can_draw()) return;
    Pnt from = mapping_.to_device(start);
    Pnt to = mapping_.to_device(position_);
    // A line of no length on the device leaves every pixel as it is, with
    // any pen (the 3-D back of a flat box draws one per box): on pixels it is
    // not drawn at all.
    if (from == to && raster_op_ == RasterOp::copy_pen && painter_->paintEngine() &&
        painter_->paintEngine()->type() == QPaintEngine::Raster)
        return;
    if (off_device(QRectF(QPointF(from.x, from.y), QPointF(to.x, to.y)))) return;
    const double o = figure_offset();
    const auto stroke = [&] {
        apply_figure_state();
        // A smooth solid line along an axis costs the painter hundreds of
        // instructions a pixel; drawn by parts it lands on the same pixels.
        if (antialiased() && pen_.style == PenStyle::solid && from != to && on_whole_pixels()) {
            const QPoint ends[2] = {QPoint(from.x, from.y), QPoint(to.x, to.y)};
            if (axis_polyline_by_parts(*painter_, ends, clipped())) return;
        }
        painter_->drawLine(QPointF(from.x + o, from.y + o), QPointF(to.x + o, to.y + o));
    };
    if (!paper_) return stroke();
    const QPolygonF ends({QPointF(from.x + o, from.y + o), QPointF(to.x + o, to.y + o)});
    draw_inked(Inked::figure, along(ends, false, pen_reach()), stroke);
}

void DrawContext::polyline(std::span<const Pnt> points) {
    if (reaching_ && points.size() >= 2) reach_figure(device_polygon(mapping_, points, 0).boundingRect());
    if (points.size() < 2 || draw_grounds_only() || !can_draw()) return;
    const QPolygonF device = device_polygon(mapping_, points, figure_offset());
    if (off_device(device.boundingRect())) return;
    const auto stroke = [&] {
        apply_figure_state();
        if (points.size() <= 8 && antialiased() && pen_.style == PenStyle::solid && on_whole_pixels()) {
            // A segment of no length between two turns (the back of a flat
            // box has one at each end) adds no pixel.
            QPoint whole[8];
            size_t n = 0;
            for (const Pnt& p : points) {
                const Pnt d = mapping_.to_device(p);
                if (n == 0 || whole[n - 1] != QPoint(d.x, d.y)) whole[n++] = QPoint(d.x, d.y);
            }
            if (axis_polyline_by_parts(*painter_, std::span<const QPoint>(whole, n), clipped())) return;
        }
        if (draw_kept_figure(device, false)) return;
        if (huge_figure(device.boundingRect())) {
            QPainterPath path;
            path.addPolygon(device);
            draw_cut_figure(path, false);
            return;
        }
        painter_->drawPolyline(device);
    };
    if (!paper_) return stroke();
    draw_inked(Inked::figure, along(device, false, pen_reach()), stroke);
}

void DrawContext::polygon(std::span<const Pnt> points) {
    if (reaching_ && points.size() >= 2) reach_figure(device_polygon(mapping_, points, 0).boundingRect());
    if (points.size() < 2 || (brush_.mark && draw_grounds_only()) || !can_draw()) return;
    const QPolygonF device = device_polygon(mapping_, points, figure_offset());
    if (off_device(device.boundingRect())) return;
    const auto fill = [&] {
        apply_figure_state();
        if (draw_kept_figure(device, true)) return;
        if (huge_figure(device.boundingRect())) {
            QPainterPath path;
            path.addPolygon(device);
            path.closeSubpath();
            path.setFillRule(Qt::OddEvenFill);
            draw_cut_figure(path, true);
            return;
        }
        draw_figure(device.boundingRect(), [&] { painter_->drawPolygon(device, Qt::OddEvenFill); }, [&] {
            QPainterPath area;
            area.addPolygon(device);
            area.setFillRule(Qt::OddEvenFill);
            return area;
        });
    };
    if (!paper_) return fill();
    MarkPlaces places = along(device, true, pen_reach());
    if (brush_.mark) places.box = device.boundingRect();
    draw_inked(Inked::figure, places, fill);
    QPainterPath covered;
    covered.addPolygon(device);
    covered.setFillRule(Qt::OddEvenFill);
    cover_paper(covered, brush_);
}

// Qt's raster engine hands every batch of 96 spans or more of a patterned
// fill to its thread pool and waits for the pool to finish: for a hatched
// figure a hundred rows high that costs more in waking threads than the
// fill itself, and it stalls the paint. Filled in bands of a few rows, each
// clipped to its rows, no batch comes near that many spans: the painter
// covers every pixel as it would in one fill (the clip drops spans, it does
// not change them), and the outline is stroked after the whole fill, as the
// painter strokes it after filling. Figures so tall that the bands would
// cost more than the pool are left to it, as are all others. A hatch the
// context draws itself is drawn as its lines within the figure's area, and
// the outline over them.
void DrawContext::draw_figure(const QRectF& box, const std::function<void()>& draw,
                              const std::function<QPainterPath()>& area) {
    constexpr int band_rows = 12;
    constexpr int most_bands = 16;
    const Qt::BrushStyle pattern = painter_->brush().style();
    if (own_hatch()) {
        const QBrush brush = painter_->brush();
        draw_hatch(area());
        painter_->setBrush(Qt::NoBrush);
        draw();
        painter_->setBrush(brush);
        return;
    }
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

namespace {

// The side of the cell of the painter's hatch patterns, in device pixels:
// their lines stand this far apart along the axes.
constexpr double hatch_cell = 8;

}  // namespace

bool DrawContext::own_hatch() const {
    const Qt::BrushStyle style = painter_->brush().style();
    if (style < Qt::HorPattern || style > Qt::DiagCrossPattern) return false;
    const QPaintEngine* engine = painter_->paintEngine();
    return pattern_scale_ != 1 || !engine || engine->type() != QPaintEngine::Raster;
}

// The lines of the hatch run through the device's origin and every cell
// from it, as the painter's own patterns do, each as wide as the pattern's
// one pixel enlarged (and no narrower than the smallest line).
void DrawContext::draw_hatch(const QPainterPath& area) {
    const QBrush brush = painter_->brush();
    const Qt::BrushStyle style = brush.style();
    const double step = hatch_cell * std::max(pattern_scale_, 1e-3);
    // Only the lines that can cross the device: a figure zoomed far in
    // reaches far beyond it.
    const QRectF device = QRectF(0, 0, device_->width(), device_->height()).adjusted(-step, -step, step, step);
    const QRectF b = area.boundingRect() & device;
    if (b.isEmpty()) return;
    QPen pen(brush.color(), std::max(pattern_scale_, smallest_line_), Qt::SolidLine, Qt::FlatCap);
    painter_->save();
    painter_->setClipPath(area, Qt::IntersectClip);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    // The multiples of step from the first at or before `from` to the last
    // at or after `to`.
    const auto each = [step](double from, double to, const std::function<void(double)>& line) {
        for (double k = std::floor(from / step); k * step <= to + step; ++k) line(k * step);
    };
    const double o = pen.widthF() / 2;  // a line's pixels lie after its place, as the pattern's do
    if (style == Qt::HorPattern || style == Qt::CrossPattern)
        each(b.top(), b.bottom(), [&](double y) { painter_->drawLine(QPointF(b.left(), y + o), QPointF(b.right(), y + o)); });
    if (style == Qt::VerPattern || style == Qt::CrossPattern)
        each(b.left(), b.right(), [&](double x) { painter_->drawLine(QPointF(x + o, b.top()), QPointF(x + o, b.bottom())); });
    // Falling from left to right as displayed: x - y is a multiple of step.
    if (style == Qt::FDiagPattern || style == Qt::DiagCrossPattern)
        each(b.left() - b.bottom(), b.right() - b.top(), [&](double c) {
            painter_->drawLine(QPointF(c + b.top() + o, b.top()), QPointF(c + b.bottom() + o, b.bottom()));
        });
    // Rising from left to right: x + y is.
    if (style == Qt::BDiagPattern || style == Qt::DiagCrossPattern)
        each(b.left() + b.top(), b.right() + b.bottom(), [&](double c) {
            painter_->drawLine(QPointF(c - b.top() + o, b.top()), QPointF(c - b.bottom() + o, b.bottom()));
        });
    painter_->restore();
}

namespace {

// How far beyond the device a figure reaches before it counts as huge.
constexpr double huge_figure_reach = 2048;
// The margin around the device to which a huge figure is cut: wider than
// the pixels an antialiased edge touches.
constexpr double huge_figure_margin = 4;
// How far beyond the cut the parts of a huge figure that are kept may reach.
constexpr double huge_figure_kept_reach = 256;

// A path cut to a rectangle for filling: every piece of its lines and
// curves that lies wholly outside the rectangle is replaced by its ends
// pulled onto the rectangle (to its nearest point) and joined there. A
// piece that lies wholly outside the rectangle lies beyond one of its
// edges, and so do the pulled ends and the lines that join them, so the
// rectangle's inside is enclosed as often as before: the fill within it is
// the same. A piece that meets the rectangle is halved until each half
// lies within `near` of it or wholly outside, and the halves kept are exact
// parts of the same line or curve.
class PathCut {
public:
    PathCut(const QRectF& cut, const QRectF& near) : cut_(cut), near_(near) {}

    QPainterPath of(const QPainterPath& path) {
        out_ = QPainterPath();
        out_.setFillRule(path.fillRule());
        QPointF start, at;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const QPointF p(e.x, e.y);
            if (e.isMoveTo()) {
                if (i > 0 && at == start) out_.closeSubpath();
                out_.moveTo(pulled(p));
                start = at = p;
            } else if (e.isLineTo()) {
                line(at, p, 0);
                at = p;
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
                const QPointF c[4] = {at, p, QPointF(c2.x, c2.y), QPointF(end.x, end.y)};
                curve(c, 0);
                at = c[3];
                i += 2;
            }
        }
        if (path.elementCount() > 1 && at == start) out_.closeSubpath();
        return out_;
    }

private:
    static constexpr int deepest = 64;

    QPointF pulled(QPointF p) const {
        return {std::clamp(p.x(), cut_.left(), cut_.right()), std::clamp(p.y(), cut_.top(), cut_.bottom())};
    }
    // Whether a piece whose points lie in box is replaced, or kept whole.
    bool outside(const QRectF& box) const {
        return box.right() < cut_.left() || box.left() > cut_.right() || box.bottom() < cut_.top() ||
               box.top() > cut_.bottom();
    }
    // (Compared edge by edge: QRectF::contains holds no box of no width or
    // height, as a piece along an axis has.)
    bool kept_whole(const QRectF& box, int depth) const {
        return depth >= deepest || (box.left() >= near_.left() && box.right() <= near_.right() &&
                                    box.top() >= near_.top() && box.bottom() <= near_.bottom());
    }
    // The piece from a to b replaced: from a's pulled point to b's.
    void replace(QPointF a, QPointF b) {
        if (out_.currentPosition() != pulled(a)) out_.lineTo(pulled(a));
        out_.lineTo(pulled(b));
    }
    // The path goes on from a, where the piece kept next begins.
    void reach(QPointF a) {
        if (out_.currentPosition() != a) out_.lineTo(a);
    }
    void line(QPointF a, QPointF b, int depth) {
        const QRectF box = QRectF(a, b).normalized();
        if (outside(box)) return replace(a, b);
        if (kept_whole(box, depth)) {
            reach(a);
            out_.lineTo(b);
            return;
        }
        const QPointF m = (a + b) / 2;
        line(a, m, depth + 1);
        line(m, b, depth + 1);
    }
    // A cubic Bezier curve of four points, within the box of its points.
    void curve(const QPointF (&c)[4], int depth) {
        // (Edge by edge: uniting boxes of single points with |= would drop
        // them, as boxes of no size.)
        double left = c[0].x(), right = left, top = c[0].y(), bottom = top;
        for (const QPointF& p : c) {
            left = std::min(left, p.x()), right = std::max(right, p.x());
            top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
        }
        const QRectF box(QPointF(left, top), QPointF(right, bottom));
        if (outside(box)) return replace(c[0], c[3]);
        if (kept_whole(box, depth)) {
            reach(c[0]);
            out_.cubicTo(c[1], c[2], c[3]);
            return;
        }
        // De Casteljau's halving.
        const QPointF ab = (c[0] + c[1]) / 2, bc = (c[1] + c[2]) / 2, cd = (c[2] + c[3]) / 2;
        const QPointF abc = (ab + bc) / 2, bcd = (bc + cd) / 2, mid = (abc + bcd) / 2;
        const QPointF first[4] = {c[0], ab, abc, mid};
        const QPointF second[4] = {mid, bcd, cd, c[3]};
        curve(first, depth + 1);
        curve(second, depth + 1);
    }

    QRectF cut_, near_;
    QPainterPath out_;
};

}  // namespace

bool DrawContext::huge_figure(const QRectF& box) {
    if (!draw_cutting_far_figures() || !on_whole_pixels()) return false;
    // Edge by edge: a figure of no width or height (a dot, a level line)
    // lies in no box for QRectF::contains.
    const QRectF b = box.normalized();
    return b.left() < -huge_figure_reach || b.top() < -huge_figure_reach ||
           b.right() > device_->width() + huge_figure_reach || b.bottom() > device_->height() + huge_figure_reach;
}

// Qt's raster engine walks the whole outline of a figure that it fills, or
// outlines with a solid pen wider than a pixel, however little of it lies
// on the device, cell by cell along each slanted edge: a figure reaching
// 300,000 pixels beyond a small canvas (a large shape zoomed far in, the
// far coordinates of a damaged document) takes it tens of milliseconds, and
// the time grows with the reach. Such a figure's fill, and such an outline
// (the region the pen covers along the whole path), are therefore filled
// cut to the device and a margin around it (PathCut), which leaves the
// device's pixels as the whole figure's (where the whole figure reaches
// beyond some 20,000 pixels, the painter's own rounding of its far points
// may shade an edge pixel by a step either way). A thinner or patterned
// outline is stroked whole, as the painter strokes those quickly at any
// size (and so keeps the phase of a pattern).
void DrawContext::draw_cut_figure(const QPainterPath& path, bool closed) {
    const QRectF cut = QRectF(0, 0, device_->width(), device_->height())
                           .adjusted(-huge_figure_margin, -huge_figure_margin, huge_figure_margin, huge_figure_margin);
    PathCut cutter(cut, cut.adjusted(-huge_figure_kept_reach, -huge_figure_kept_reach, huge_figure_kept_reach,
                                     huge_figure_kept_reach));
    const QPen pen = painter_->pen();
    const QBrush brush = painter_->brush();
    if (closed && own_hatch()) draw_hatch(cutter.of(path));
    else if (closed && brush.style() != Qt::NoBrush) painter_->fillPath(cutter.of(path), brush);
    if (pen.style() == Qt::NoPen) return;
    if (pen.style() == Qt::SolidLine && pen.widthF() > 1)
        painter_->fillPath(cutter.of(QPainterPathStroker(pen).createStroke(path)), pen.brush());
    else
        painter_->strokePath(path, pen);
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

void DrawContext::rectangle(const Rct& r) {
    if (reaching_) reach_figure(QRectF(device_rect(mapping_.to_device(r))));
    if (!can_draw()) return;
    QRect d = device_rect(mapping_.to_device(r));
    if (d.isEmpty() || off_device(QRectF(d))) return;
    // A box without outline whose corners fall on whole pixels covers those
    // pixels wholly, antialiased or not: filled as a span of pixels it has
    // the same pixels at a fraction of the cost of filling its path. (An
    // outlined box is stroked as a path: its antialiased corners are not
    // wholly covered.)
    if (pen_.style == PenStyle::null && brush_.style == BrushStyle::solid && !brush_.mark && on_whole_pixels()) {
        apply_common_state();
        painter_->fillRect(d, to_qcolor(brush_.colour));
        cover_paper(QRectF(d), brush_);
        return;
    }
    const QRect filled = d;
    if (pen_.style != PenStyle::null) d.adjust(0, 0, -1, -1);
    const double o = pen_.style != PenStyle::null ? figure_offset() : 0.0;
    const QRectF box = QRectF(d).translated(o, o);
    const auto draw = [&] {
        apply_figure_state();
        if (o != 0 && pen_.style == PenStyle::solid && brush_.style == BrushStyle::solid && on_whole_pixels() &&
            outlined_box_by_parts(*painter_, d, clipped()))
            return;
        draw_figure(box, [&] { painter_->drawRect(box); }, [&] {
            QPainterPath area;
            area.addRect(QRectF(filled));
            return area;
        });
    };
    if (!paper_) return draw();
    MarkPlaces places = along(box_outline(box), true, pen_reach());
    if (brush_.mark) places.box = box;
    draw_inked(Inked::figure, places, draw);
    cover_paper(QRectF(filled), brush_);
}

void DrawContext::round_rect(const Rct& r, int32_t corner_width, int32_t corner_height) {
    if (reaching_) reach_figure(QRectF(device_rect(mapping_.to_device(r))));
    if (!can_draw()) return;
    QRectF box = ellipse_box(r);
    if (box.width() < 0 || box.height() < 0 || off_device(box)) return;
    Pnt corner = mapping_.size_to_device({corner_width, corner_height});
    const auto rounded = [&] {
        QPainterPath path;
        path.addRoundedRect(box, magnitude(corner.x) / 2.0, magnitude(corner.y) / 2.0, Qt::AbsoluteSize);
        return path;
    };
    const auto draw = [&] {
        apply_figure_state();
        draw_figure(box, [&] {
            painter_->drawRoundedRect(box, magnitude(corner.x) / 2.0, magnitude(corner.y) / 2.0, Qt::AbsoluteSize);
        }, rounded);
    };
    if (!paper_) return draw();
    const QPainterPath path = rounded();
    MarkPlaces places = along(path, pen_reach());
    if (brush_.mark) places.box = box;
    draw_inked(Inked::figure, places, draw);
    cover_paper(path, brush_);
}

// The ellipse is drawn as the same path that arcs of it follow, so that an
// arc drawn over its outline (the highlight of a raised edge) covers exactly
// the outline's pixels.
void DrawContext::ellipse(const Rct& r) {
    if (reaching_) reach_figure(QRectF(device_rect(mapping_.to_device(r))));
    if (!can_draw()) return;
    QRectF box = ellipse_box(r);
    if (box.width() < 0 || box.height() < 0 || off_device(box)) return;
    QPainterPath path;
    path.arcMoveTo(box, 0);
    path.arcTo(box, 0, 360);
    path.closeSubpath();
    if (paper_) {
        MarkPlaces places = along(path, pen_reach());
        if (brush_.mark) places.box = box;
        draw_inked(Inked::figure, places, [&] { draw_ellipse(box, path); });
        cover_paper(path, brush_);
        return;
    }
    draw_ellipse(box, path);
}

void DrawContext::draw_ellipse(const QRectF& box, const QPainterPath& path) {
    apply_figure_state();
    // A smooth ellipse drawn again at the same place over the same one
    // colour gives the same pixels again: they are kept from its first
    // drawing and copied (its curves are not moved anywhere else, where the
    // painter's rounding could differ).
    if (huge_figure(box)) {
        draw_cut_figure(path, true);
        return;
    }
    auto* image = dynamic_cast<QImage*>(device_);
    const bool plain = (pen_.style == PenStyle::solid || pen_.style == PenStyle::null) && brush_.style != BrushStyle::hatched;
    if (plain && antialiased() && image && image->format() == QImage::Format_RGB32 && painter_->opacity() == 1.0 &&
        painter_->compositionMode() == QPainter::CompositionMode_SourceOver && on_whole_pixels() && !clipped()) {
        const int room = painter_->pen().style() == Qt::NoPen ? 2 : int(std::ceil(painter_->pen().widthF())) + 2;
        const QRect around = box.toAlignedRect().adjusted(-room, -room, room, room);
        if (image->rect().contains(around) && int64_t(around.width()) * around.height() <= kept_box_pixels) {
            if (const std::optional<QRgb> below = one_colour_below(*image, around)) {
                const QPen& pen = painter_->pen();
                const QBrush& brush = painter_->brush();
                FigureKey key = {-1,  // an ellipse
                                 int32_t(pen.style()), int32_t(std::lround(64 * pen.widthF())), int32_t(pen.color().rgba()),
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
    draw_figure(box, [&] { painter_->drawPath(path); }, [&] { return path; });
}

namespace {

// The device path of a part of the ellipse in box (kind 0 arc, 1 pie, 2
// chord) from the radial through the device point s to the one through e.
QPainterPath arc_device_path(const QRectF& box, Pnt s, Pnt e, int kind) {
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
    return path;
}

}  // namespace

// kind 0 arc, 1 pie, 2 chord.
void DrawContext::arc_path(const Rct& r, Pnt start, Pnt end, int kind) {
    if (reaching_) {
        // Only the part drawn: a link's curve is a short part of a large
        // circle.
        const QRectF whole = ellipse_box(r);
        if (whole.width() > 0 && whole.height() > 0)
            reach_figure(arc_device_path(whole, mapping_.to_device(start), mapping_.to_device(end), kind).boundingRect());
    }
    if ((kind == 0 && draw_grounds_only()) || !can_draw()) return;
    QRectF box = ellipse_box(r);
    // A part of the ellipse lies within the ellipse's box (a pie's centre
    // too).
    if (box.width() <= 0 || box.height() <= 0 || off_device(box)) return;
    const QPainterPath path = arc_device_path(box, mapping_.to_device(start), mapping_.to_device(end), kind);
    const auto draw = [&] {
        apply_figure_state();
        if (huge_figure(box)) {
            draw_cut_figure(path, kind != 0);
        } else if (kind == 0) {
            painter_->strokePath(path, painter_->pen());
        } else {
            draw_figure(box, [&] { painter_->drawPath(path); }, [&] { return path; });
        }
    };
    if (!paper_) return draw();
    MarkPlaces places = along(path, pen_reach());
    if (kind != 0 && brush_.mark) places.box = box;
    draw_inked(Inked::figure, places, draw);
    if (kind != 0) cover_paper(path, brush_);
}

void DrawContext::arc(const Rct& r, Pnt start, Pnt end) { arc_path(r, start, end, 0); }
void DrawContext::pie(const Rct& r, Pnt start, Pnt end) { arc_path(r, start, end, 1); }
void DrawContext::chord(const Rct& r, Pnt start, Pnt end) { arc_path(r, start, end, 2); }

void DrawContext::set_pixel(int32_t x, int32_t y, ColourValue c) {
    Pnt d = mapping_.to_device(Pnt{x, y});
    if (reaching_) {
        const double side = smallest_line_;
        reach_device(QRectF(d.x + 0.5 - side / 2, d.y + 0.5 - side / 2, side, side));
    }
    if (draw_grounds_only() || !can_draw()) return;
    apply_common_state();
    // A pixel of the screen is a square of the smallest line on paper,
    // centred where the pixel's centre is.
    const double side = smallest_line_;
    const QRectF pixel = side <= 1 ? QRectF(d.x, d.y, 1, 1) : QRectF(d.x + 0.5 - side / 2, d.y + 0.5 - side / 2, side, side);
    MarkPlaces places;
    places.box = pixel;
    if (side <= 1) painter_->fillRect(pixel.toRect(), to_qcolor(mark_ink(c, places)));
    else painter_->fillRect(pixel, to_qcolor(mark_ink(c, places)));
}

void DrawContext::fill_rect(const Rct& r, const Brush& given) {
    if (reaching_ && given.style != BrushStyle::hollow) reach_device(QRectF(device_rect(mapping_.to_device(r))));
    if ((given.mark && draw_grounds_only()) || !can_draw()) return;
    apply_common_state();
    QRect d = device_rect(mapping_.to_device(r));
    if (d.isEmpty() || given.style == BrushStyle::hollow) return;
    Brush brush = given;
    if (brush.mark) {
        // A mark takes the ink that reads where it lies, in one colour.
        MarkPlaces places;
        places.box = QRectF(d);
        brush = Brush::solid(mark_ink(brush.colour, places));
    }
    // On whole pixels a solid box is filled as spans of pixels, which cover
    // them as its path does (as in rectangle()).
    if (brush.style == BrushStyle::solid && on_whole_pixels()) {
        painter_->fillRect(d, to_qcolor(brush.colour));
    } else {
        painter_->setPen(Qt::NoPen);
        painter_->setBrush(qt_brush(brush));
        held_ = Held::nothing;
        draw_figure(QRectF(d), [&] { painter_->drawRect(d); }, [&] {
            QPainterPath area;
            area.addRect(QRectF(d));
            return area;
        });
    }
    if (!given.mark) cover_paper(QRectF(d), brush);
}

}  // namespace vp
