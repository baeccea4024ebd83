// A paint device that turns what is painted on it into a Qt Graphics View
// scene of the same figures: each drawing call becomes the item a Graphics
// View program would use to draw that figure, with the painter's pen, brush
// and transformation at that moment, in the order drawn (so that the scene
// stacks them as they were painted). Coordinates are the device's pixels.
//
//   rectangles and filled spans     QGraphicsRectItem
//   lines                           QGraphicsLineItem
//   polylines, curves, arcs, paths  QGraphicsPathItem
//   polygons (arrowheads, shapes)   QGraphicsPolygonItem with its fill rule
//   ellipses (a path of one whole   QGraphicsEllipseItem
//   ellipse, or an ellipse call)
//   pictures and icons              QGraphicsPixmapItem at the drawn size
//   each run of text                QGraphicsSimpleTextItem in the same font
//                                   (pixel size) and colour, on the same
//                                   base line
//
// The benches paint a diagram through the program's own drawing code onto
// it, everything drawn at once without a visible area, to get the scene of
// what the program draws.
#pragma once

#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>

#include <climits>
#include <cmath>
#include <optional>
#include <map>
#include <utility>

namespace vp::bench {

class SceneRecordingEngine : public QPaintEngine {
public:
    explicit SceneRecordingEngine(QGraphicsScene& scene) : QPaintEngine(QPaintEngine::AllFeatures), scene_(scene) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    // Drawing calls made, and items added.
    int items() const { return items_; }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) add(new QGraphicsRectItem(rects[i]), true);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) add(new QGraphicsRectItem(QRectF(rects[i])), true);
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) add(new QGraphicsLineItem(lines[i]), false);
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) add(new QGraphicsLineItem(QLineF(lines[i])), false);
    }
    void drawEllipse(const QRectF& r) override { add(new QGraphicsEllipseItem(r), true); }
    void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
    void drawPoints(const QPointF* points, int count) override {
        for (int i = 0; i < count; ++i) {
            auto* item = new QGraphicsRectItem(QRectF(points[i], QSizeF(1, 1)));
            item->setPen(Qt::NoPen);
            item->setBrush(state->pen().color());
            place(item);
        }
    }
    void drawPoints(const QPoint* points, int count) override {
        for (int i = 0; i < count; ++i) {
            const QPointF p(points[i]);
            drawPoints(&p, 1);
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPolygonF poly;
        poly.reserve(count);
        for (int i = 0; i < count; ++i) poly.append(points[i]);
        if (mode == PolylineMode) {
            QPainterPath path;
            path.addPolygon(poly);
            add(new QGraphicsPathItem(path), false);
            return;
        }
        auto* item = new QGraphicsPolygonItem(poly);
        item->setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        add(item, true);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF poly;
        for (int i = 0; i < count; ++i) poly.append(QPointF(points[i]));
        drawPolygon(poly.constData(), count, mode);
    }
    void drawPath(const QPainterPath& path) override {
        if (const std::optional<QRectF> box = whole_ellipse(path)) {
            add(new QGraphicsEllipseItem(*box), true);
            return;
        }
        add(new QGraphicsPathItem(path), true);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override { picture(r, pm.toImage(), sr); }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
        picture(r, image, sr);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF&) override {
        auto* item = new QGraphicsRectItem(r);
        item->setPen(Qt::NoPen);
        item->setBrush(QBrush(pm));
        place(item);
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        const QString text = ti.text();
        if (text.isEmpty()) return;
        QFont font = ti.font();
        // The painter draws underlines and strike-outs as rectangles of their
        // own, which the recording already holds.
        font.setUnderline(false);
        font.setStrikeOut(false);
        auto* item = new QGraphicsSimpleTextItem(text);
        item->setFont(font);
        item->setBrush(state->pen().color());
        place(item, QPointF(p.x(), p.y() - QFontMetricsF(font).ascent()));
    }

private:
    // A path of one whole ellipse, as an ellipse's outline is drawn: its
    // box.
    static std::optional<QRectF> whole_ellipse(const QPainterPath& path) {
        const int n = path.elementCount();
        if (n < 13 || n > 14 || path.elementAt(0).type != QPainterPath::MoveToElement) return std::nullopt;
        for (int i = 1; i < 13; ++i)
            if (path.elementAt(i).type != ((i - 1) % 3 == 0 ? QPainterPath::CurveToElement
                                                             : QPainterPath::CurveToDataElement))
                return std::nullopt;
        const QPointF start = path.elementAt(0), finish = path.elementAt(12);
        if (std::abs(start.x() - finish.x()) > 1e-6 || std::abs(start.y() - finish.y()) > 1e-6) return std::nullopt;
        const QRectF box = path.controlPointRect();
        // The same figure: every point of either lies on the other's outline.
        for (int i = 0; i < 8; ++i) {
            const QPointF a = path.pointAtPercent(i / 8.0);
            const double cx = box.center().x(), cy = box.center().y(), rx = box.width() / 2, ry = box.height() / 2;
            if (rx <= 0 || ry <= 0) return std::nullopt;
            const double d = std::pow((a.x() - cx) / rx, 2) + std::pow((a.y() - cy) / ry, 2);
            if (std::abs(d - 1) > 0.02) return std::nullopt;
        }
        return box;
    }

    void picture(const QRectF& r, const QImage& image, const QRectF& sr) {
        if (image.isNull() || r.isEmpty()) return;
        const QSize drawn = r.size().toSize();
        // Pictures drawn again and again (icons, symbols) share one pixmap.
        const auto key = std::make_pair(image.cacheKey(), std::make_pair(drawn.width(), drawn.height()));
        auto it = pixmaps_.find(key);
        if (it == pixmaps_.end()) {
            QImage part = sr.toRect() == image.rect() ? image : image.copy(sr.toRect());
            if (part.size() != drawn) part = part.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            it = pixmaps_.emplace(key, QPixmap::fromImage(part)).first;
        }
        place(new QGraphicsPixmapItem(it->second), r.topLeft());
    }

    template <class Item>
    void add(Item* item, bool filled) {
        item->setPen(state->pen());
        if constexpr (requires { item->setBrush(QBrush()); }) item->setBrush(filled ? state->brush() : QBrush());
        place(item);
    }

    // Adds the item drawn at `at` in the painter's coordinates, which the
    // painter's transformation takes to the device.
    void place(QGraphicsItem* item, QPointF at = {}) {
        const QTransform t = state->transform();
        if (t.isIdentity()) item->setPos(at);
        else item->setTransform(QTransform::fromTranslate(at.x(), at.y()) * t);
        scene_.addItem(item);
        ++items_;
    }

    QGraphicsScene& scene_;
    int items_ = 0;
    std::map<std::pair<qint64, std::pair<int, int>>, QPixmap> pixmaps_;
};

// The device the program paints on to fill a scene; sized and set up as the
// canvas it stands for.
class SceneRecordingDevice : public QPaintDevice {
public:
    SceneRecordingDevice(QGraphicsScene& scene, const QImage& like) : engine_(scene), like_(like) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    int items() const { return engine_.items(); }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return like_.width();
            case PdmHeight: return like_.height();
            case PdmWidthMM: return like_.widthMM();
            case PdmHeightMM: return like_.heightMM();
            case PdmNumColors: return INT_MAX;
            case PdmDepth: return 32;
            case PdmDpiX: return like_.logicalDpiX();
            case PdmDpiY: return like_.logicalDpiY();
            case PdmPhysicalDpiX: return like_.physicalDpiX();
            case PdmPhysicalDpiY: return like_.physicalDpiY();
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
            default: return QPaintDevice::metric(m);
        }
    }

private:
    mutable SceneRecordingEngine engine_;
    const QImage& like_;
};

}  // namespace vp::bench
