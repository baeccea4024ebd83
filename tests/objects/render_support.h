// Rendering a level of a test document into an image, and reading pixels at
// diagram points.
#pragma once

#include <QImage>

#include <string>

#include "diagram_picture.h"
#include "objects/context.h"
#include "objects/object_cache.h"
#include "objects/object_render.h"
#include "objects/object_target.h"
#include "platform/draw_context.h"
#include "store/records.h"
#include "object_builder.h"

namespace vp::test {

// Half a pixel per diagram unit, Y upward, diagram (0, 0) at the image's
// lower left corner.
inline Mapping half_scale_mapping(int image_height) {
    Mapping m;
    m.window_org = {0, 0};
    m.window_ext = {2, 2};
    m.viewport_org = {0, image_height};
    m.viewport_ext = {1, -1};
    return m;
}

struct Rendered : DiagramPicture {
    bool near(double x, double y, QColor c, int radius = 2) const { return near_within(x, y, c, radius); }
};

// Paints the objects of the level on white after emptying the cache, as the
// view's paint does.
inline Rendered render_level(ObjectsContext& p, int32_t level, int width = 2200, int height = 1000,
                             int32_t client_height = 900) {
    Rendered out;
    out.image = QImage(width, height, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    out.mapping = half_scale_mapping(height);
    {
        DrawContext dc(&out.image);
        dc.set_mapping(out.mapping);
        ObjTarget target(dc);
        target.current_level = level;
        target.client_height = client_height;
        obj_clear_rects(p);
        obj_draw_level(p, target, level, paint_kind_window);
        dc.end();
    }
    return out;
}

// An object of level 0 with the Open-Hypertext action, as the drawing tests
// draw it.
inline JRec make_object(uint16_t id, int32_t shape, int32_t x, int32_t y, std::string label = "Ab",
                        int32_t colour = 4, int32_t size = 15, uint16_t flags = 0, std::string ext = "") {
    return object(id).label(std::move(label)).level(0).at(x, y).colour(colour).action(12).shape(shape).size(size)
        .flags(flags).text(std::move(ext));
}

inline std::string fixture(const std::string& name) { return std::string(VORNPAD_FIXTURES) + "/objects/" + name; }

}  // namespace vp::test
