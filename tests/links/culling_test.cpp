// Drawing only what the visible area shows: items wholly outside it are
// recorded but not drawn, and no pixel inside it changes for that, whatever
// the shapes, labels (wrapped ones spill beyond their rectangles), routes
// (curves bulge beside their ends), free shapes (rotated ones turn) and
// plotted points (labelled with their coordinates).
#include <gtest/gtest.h>

#include <random>

#include "links/context.h"
#include "links/label_boxes.h"
#include "links/link_tables.h"
#include "links/shape_draw.h"
#include "links_support.h"
#include "objects/object_tables.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

using Culling = test::LinkDocumentOn<LinksContext>;

struct Painted {
    QImage image;
    std::vector<ObjRectRec> objects;
    std::vector<LabelPtRec> links;
};

// Paints level 1 into a 2400 x 2000 image at one pixel per unit, drawing
// only what meets `visible` when it is given.
Painted paint_with(LinksContext& p, std::optional<QRect> visible) {
    Painted out;
    out.image = QImage(2400, 2000, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    {
        DrawContext dc(&out.image);
        dc.set_mapping(test::unit_mapping(2000));
        dc.set_visible_area(visible);
        obj_clear_rects(p);
        link_clear_label_boxes(p);
        dc.set_font(obj_font(p, font_kind_object));
        view_draw_links_and_objects(p, dc, 1, false, LevelPlace{});
        view_draw_shapes(p, dc, 1);
        dc.end();
    }
    out.objects = p.objects.objrect.to_vector();
    out.links = link_drawn_geometry(p);
    return out;
}

// How a culled paint compares with the whole one: pixels that differ
// inside the visible area, pixels the whole paint inked there, and pixels
// that differ well outside it (every fourth row and column).
struct Compared {
    int differing = 0, inked = 0, outside = 0;
};

Compared compare(const Painted& culled, const Painted& whole, const QRect& visible) {
    Compared c;
    for (int y = visible.top(); y <= visible.bottom(); ++y)
        for (int x = visible.left(); x <= visible.right(); ++x) {
            c.differing += culled.image.pixel(x, y) != whole.image.pixel(x, y);
            c.inked += whole.image.pixel(x, y) != qRgb(255, 255, 255);
        }
    for (int y = 0; y < whole.image.height(); y += 4)
        for (int x = 0; x < whole.image.width(); x += 4)
            if (!visible.adjusted(-400, -400, 400, 400).contains(x, y))
                c.outside += culled.image.pixel(x, y) != whole.image.pixel(x, y);
    return c;
}

TEST_F(Culling, ItemsOutsideTheVisibleAreaAreRecordedAndNoVisiblePixelChanges) {
    std::mt19937 rng(7);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    LinksContext& p = prog();
    doc_set_param(p, param_opaque_labels, 0);
    const int32_t shapes[] = {obj_shape_box,    obj_shape_bar,      obj_shape_ellipse,  obj_shape_circle,
                              obj_shape_square, obj_shape_diamond,  obj_shape_line1,    obj_shape_line2,
                              obj_shape_polygon3, obj_shape_polygon8, obj_shape_symbol, 0};
    const std::string words[] = {"a", "label", "spilling", "beyond", "its", "box", "WWWWWWWWWWWWWWWW"};
    for (uint16_t id = 1; id <= 160; ++id) {
        JRec o = test::object_at(id, any(-600, 3000), any(-600, 2600), 1, shapes[any(0, 11)]);
        o.size = any(0, 4) == 0 ? 0 : any(1, 40);
        o.colour = any(0, 15);
        for (int w = any(1, 8); w > 0; --w) o.id_text += words[any(0, 6)] + " ";
        if (any(0, 2) == 0) o.flags |= obj_flag_hide_id, o.ext = o.id_text + "\nsecond line";
        if (any(0, 3) == 0) o.ext = std::string(size_t(any(0, 2000)), 'x');  // a deep Box
        p.doc.j.append(o);
    }
    for (int i = 0; i < 160; ++i) {
        BRec l;
        l.from = uint16_t(any(1, 160));
        l.to = uint16_t(any(1, 160));
        const int routes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        l.route_style = routes[any(0, 11)] * 256 + any(0, 6);
        l.flags = any(0, 0xFFFF);
        l.colour_label_pos = uint32_t(any(0, 15)) + uint32_t(any(0, 100)) * 65536;
        for (int w = any(0, 5); w > 0; --w) l.label += words[any(0, 6)] + " ";
        p.doc.b.append(l);
    }
    for (uint16_t id = 1; id <= 60; ++id) {
        const int l = any(-800, 3200), t = any(-800, 2800);
        p.doc.s.append(SRec{id, any(1, 23), 1, uint16_t(any(0, 7) * 256 + any(0, 15)), any(0, 0x3FF), l, t,
                            l + any(-900, 900), t + any(-900, 900)});
    }

    const QRect visible(700, 600, 1000, 800);
    // The first paint settles what painting itself settles (the fonts Qt
    // resolves on first use); the comparison is between later paints.
    paint_with(p, std::nullopt);
    const Painted whole = paint_with(p, std::nullopt);
    const Painted culled = paint_with(p, visible);
    EXPECT_EQ(culled.objects, whole.objects);
    EXPECT_EQ(culled.links, whole.links);
    const Compared c = compare(culled, whole, visible);
    EXPECT_EQ(c.differing, 0);
    EXPECT_GT(c.inked, 10000);  // the area showed a busy diagram
    // Outside the area far less was drawn.
    EXPECT_GT(c.outside, 1000);
}

TEST_F(Culling, LabelsTooSmallToReadAreLeftOutButTheirBoxesRecorded) {
    LinksContext& p = prog();
    doc_set_param(p, param_opaque_labels, 0);
    add_link(10, {200, 400}, {1200, 400}, link_route_straight, 0, 0, "Hello", test::link_colour, link_label_center);
    JRec box = test::object_at(20, 700, 1200, 1, obj_shape_box);
    box.id_text = "Readable";
    box.size = 15;
    p.doc.j.append(box);
    const auto ink_near = [&](const QImage& image, Rct r) {
        int n = 0;
        for (int y = r.bottom; y <= r.top; ++y)
            for (int x = r.left; x <= r.right; ++x) n += image.pixel(x, 2000 - y) != qRgb(255, 255, 255);
        return n;
    };
    const Painted large = paint_with(p, QRect(0, 0, 2400, 2000));
    // The same diagram with its fonts at 3 pixels.
    doc_set_param(p, param_font_label_size, -9);
    doc_set_param(p, param_font_object_size, -9);
    const Painted small = paint_with(p, QRect(0, 0, 2400, 2000));
    ASSERT_EQ(small.links.size(), 1u);
    EXPECT_EQ((Pnt{small.links[0].lx, small.links[0].ly}), (Pnt{large.links[0].lx, large.links[0].ly}));
    ASSERT_EQ(small.objects.size(), 3u);  // the link's two ends and the box
    // The label's text hangs from 25 units below its reference point,
    // across the link: it is looked for above and below the line.
    const auto label_ink = [&](const QImage& image) {
        return ink_near(image, Rct{560, 425, 840, 406}) + ink_near(image, Rct{560, 394, 840, 370});
    };
    EXPECT_GT(label_ink(large.image), 20);
    EXPECT_EQ(label_ink(small.image), 0);
}

// The shapes a paint finds by their reach are taken again from the shape
// table once it has changed: a shape moved, one added and one removed after
// a paint are drawn where the table now has them, on a paint of part of the
// diagram as on a whole one.
TEST_F(Culling, ShapesChangedAfterAPaintAreDrawnAsTheTableNowHasThem) {
    LinksContext& p = prog();
    const auto solid_box = [](uint16_t id, int32_t x, int32_t y) {
        return SRec{id, shape_kind_rectangle, 1, 0, 1 << 8, x, y + 100, x + 100, y};  // black, solid fill
    };
    const auto ink_at = [](const QImage& image, int32_t x, int32_t y) {
        return image.pixel(x + 50, 2000 - (y + 50)) != qRgb(255, 255, 255);
    };
    p.doc.s.append(solid_box(1, 800, 800));
    p.doc.s.append(solid_box(2, 1200, 800));
    const QRect visible(600, 600, 1200, 1000);
    for (const std::optional<QRect>& area : {std::optional<QRect>(visible), std::optional<QRect>()}) {
        const Painted before = paint_with(p, area);
        ASSERT_TRUE(ink_at(before.image, 800, 800));
        ASSERT_TRUE(ink_at(before.image, 1200, 800));
        p.doc.s.take_this(p.doc.s.first_with_key(1));
        p.doc.s.append(solid_box(1, 900, 1100));
        p.doc.s.take_this(p.doc.s.first_with_key(2));
        p.doc.s.append(solid_box(3, 1300, 1000));
        const Painted after = paint_with(p, area);
        EXPECT_FALSE(ink_at(after.image, 800, 800));
        EXPECT_TRUE(ink_at(after.image, 900, 1100));
        EXPECT_FALSE(ink_at(after.image, 1200, 800));
        EXPECT_TRUE(ink_at(after.image, 1300, 1000));
        p.doc.s.clear();
        p.doc.s.append(solid_box(1, 800, 800));
        p.doc.s.append(solid_box(2, 1200, 800));
    }
}

// Arc shapes are culled by the box of the arc they draw, which is nearly
// straight for one sign of curvature and nearly a whole large circle for the
// other: across every curvature and direction of their ends, no pixel of the
// visible area changes, and arcs far from it are left out.
TEST_F(Culling, ArcShapesAreLeftOutOnlyWhereTheirArcDoesNotReach) {
    std::mt19937 rng(11);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    LinksContext& p = prog();
    for (uint16_t id = 1; id <= 400; ++id) {
        const int l = any(-400, 2800), t = any(-400, 2400);
        const int32_t kind = any(0, 1) ? shape_kind_arc1 : shape_kind_arc2;
        // Mostly short arcs, as drawn; some as long as the area is wide.
        const int span = any(0, 4) == 0 ? 900 : 150;
        p.doc.s.append(SRec{id, kind, 1, uint16_t(any(0, 255) * 256 + any(0, 15)), any(0, 0x3FF), l, t,
                            l + any(-span, span), t + any(-span, span)});
    }
    const QRect visible(700, 600, 1000, 800);
    paint_with(p, std::nullopt);
    const Painted whole = paint_with(p, std::nullopt);
    const Painted culled = paint_with(p, visible);
    const Compared c = compare(culled, whole, visible);
    EXPECT_EQ(c.differing, 0);
    EXPECT_GT(c.inked, 2000);
    EXPECT_GT(c.outside, 1500);
}

// Paints the points of level 1 alone, as paint_with paints the other items.
QImage paint_points_with(LinksContext& p, std::optional<QRect> visible, Pen* pen_left = nullptr,
                         ColourValue* text_left = nullptr) {
    QImage image(2400, 2000, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawContext dc(&image);
    dc.set_mapping(test::unit_mapping(2000));
    dc.set_visible_area(visible);
    view_draw_points(p, dc, 1);
    if (pen_left) *pen_left = dc.pen();
    if (text_left) *text_left = dc.text_colour();
    dc.end();
    return image;
}

// Points are left out before they are drawn where their symbol and label
// cannot reach the visible area: every symbol (and codes that draw nothing),
// labelled with their coordinates, around and across the area's edges. No
// pixel of the area changes, and the drawing state the pass leaves is the
// one drawing all of them leaves.
TEST_F(Culling, PointsOutsideTheVisibleAreaAreLeftOutAndNoVisiblePixelChanges) {
    std::mt19937 rng(5);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    LinksContext& p = prog();
    const QRect visible(700, 600, 1000, 800);
    for (int i = 0; i < 4000; ++i) {
        // Half of them near the area's edges, where labels and figures
        // reach across them.
        const bool edge = any(0, 1) == 0;
        const int32_t x = edge ? (any(0, 1) ? 700 : 1700) + any(-300, 40) : any(-600, 3000);
        const int32_t y = edge ? any(-200, 2200) : any(-600, 2600);
        p.doc.xy.append(XYRec{any(0, 8), any(0, 5) == 0 ? 2 : 1, x, y, int32_t(any(0, 0xFFFFFF))});
    }
    for (int32_t show_xy : {0, 1}) {
        SCOPED_TRACE(show_xy ? "labelled" : "unlabelled");
        doc_set_param(p, param_points_show_xy, show_xy);
        Pen whole_pen, culled_pen;
        ColourValue whole_text = colour_black, culled_text = colour_white;
        const QImage whole = paint_points_with(p, std::nullopt, &whole_pen, &whole_text);
        const QImage culled = paint_points_with(p, visible, &culled_pen, &culled_text);
        int differing = 0, inked = 0, outside = 0;
        for (int y = visible.top(); y <= visible.bottom(); ++y)
            for (int x = visible.left(); x <= visible.right(); ++x) {
                differing += culled.pixel(x, y) != whole.pixel(x, y);
                inked += whole.pixel(x, y) != qRgb(255, 255, 255);
            }
        for (int y = 0; y < whole.height(); y += 2)
            for (int x = 0; x < whole.width(); x += 2)
                if (!visible.adjusted(-600, -600, 600, 600).contains(x, y)) outside += culled.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 2000);
        EXPECT_GT(outside, 200);  // those far from it were left out
        EXPECT_EQ(culled_pen, whole_pen);
        EXPECT_EQ(culled_text, whole_text);
    }
}

// The points a paint finds by their reach are taken again from the point
// table once it has changed: a point moved, one added and one removed after
// a paint are drawn where the table now has them.
TEST_F(Culling, PointsChangedAfterAPaintAreDrawnAsTheTableNowHasThem) {
    LinksContext& p = prog();
    const auto ink_at = [](const QImage& image, int32_t x, int32_t y) {
        return image.pixel(x + 1, 2000 - (y + 1)) != qRgb(255, 255, 255);
    };
    const QRect visible(600, 600, 1200, 1000);
    for (const std::optional<QRect>& area : {std::optional<QRect>(visible), std::optional<QRect>()}) {
        p.doc.xy.append(XYRec{1, 1, 800, 800, 0});
        p.doc.xy.append(XYRec{1, 1, 1200, 800, 0});
        const QImage before = paint_points_with(p, area);
        ASSERT_TRUE(ink_at(before, 800, 800));
        ASSERT_TRUE(ink_at(before, 1200, 800));
        p.doc.xy.remove_first([](const XYRec& r) { return r.x == 800; });
        p.doc.xy.append(XYRec{1, 1, 900, 1100, 0});
        p.doc.xy.remove_first([](const XYRec& r) { return r.x == 1200; });
        p.doc.xy.prepend(XYRec{1, 1, 1300, 1000, 0});
        const QImage after = paint_points_with(p, area);
        EXPECT_FALSE(ink_at(after, 800, 800));
        EXPECT_TRUE(ink_at(after, 900, 1100));
        EXPECT_FALSE(ink_at(after, 1200, 800));
        EXPECT_TRUE(ink_at(after, 1300, 1000));
        p.doc.xy.clear();
    }
}

}  // namespace
}  // namespace vp
