// Rendering links, shapes, points and frames of a test document into an
// image at one pixel per diagram unit, and reading pixels at diagram points.
#pragma once

#include <QImage>

#include <cmath>
#include <string>

#include "app/program.h"
#include "objects/object_labels.h"
#include "platform/draw_context.h"
#include "store/records.h"
#include "view/diagram_renderer.h"
#include "view/view_paint.h"

namespace vp::test {

// One pixel per unit, Y upward, diagram (0, 0) at the lower left corner.
inline Mapping unit_mapping(int image_height) {
    Mapping m;
    m.viewport_org = {0, image_height};
    m.viewport_ext = {1, -1};
    return m;
}

struct Picture {
    QImage image;
    Mapping mapping;

    QColor at(int32_t x, int32_t y) const {
        const Pnt d = mapping.to_device(Pnt{x, y});
        if (!image.rect().contains(d.x, d.y)) return QColor();
        return image.pixelColor(d.x, d.y);
    }
    QColor at(double x, double y) const { return at(int32_t(std::lround(x)), int32_t(std::lround(y))); }
    // Whether some pixel within radius pixels of the point has colour c.
    bool near(double x, double y, QColor c, int radius = 1) const {
        const Pnt d = mapping.to_device(Pnt{int32_t(std::lround(x)), int32_t(std::lround(y))});
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint q(d.x + dx, d.y + dy);
                if (image.rect().contains(q) && image.pixelColor(q) == c) return true;
            }
        return false;
    }
    int count(const Rct& r, QColor c) const {
        const Pnt a = mapping.to_device(Pnt{r.left, r.top});
        const Pnt b = mapping.to_device(Pnt{r.right, r.bottom});
        int n = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                if (image.rect().contains(x, y) && image.pixelColor(x, y) == c) ++n;
        return n;
    }
    int count_not(const Rct& r, QColor c) const {
        const Pnt a = mapping.to_device(Pnt{r.left, r.top});
        const Pnt b = mapping.to_device(Pnt{r.right, r.bottom});
        int n = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                if (image.rect().contains(x, y) && image.pixelColor(x, y) != c) ++n;
        return n;
    }
};

// Paints level as the view does, with the view's renderer: links and
// objects, shapes, points and frames.
inline Picture paint_level(Program& p, int32_t level, int width = 2400, int height = 2000) {
    Picture out;
    out.image = QImage(width, height, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    out.mapping = unit_mapping(height);
    DiagramRenderer r(p);
    {
        DrawContext dc(&out.image);
        dc.set_mapping(out.mapping);
        r.clear_caches();
        r.select_diagram_font(dc);
        r.draw_links_and_objects(dc, level, paint_window);
        r.draw_shapes(dc, level);
        r.draw_points(dc, level);
        r.draw_frames(dc);
        dc.end();
    }
    return out;
}

// A blank image with a drawing context at one pixel per unit.
struct Sketch {
    explicit Sketch(int width = 800, int height = 800) : image(width, height, QImage::Format_RGB32) {
        image.fill(Qt::white);
        dc = std::make_unique<DrawContext>(&image);
        dc->set_mapping(unit_mapping(height));
        dc->set_pen(Pen{PenStyle::solid, 1, colour_black});
        dc->set_brush(Brush::hollow());
    }
    Picture done() {
        dc->end();
        return Picture{image, unit_mapping(image.height())};
    }
    QImage image;
    std::unique_ptr<DrawContext> dc;
};

inline JRec object_at(uint16_t id, int32_t x, int32_t y, int32_t level = 1, int32_t shape = 164) {
    JRec o;
    o.id = id;
    o.id_text = "";
    o.level = level;
    o.x = x;
    o.y = y;
    o.colour = 11;  // silver
    o.action = 12;
    o.shape = shape;
    o.size = 1;
    return o;
}

inline QColor palette_qcolor(const Program& p, int32_t index) {
    return to_qcolor(obj_palette_color(p, index).value_or(colour_black));
}

}  // namespace vp::test
