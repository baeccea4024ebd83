// Rendering links, shapes, points and frames of a test document into an
// image at one pixel per diagram unit, and reading pixels at diagram points.
#pragma once

#include <QImage>

#include <cmath>
#include <string>

#include "diagram_picture.h"
#include "objects/object_labels.h"
#include "platform/draw_context.h"
#include "store/records.h"
#include "view/context.h"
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

struct Picture : DiagramPicture {
    bool near(double x, double y, QColor c, int radius = 1) const { return near_within(x, y, c, radius); }
};

// Paints level as the view does, with the view's renderer: links and
// objects, shapes, points and frames.
inline Picture paint_level(ViewContext& p, int32_t level, int width = 2400, int height = 2000) {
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
        return Picture{{image, unit_mapping(image.height())}};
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

inline QColor palette_qcolor(const ViewContext& p, int32_t index) {
    return to_qcolor(obj_palette_color(p, index).value_or(colour_black));
}

}  // namespace vp::test
