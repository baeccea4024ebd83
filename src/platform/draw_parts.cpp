#include "platform/draw_context.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <unordered_map>

#include "platform/draw_internal.h"

namespace vp {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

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
    if (pts.size() < 2 || clipped || painter.pen().widthF() != 1.0 || painter.pen().style() != Qt::SolidLine)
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

}  // namespace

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
    if (clipped || outline.width() <= 3 * corner || outline.height() <= 3 * corner || painter.pen().widthF() != 1.0 ||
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

}  // namespace vp
