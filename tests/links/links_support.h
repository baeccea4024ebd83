// Rendering links, shapes, points and frames of a test document into an
// image at one pixel per diagram unit, and reading pixels at diagram points.
#pragma once

#include <QImage>

#include <cmath>
#include <string>

#include "diagram_picture.h"
#include "links/context.h"
#include "links/label_boxes.h"
#include "links/link_render.h"
#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "objects/object_render.h"
#include "platform/draw_context.h"
#include "store/records.h"
#include "object_builder.h"
#include "test_support.h"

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

// Paints level as the view's renderer does at level 1 and 100 percent: links
// and objects, shapes, points and frames, after emptying the caches of the
// last paint.
inline Picture paint_level(LinksContext& p, int32_t level, int width = 2400, int height = 2000) {
    Picture out;
    out.image = QImage(width, height, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    out.mapping = unit_mapping(height);
    {
        DrawContext dc(&out.image);
        dc.set_mapping(out.mapping);
        obj_clear_rects(p);
        link_clear_label_boxes(p);
        dc.set_font(obj_font(p, font_kind_object));
        view_draw_links_and_objects(p, dc, level, false, LevelPlace{});
        view_draw_shapes(p, dc, level);
        view_draw_points(p, dc, level);
        view_draw_frames(p, dc);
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
    return object(id).label("").level(level).at(x, y).colour(11).action(12).shape(shape).size(1);  // 11: silver
}

inline QColor palette_qcolor(const LinksContext& p, int32_t index) {
    return to_qcolor(obj_palette_color(p, index).value_or(colour_black));
}

inline constexpr int32_t link_colour = 2;  // blue
inline const QColor white(Qt::white);
inline const QColor black(Qt::black);

// Both ends at the objects' centres, so that the routes can be checked
// against hand-computed points.
inline constexpr int32_t centre_ends = 0x0101;

template <class Context>
class LinkDocumentOn : public ContextTest<Context> {
protected:
    // A pair of objects and one link from the first to the second.
    void add_link(uint16_t from, Pnt a, Pnt b, int32_t route, int32_t style = 0, int32_t flags = 0,
                  std::string label = "", int32_t colour = link_colour, uint32_t cell = 0) {
        this->prog().doc.j.append(object_at(from, a.x, a.y));
        this->prog().doc.j.append(object_at(uint16_t(from + 1), b.x, b.y));
        BRec l;
        l.from = from;
        l.to = uint16_t(from + 1);
        l.flags = flags;
        l.route_style = route * 256 + style;
        l.colour_label_pos = uint32_t(colour) + cell * 65536;
        l.ends = centre_ends;
        l.label = std::move(label);
        this->prog().doc.b.append(l);
    }
    void paint() {
        // Labels hidden unless a test shows them: only the lines count here.
        out = paint_level(this->prog(), 1, 2400, 2400);
        if (qEnvironmentVariableIsSet("VORNPAD_SAVE_RENDER"))
            out.image.save(qEnvironmentVariable("VORNPAD_SAVE_RENDER"));
    }
    QColor blue() { return palette_qcolor(this->prog(), link_colour); }
    Picture out;
};

}  // namespace vp::test
