// The first paint of a large diagram measures its labels together, on a
// few threads: the picture and every recorded rectangle are those of a paint
// that measures each label on its own.
#include <gtest/gtest.h>

#include "links/label_boxes.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "platform/canvas.h"
#include "store/params.h"
#include "test_support.h"
#include "view/context.h"
#include "view/diagram_renderer.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {
namespace label_widths_test {
namespace {

// What a first paint leaves: the picture, the objects' rectangles and the
// links' label boxes.
struct Painted {
    std::vector<ObjRectRec> rects;
    std::vector<LabelPtRec> links;
    QImage image;
};

class LabelWidths : public test::ContextTest<ViewContext> {
protected:
    LabelWidths() {
        ViewContext& p = prog();
        // Labels of many lengths and letters, some repeated, some in the
        // other object font, some showing the object's text instead.
        static const char* const words[] = {"Plan", "W", "fi", "AV", "\xC9t\xE9", "\x80 12", "Budget", "ii", "Team"};
        for (uint16_t id = 1; id <= 9000; ++id) {
            JRec o;
            o.id = id;
            o.id_text = std::string(words[id % 9]) + words[(id / 9) % 9] + (id % 11 == 0 ? "" : std::to_string(id));
            o.level = 1;
            o.x = (id % 100) * 300 - 6000;
            o.y = (id / 100) * 120 - 3000;
            o.colour = 14;
            o.shape = obj_shape_box;
            o.size = 15;
            if (id % 13 == 0) o.flags |= obj_flag_alt_font;
            if (id % 17 == 0) {
                o.flags |= obj_flag_hide_id;
                o.ext = "Shown text " + std::to_string(id) + "\nsecond line";
            }
            p.doc.j.append(o);
        }
        for (uint16_t id = 1; id < 9000; id += 7) p.doc.b.append(BRec{id, uint16_t(id + 1), 0, 0, 0, 0, "link"});
        view_scroll_command(p, pos_field_zoom, scroll_set, 50);
    }

    // A first paint on a canvas of its own, so that every label is measured
    // anew, with that many threads measuring.
    Painted first_paint(int threads) {
        const int before = DrawContext::measuring_threads();
        DrawContext::set_measuring_threads(threads);
        DiagramRenderer renderer{prog()};
        auto* const kept = prog().services.renderer;
        prog().services.renderer = &renderer;
        Canvas canvas{QSize(800, 600)};
        PaintTarget target{canvas.context(), paint_window, canvas.size()};
        view_paint(prog(), target);
        DrawContext::set_measuring_threads(before);
        Painted f{prog().objects.objrect.to_vector(), link_drawn_geometry(prog()), canvas.image().copy()};
        prog().services.renderer = kept;
        return f;
    }
};

TEST_F(LabelWidths, LabelsMeasuredOnThreadsGiveThePaintOfLabelsMeasuredOneByOne) {
    const Painted alone = first_paint(1);
    const Painted together = first_paint(4);
    ASSERT_EQ(alone.rects.size(), 9000u);
    EXPECT_TRUE(alone.rects == together.rects);
    EXPECT_TRUE(alone.links == together.links);
    EXPECT_TRUE(alone.image == together.image);
    // The picture shows labelled boxes, so that the comparison covers text.
    EXPECT_GT(alone.image.width(), 0);
    int dark = 0;
    for (int y = 0; y < alone.image.height(); ++y)
        for (int x = 0; x < alone.image.width(); ++x) dark += qGray(alone.image.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(dark, 5000);
}

}  // namespace
}  // namespace label_widths_test
}  // namespace vp
