// The view's renderer over the links of a document: what it answers of the
// last paint, and the order of its passes over the levels.
#include <gtest/gtest.h>

#include "links/label_boxes.h"
#include "links/link_render.h"
#include "links/link_tables.h"
#include "links/links_support.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "view/context.h"
#include "view/diagram_renderer.h"
#include "view/view_paint.h"

namespace vp {
namespace {

using test::black;

class LinkDocument : public test::LinkDocumentOn<ViewContext> {};

TEST_F(LinkDocument, LabelBoxesRecordedDuringPaintAreFoundAfterwards) {
    doc_set_param(prog(), param_opaque_labels, 0);
    // A flat label at "Center" on a straight link, a multi-line one, a link
    // whose from object hides its links, and a link with no label.
    add_link(10, {200, 400}, {1200, 400}, link_route_straight, 0, 0, "Hello", 0, link_label_center);
    add_link(20, {200, 1200}, {1200, 1200}, link_route_vert_horz, 0, link_flag_multiline, "a b c", 0);
    add_link(30, {200, 1800}, {1200, 1800}, link_route_straight, 0, 0, "hidden", 0);
    prog().doc.j.remove_first([](const JRec& o) { return o.id == 30; });
    JRec hider = test::object_at(30, 200, 1800);
    hider.flags = obj_flag_hide_links;
    prog().doc.j.append(hider);
    add_link(40, {1400, 600}, {2200, 600}, link_route_straight);
    paint();

    const std::optional<LabelPtRec> a = link_get_drawn_box(prog(), 10, 11);
    ASSERT_TRUE(a);
    EXPECT_EQ((Pnt{a->px, a->py}), (Pnt{700, 400}));
    // Cell 46: column 5, row 4: reference (px, py + 50), grab point 60 below.
    EXPECT_EQ((Pnt{a->lx, a->ly}), (Pnt{700, 390}));
    // The label was drawn from its box's first edge, 25 units below the
    // reference point, downward: ink there and none above it.
    EXPECT_GT(out.count(Rct{575, 425, 825, 375}, black), 20);
    EXPECT_EQ(out.count(Rct{575, 475, 825, 427}, black), 0);
    // Vert-Horz: the anchor is the middle of the vertical leg.
    const std::optional<LabelPtRec> b = link_get_drawn_box(prog(), 20, 21);
    ASSERT_TRUE(b);
    EXPECT_EQ((Pnt{b->px, b->py}), (Pnt{200, 1200}));
    EXPECT_FALSE(link_get_drawn_box(prog(), 30, 31));
    const std::optional<LabelPtRec> d = link_get_drawn_box(prog(), 40, 41);
    ASSERT_TRUE(d);
    EXPECT_EQ((Pnt{d->lx, d->ly}), (Pnt{d->px, d->py}));  // no label

    const std::vector<LabelPtRec> all = link_drawn_geometry(prog());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].from, 10);
    EXPECT_EQ(all[1].route, link_route_vert_horz);
    // The drawing of a link reached its ends and its label's text; one the
    // paint did not draw reached nowhere.
    DiagramRenderer r(prog());
    const DrawnReach reach = r.drawn_link_reach(10, 11);
    ASSERT_EQ(reach.kind, DrawnReach::Kind::within);
    const auto holds = [&](Pnt at) {
        return at.x >= reach.box.left && at.x <= reach.box.right && at.y <= reach.box.top && at.y >= reach.box.bottom;
    };
    EXPECT_TRUE(holds(Pnt{200, 400}) && holds(Pnt{1200, 400}));
    ASSERT_TRUE(a->text);
    for (const Pnt& corner : a->text->corners) EXPECT_TRUE(holds(corner));
    EXPECT_EQ(r.drawn_link_reach(30, 31).kind, DrawnReach::Kind::nowhere);
    r.clear_caches();
    EXPECT_EQ(r.drawn_link_reach(10, 11).kind, DrawnReach::Kind::nowhere);
    EXPECT_TRUE(link_drawn_geometry(prog()).empty());
}


TEST_F(LinkDocument, CrossLevelLinkRunsToTheCentreDrawnBehind) {
    menu_check(prog(), mid_labels_hidden, 1);
    add_link(10, {300, 300}, {1300, 300}, link_route_straight);
    prog().doc.j.remove_first([](const JRec& o) { return o.id == 11; });
    prog().doc.j.append(test::object_at(11, 1300, 300, 2));
    // Level 2 lies behind the current level 1 and is drawn first, with the
    // same mapping here; level 1's cross-level pass then draws the link.
    QImage image(2400, 2400, QImage::Format_RGB32);
    image.fill(Qt::white);
    DiagramRenderer r(prog());
    {
        DrawContext dc(&image);
        dc.set_mapping(test::unit_mapping(2400));
        r.clear_caches();
        r.draw_links_and_objects(dc, 2, paint_window);
        EXPECT_FALSE(link_get_drawn_box(prog(), 10, 11));  // not on level 2's pass
        r.draw_links_and_objects(dc, 1, paint_window);
        dc.end();
    }
    const std::optional<LabelPtRec> box = link_get_drawn_box(prog(), 10, 11);
    ASSERT_TRUE(box);
    EXPECT_EQ((Pnt{box->x2, box->y2}), (Pnt{1300, 300}));
    const test::Picture pic{image, test::unit_mapping(2400)};
    EXPECT_EQ(pic.at(800, 300), blue());
}

}  // namespace
}  // namespace vp
