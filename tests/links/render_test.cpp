#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "links/context.h"
#include "links/label_boxes.h"
#include "links/link_render.h"
#include "links/link_tables.h"
#include "links/shape_draw.h"
#include "links_support.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

using test::link_colour;
using test::white;
using test::black;
using test::centre_ends;

using LinkDocument = test::LinkDocumentOn<LinksContext>;

// One link of every route, each from (x, 200 + row) to (x + 400, 500 + row).
TEST_F(LinkDocument, EveryRouteIsDrawnWhereItsRuleSays) {
    menu_check(prog(), mid_labels_hidden, 1);
    const int32_t routes[] = {0, 8, 1, 2, 3, 4, 5, 6, 11, 7, 9, 10, 16, 12};
    std::map<int32_t, std::pair<Pnt, Pnt>> ends;
    int i = 0;
    for (int32_t route : routes) {
        const int32_t x = 100 + 600 * (i % 4), y = 100 + 550 * (i / 4);
        const Pnt a{x, y}, b{x + 400, y + 300};
        add_link(uint16_t(10 + 2 * i), a, b, route, 0, 0, "", link_colour);
        ends[route] = {a, b};
        ++i;
    }
    paint();
    const QColor c = blue();
    auto on = [&](double x, double y, const char* what) { EXPECT_TRUE(out.near(x, y, c)) << what; };
    auto off = [&](double x, double y, const char* what) { EXPECT_FALSE(out.near(x, y, c, 2)) << what; };

    // The drawn ends are recorded for every link, at the objects' centres.
    for (const auto& [route, e] : ends) {
        const int idx = int(std::find(std::begin(routes), std::end(routes), route) - std::begin(routes));
        const std::optional<LabelPtRec> box = link_get_drawn_box(prog(), uint16_t(10 + 2 * idx), uint16_t(11 + 2 * idx));
        ASSERT_TRUE(box) << route;
        EXPECT_EQ((Pnt{box->x1, box->y1}), e.first) << route;
        EXPECT_EQ((Pnt{box->x2, box->y2}), e.second) << route;
    }
    {   // Straight: the chord.
        auto [a, b] = ends[0];
        on(a.x + 200, a.y + 150, "straight middle");
        off(a.x + 200, a.y + 190, "beside straight");
    }
    {   // Double line: 10 units either side of the chord, nothing on it.
        auto [a, b] = ends[8];
        on(a.x + 200 - 6, a.y + 150 + 8, "double left line");
        on(a.x + 200 + 6, a.y + 150 - 8, "double right line");
        off(a.x + 200, a.y + 150, "between the double lines");
    }
    {   // Vert-Horz: up from E1, then across to E2.
        auto [a, b] = ends[1];
        on(a.x, a.y + 150, "vert-horz vertical leg");
        on(a.x + 200, b.y, "vert-horz horizontal leg");
        off(a.x + 200, a.y, "vert-horz other corner");
    }
    {   // Horz-Vert: across from E1, then up to E2.
        auto [a, b] = ends[2];
        on(a.x + 200, a.y, "horz-vert horizontal leg");
        on(b.x, a.y + 150, "horz-vert vertical leg");
        off(a.x, a.y + 150, "horz-vert other corner");
    }
    {   // Vert-Horz-Vert: vertical legs to the middle height, across it.
        auto [a, b] = ends[3];
        on(a.x, a.y + 100, "vhv first leg");
        on(a.x + 200, a.y + 150, "vhv middle");
        on(b.x, b.y - 100, "vhv last leg");
        off(a.x + 200, a.y + 50, "vhv off");
    }
    {   // Horz-Vert-Horz.
        auto [a, b] = ends[4];
        on(a.x + 100, a.y, "hvh first leg");
        on(a.x + 200, a.y + 150, "hvh middle");
        on(b.x - 100, b.y, "hvh last leg");
        off(a.x + 100, a.y + 150, "hvh off");
    }
    {   // Curve 1 bulges to the left of E1->E2, Curve 2 to the right.
        auto [a, b] = ends[5];
        // Chord from (a.x, a.y) to (a.x+400, a.y+300): left normal (-0.6, 0.8).
        // The arc leaves the chord: its middle lies off the chord, on the left.
        const double mx = a.x + 200, my = a.y + 150;
        off(mx, my, "curve 1 not on the chord");
        bool left = false, right = false;
        for (int d = 5; d < 200; ++d) {
            left = left || out.near(mx - 0.6 * d, my + 0.8 * d, c, 1);
            right = right || out.near(mx + 0.6 * d, my - 0.8 * d, c, 1);
        }
        EXPECT_TRUE(left);
        EXPECT_FALSE(right);
        auto [a2, b2] = ends[6];
        const double nx = a2.x + 200, ny = a2.y + 150;
        left = right = false;
        for (int d = 5; d < 200; ++d) {
            left = left || out.near(nx - 0.6 * d, ny + 0.8 * d, c, 1);
            right = right || out.near(nx + 0.6 * d, ny - 0.8 * d, c, 1);
        }
        EXPECT_FALSE(left);
        EXPECT_TRUE(right);
    }
    {   // Arc: the quarter of the ellipse centred (X2, Y1), half-axes 400 and
        // 300, between E1 and E2, bulging away from the centre.
        auto [a, b] = ends[11];
        const double s = std::sqrt(0.5);
        on(b.x - 400 * s, a.y + 300 * s, "arc quarter");
        off(b.x - 400 * s, a.y - 300 * s, "arc other quarter");
        off(a.x + 200, a.y + 150, "arc chord");
    }
    {   // Tapered: a filled wedge, tip at E2, base 50 wide 25 units from E1.
        auto [a, b] = ends[7];
        on(a.x + 200, a.y + 150, "wedge axis filled");
        on(a.x + 0.8 * 30 - 0.6 * 20, a.y + 0.6 * 30 + 0.8 * 20, "wedge near its base");
        off(a.x + 0.8 * 100 - 0.6 * 40, a.y + 0.6 * 100 + 0.8 * 40, "outside the wedge");
    }
    {   // Temporary sequence link: the wedge outlined, hollow.
        auto [a, b] = ends[16];
        off(a.x + 0.8 * 100, a.y + 0.6 * 100, "sequence wedge hollow");
        on(a.x + 0.8 * 25 - 0.6 * 25, a.y + 0.6 * 25 + 0.8 * 25, "sequence wedge base corner");
    }
    {   // Slope-Horz: 45 degrees up to E2's height, then across.
        auto [a, b] = ends[9];
        on(a.x + 150, a.y + 150, "slope leg");
        on(a.x + 350, b.y, "horizontal leg after the slope");
        off(a.x + 200, a.y, "slope-horz off");
    }
    {   // Horz-Slope: across, then 45 degrees up to E2.
        auto [a, b] = ends[10];
        on(a.x + 50, a.y, "horizontal leg before the slope");
        on(b.x - 150, b.y - 150, "slope leg");
        off(a.x + 200, b.y, "horz-slope off");
    }
    {   // Route 12 has no rule: nothing drawn, yet the link is recorded.
        auto [a, b] = ends[12];
        off(a.x + 200, a.y + 150, "route 12");
    }
}

TEST_F(LinkDocument, ArrowheadsPointOutwardAtBothEnds) {
    menu_check(prog(), mid_labels_hidden, 1);
    // A straight link with one filled head at each end (kind 1: flag bit 6).
    add_link(10, {300, 300}, {900, 300}, link_route_straight, 0, 0x1 | 0x10 | 0x40);
    // A Horz-Vert link with two open heads at its to-end, pointing up.
    add_link(20, {300, 800}, {900, 1400}, link_route_horz_vert, 0, 0x2);
    paint();
    const QColor c = blue();
    // To-end: tip at (900, 300), base at x = 858, 14 to either side.
    EXPECT_EQ(out.at(870, 305), c);
    EXPECT_TRUE(out.near(858, 314, c));
    EXPECT_FALSE(out.near(930, 312, c, 2));
    // From-end: tip at (300, 300), base at x = 342.
    EXPECT_EQ(out.at(330, 305), c);
    EXPECT_TRUE(out.near(342, 286, c));
    EXPECT_FALSE(out.near(270, 312, c, 2));
    // Leg heads on the vertical leg ending at (900, 1400): wings at 1365 and
    // a second head 35 units back.
    EXPECT_TRUE(out.near(893, 1365, c));
    EXPECT_TRUE(out.near(907, 1365, c));
    EXPECT_TRUE(out.near(893, 1330, c));
    EXPECT_FALSE(out.near(893, 1435, c, 2));
}

TEST_F(LinkDocument, LineStylesSelectTheirPens) {
    menu_check(prog(), mid_labels_hidden, 1);
    struct Case {
        int32_t style, flags;
        std::string label;
        int32_t half_width;  // pixels that must be inked beside the axis
        bool drawn;
        bool broken;         // dashes or dots leave gaps along the axis
    };
    const Case cases[] = {
        {0, 0, "", 0, true, false},          {0, link_flag_thick, "", 3, true, false},
        {1, 0, "", 0, true, true},           {2, 0, "", 0, true, true},
        {3, 0, "", 0, true, true},           {4, 0, "", 0, true, true},
        {5, 0, "", 0, false, false},         {6, 0, "", 4, true, false},
        {7, 0, "12", 6, true, false},        {7, 0, "word", 4, true, false},
        {7, 0, "9999999", 4, true, false},   {8, 0, "", 0, true, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        const int32_t y = 150 + 180 * i;
        add_link(uint16_t(10 + 2 * i), {100, y}, {1900, y}, link_route_straight, c.style, c.flags, c.label);
        ++i;
    }
    paint();
    const QColor col = blue();
    i = 0;
    for (const Case& c : cases) {
        const int32_t y = 150 + 180 * i++;
        const int inked = out.count(Rct{400, y, 1600, y}, col);
        if (!c.drawn) {
            EXPECT_EQ(inked, 0) << c.style;
            continue;
        }
        if (c.broken) {
            EXPECT_GT(inked, 100) << c.style;
            EXPECT_LT(inked, 1150) << c.style;
        } else {
            EXPECT_GE(inked, 1190) << c.style;
        }
        if (c.half_width > 0) {
            EXPECT_EQ(out.at(1000, y + c.half_width - 1), col) << c.style << c.label;
            EXPECT_NE(out.at(1000, y + c.half_width + 2), col) << c.style << c.label;
        } else {
            EXPECT_NE(out.at(1000, y + 2), col) << c.style;
        }
    }
}

TEST_F(LinkDocument, CriticalPathIsWideAndRed) {
    menu_check(prog(), mid_labels_hidden, 1);
    add_link(10, {100, 500}, {1900, 500}, link_route_straight, 2, link_flag_critical);
    paint();
    const QColor red = test::palette_qcolor(prog(), 4);
    EXPECT_EQ(out.count(Rct{400, 500, 1600, 500}, red), 1201);
    EXPECT_EQ(out.at(1000, 503), red);
    EXPECT_EQ(out.count(Rct{400, 600, 1600, 400}, blue()), 0);
}

TEST_F(LinkDocument, HiddenLabelsStillRecordTheLink) {
    menu_check(prog(), mid_labels_hidden, 1);
    add_link(10, {200, 400}, {1200, 400}, link_route_straight, 0, 0, "Hello", 0);
    paint();
    const std::optional<LabelPtRec> a = link_get_drawn_box(prog(), 10, 11);
    ASSERT_TRUE(a);
    EXPECT_EQ((Pnt{a->lx, a->ly}), (Pnt{a->px, a->py}));
    EXPECT_EQ(out.count(Rct{575, 525, 825, 410}, black), 0);
}

TEST_F(LinkDocument, MarkedLinkGetsThreeHandles) {
    menu_check(prog(), mid_labels_hidden, 1);
    add_link(10, {300, 400}, {1300, 400}, link_route_straight);
    prog().registry.marked_link.append(MarkedLinkRec{10, 11});
    paint();
    for (int32_t x : {300, 1300, 800}) {
        EXPECT_EQ(out.at(x + 6, 406), white) << x;
        EXPECT_TRUE(out.near(x + 12, 406, black)) << x;
    }
}

TEST_F(LinkDocument, SnapDrawsNearlyVerticalLinksVertical) {
    menu_check(prog(), mid_labels_hidden, 1);
    doc_set_param(prog(), param_snap_links, 20);
    add_link(10, {500, 300}, {515, 1300}, link_route_straight);
    paint();
    EXPECT_EQ(out.at(500, 1200), blue());
    EXPECT_NE(out.at(514, 1200), blue());
    const std::optional<LabelPtRec> a = link_get_drawn_box(prog(), 10, 11);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->x2, 515);  // the cache keeps the unsnapped end
}

TEST_F(LinkDocument, CrossLevelLinkIsDrawnFromTheLowerLevelsPass) {
    menu_check(prog(), mid_labels_hidden, 1);
    add_link(10, {300, 300}, {1300, 300}, link_route_straight);
    // Move the to object to level 2: without a drawn centre the link is
    // skipped.
    prog().doc.j.remove_first([](const JRec& o) { return o.id == 11; });
    prog().doc.j.append(test::object_at(11, 1300, 300, 2));
    paint();
    EXPECT_FALSE(link_get_drawn_box(prog(), 10, 11));
    EXPECT_EQ(out.count(Rct{500, 300, 1100, 300}, blue()), 0);
}

// ---- shapes

class ShapeDocument : public test::ContextTest<LinksContext> {
protected:
    void add(uint16_t id, int32_t kind, Rct r, int32_t fill = 0, int32_t bits = 0, int32_t curvature = 0,
             int32_t colour = link_colour) {
        SRec s;
        s.id = id;
        s.kind = kind;
        s.level = 1;
        s.curve_colour = uint16_t(curvature * 256 + colour);
        s.fill_pen = fill * 256 + bits;
        s.left = r.left;
        s.top = r.top;
        s.right = r.right;
        s.bottom = r.bottom;
        prog().doc.s.append(s);
    }
    Rct at(int32_t x, int32_t y, Rct r) { return {r.left + x, r.top + y, r.right + x, r.bottom + y}; }
    void paint() {
        out = test::paint_level(prog(), 1, 2400, 2400);
        if (qEnvironmentVariableIsSet("VORNPAD_SAVE_RENDER"))
            out.image.save(qEnvironmentVariable("VORNPAD_SAVE_RENDER"));
    }
    QColor blue() { return test::palette_qcolor(prog(), link_colour); }
    test::Picture out;
};


TEST_F(ShapeDocument, EveryKindDrawsItsFigure) {
    const Rct box{0, 100, 200, 0};
    add(1, shape_kind_rectangle, at(100, 2100, box));
    add(2, shape_kind_round_rect, at(400, 2100, Rct{0, 120, 300, 0}));
    add(3, shape_kind_ellipse, at(800, 2100, box));
    add(4, shape_kind_diamond, at(1100, 2100, box), shape_fill_solid);
    add(5, shape_kind_triangle1, at(1400, 2100, box), shape_fill_solid);
    add(6, shape_kind_triangle2, at(1700, 2100, box), shape_fill_solid);
    add(7, shape_kind_line, at(100, 1700, box));
    add(8, shape_kind_corner, at(400, 1700, box));
    add(9, shape_kind_arc2, at(700, 1700, Rct{0, 0, 200, 0}), 0, 0, 50);
    add(23, shape_kind_arc1, at(1000, 1700, Rct{0, 0, 200, 0}), 0, 0, 50);
    add(10, shape_kind_semi_ellipse1, at(1400, 1700, box), shape_fill_solid);
    add(11, shape_kind_semi_ellipse2, at(1900, 1700, Rct{0, 100, 100, 0}), shape_fill_solid);
    add(12, shape_kind_ellip_line1, at(100, 1200, box));
    add(13, shape_kind_ellip_line2, at(600, 1200, Rct{0, 100, 100, 0}));
    add(14, shape_kind_arrow1, at(900, 1200, Rct{0, 0, 200, 0}));
    add(15, shape_kind_arrow2, at(1300, 1200, Rct{0, 0, 200, 0}));
    add(21, shape_kind_bracket1, at(100, 800, box));
    add(22, shape_kind_bracket2, at(400, 800, box));
    add(25, shape_kind_handles, at(700, 800, box));
    add(16, shape_kind_point, at(1100, 800, box), shape_fill_solid);
    add(30, shape_kind_rectangle, at(1400, 800, box), shape_fill_solid, shape_flag_rotated);
    add(31, shape_kind_triangle1, at(1700, 800, box), shape_fill_solid, shape_flag_rotated);
    add(32, shape_kind_semi_ellipse1, at(100, 300, box), shape_fill_solid, shape_flag_rotated);
    add(33, shape_kind_bracket1, at(500, 300, box), 0, shape_flag_rotated);
    paint();
    const QColor c = blue();
    auto on = [&](double x, double y, const char* w) { EXPECT_TRUE(out.near(x, y, c)) << w; };
    auto off = [&](double x, double y, const char* w) { EXPECT_FALSE(out.near(x, y, c, 2)) << w; };

    on(100, 2150, "rectangle left edge");
    off(200, 2150, "rectangle hollow");
    on(400 + 150, 2100 + 120, "round rect top edge");
    off(400, 2100 + 120, "round rect corner cut");
    on(1000, 2150, "ellipse right end");
    off(1000, 2200, "ellipse corner");
    on(1200, 2150, "diamond filled");
    off(1110, 2190, "outside the diamond");
    on(1500, 2195, "triangle 1 apex");
    off(1410, 2190, "triangle 1 corner");
    on(1705, 2150, "triangle 2 base on L");
    on(1895, 2150, "triangle 2 apex on R");
    off(1850, 2190, "triangle 2 corner");
    on(200, 1750, "line middle");
    off(200, 1700, "below the line");
    on(400, 1750, "corner L side");
    on(500, 1800, "corner T side");
    off(600, 1750, "corner has no R side");
    // Arcs of centre (100, -200) relative: the top at y = +23.6, bulging up.
    on(800, 1724, "arc 2 top");
    off(800, 1676, "arc 2 does not bend down");
    on(1100, 1724, "arc 1 top");
    // Half ellipses: kind 10 the upper half on the chord y = B.
    on(1500, 1750, "semi ellipse 1 inside");
    off(1500, 1650, "semi ellipse 1 other half");
    on(1950, 1750, "semi ellipse 2 right half");
    off(1850, 1750, "semi ellipse 2 left half");
    on(200, 1300, "ellip line 1 top");
    off(200, 1250, "ellip line 1 unfilled");
    on(698, 1250, "ellip line 2 right end");
    off(650, 1250, "ellip line 2 unfilled");
    // Arrows: one head at (R, B) for kind 14, both for kind 15.
    on(1058, 1214, "arrow 1 head");
    off(942, 1214, "arrow 1 tail has no head");
    on(1458, 1214, "arrow 2 head");
    on(1342, 1214, "arrow 2 tail head");
    on(100, 850, "bracket 1 L side");
    off(300, 850, "bracket 1 has no R side");
    on(400, 850, "bracket 2 L side");
    on(600, 850, "bracket 2 R side");
    off(500, 800, "bracket 2 has no B side");
    EXPECT_EQ(out.at(706, 906), white);  // handle at the corner (L, T)
    EXPECT_TRUE(out.near(712, 906, black));
    off(1200, 850, "point kind draws nothing");
    on(1500, 850, "rotation leaves a rectangle alone");
    // Rotated triangle 1: base on R, apex in the middle of L.
    on(1705, 850, "rotated triangle apex on L");
    on(1895, 890, "rotated triangle base on R");
    off(1710, 890, "rotated triangle corner");
    // Rotated half ellipse 1: on the chord x = R, on L's side.
    on(250, 350, "rotated semi ellipse");
    off(350, 350, "rotated semi ellipse other side");
    // Rotated bracket 1 is bracket 2: R side present, B side missing.
    on(700, 350, "rotated bracket R side");
    off(600, 300, "rotated bracket no B side");
}

TEST_F(ShapeDocument, FillsPensAndGlobalLineColour) {
    const Rct box{0, 200, 300, 0};
    for (int32_t fill = 0; fill <= 7; ++fill) add(uint16_t(fill + 1), shape_kind_rectangle, at(100 + 350 * (fill % 4), 1900 - 400 * (fill / 4), box), fill);
    add(20, shape_kind_rectangle, at(100, 900, box), 0, shape_flag_thick | shape_flag_dashed);
    add(21, shape_kind_rectangle, at(500, 900, box), shape_fill_solid, shape_flag_global_line_colour);
    doc_set_param(prog(), param_shape_global_colour, 4);
    paint();
    const QColor c = blue();
    auto inside = [&](int32_t fill) {
        const int32_t x = 100 + 350 * (fill % 4), y = 1900 - 400 * (fill / 4);
        return out.count(Rct{x + 20, y + 180, x + 280, y + 20}, c);
    };
    const int area = 261 * 161;
    EXPECT_EQ(inside(0), 0);
    EXPECT_EQ(inside(1), area);
    for (int32_t fill = 2; fill <= 7; ++fill) {
        EXPECT_GT(inside(fill), area / 40) << fill;
        EXPECT_LT(inside(fill), area / 2) << fill;
    }
    // Horizontal hatch: whole rows inked; vertical: whole columns.
    auto row_inked = [&](int32_t fill, bool rows) {
        const int32_t x = 100 + 350 * (fill % 4), y = 1900 - 400 * (fill / 4);
        int full = 0;
        for (int i = 20; i < 180; ++i) {
            const Rct line = rows ? Rct{x + 20, y + i, x + 280, y + i} : Rct{x + i, y + 180, x + i, y + 20};
            if (out.count(line, c) == 261 || out.count(line, c) == 161) ++full;
        }
        return full;
    };
    EXPECT_GT(row_inked(2, true), 5);
    EXPECT_EQ(row_inked(2, false), 0);
    EXPECT_GT(row_inked(3, false), 5);
    // Thick dashed outline: 8 units wide, with gaps.
    const int edge = out.count(Rct{100, 1000, 100, 900}, c);
    EXPECT_LT(edge, 201);
    EXPECT_GT(out.count(Rct{97, 1100, 103, 900}, c), 6 * 60);
    // Global line colour: red outline, blue fill.
    EXPECT_TRUE(out.near(500, 1000, test::palette_qcolor(prog(), 4)));
    EXPECT_EQ(out.at(650, 1000), c);
}

TEST_F(ShapeDocument, MarkedShapeHandlesAreCoveredByLaterShapes) {
    add(1, shape_kind_rectangle, Rct{500, 700, 900, 300}, shape_fill_solid);
    add(2, shape_kind_rectangle, Rct{850, 350, 1100, 100}, shape_fill_solid, 0, 0, 3);
    prog().registry.marked_shape.append(MarkedIdRec{1});
    paint();
    EXPECT_EQ(out.at(506, 706), white);  // handle at (L, T)
    EXPECT_EQ(out.at(906, 306), test::palette_qcolor(prog(), 3));  // covered
}

TEST_F(ShapeDocument, MissingPaletteColourSkipsTheShape) {
    add(1, shape_kind_rectangle, Rct{500, 700, 900, 300}, shape_fill_solid, 0, 0, 50);
    prog().registry.marked_shape.append(MarkedIdRec{1});
    paint();
    EXPECT_EQ(out.at(700, 500), white);
    EXPECT_EQ(out.at(506, 706), white);
    EXPECT_FALSE(out.near(512, 706, black));
}

// ---- points and frames

TEST_F(ShapeDocument, PointSymbolsAndLabels) {
    doc_set_param(prog(), param_points_show_xy, 1);
    const ColourValue red = 0x0000FF;
    const QColor q = to_qcolor(red);
    auto point = [&](int32_t symbol, int32_t x, int32_t y) {
        prog().doc.xy.append(XYRec{symbol, 1, x, y, int32_t(red)});
    };
    point(1, 100, 100);
    point(7, 200, 100);
    point(2, 300, 1000);
    point(3, 600, 1000);
    point(4, 900, 1000);
    point(5, 1200, 1000);
    point(6, 1500, 1000);
    point(9, 1800, 1000);
    paint();
    EXPECT_EQ(out.count(Rct{95, 105, 105, 95}, q), 9);
    EXPECT_EQ(out.count(Rct{195, 105, 205, 95}, q), 1);
    EXPECT_EQ(out.at(310, 1000), q);
    EXPECT_EQ(out.at(300, 991), q);
    EXPECT_NE(out.at(305, 1005), q);
    EXPECT_EQ(out.at(605, 1005), q);
    EXPECT_TRUE(out.near(910, 1000, q));
    EXPECT_NE(out.at(909, 1009), q);
    EXPECT_TRUE(out.near(1210, 997, q));
    EXPECT_EQ(out.at(1500, 1000), q);  // the triangle's apex at the point
    EXPECT_EQ(out.at(1500, 990), q);   // its base 10 below
    EXPECT_NE(out.at(1500, 1005), q);
    // Labels rising from two units below the point, for symbols 2 to 6 only.
    EXPECT_GT(out.count_not(Rct{315, 1040, 420, 1000}, white), 10);
    EXPECT_EQ(out.count_not(Rct{315, 996, 420, 960}, white), 0);
    EXPECT_EQ(out.count_not(Rct{1815, 1040, 1950, 990}, white), 0);
    EXPECT_EQ(out.count_not(Rct{105, 140, 190, 90}, white), 0);

    menu_check(prog(), mid_points_hidden, 1);
    paint();
    EXPECT_EQ(out.count_not(Rct{0, 1100, 2000, 0}, white), 0);
}

TEST_F(ShapeDocument, GosubFramesInsideTheEdge) {
    GosubRec g;
    g.depth = 2;
    prog().registry.gosub.append(g);
    paint();
    // Black bands 14 wide centred 24 and 48 in; white lines at 30 and 54.
    EXPECT_EQ(out.at(1200, 2400 - 24), black);
    EXPECT_EQ(out.at(24, 1200), black);
    EXPECT_EQ(out.at(1200, 48), black);
    EXPECT_EQ(out.at(1200, 40), white);
    EXPECT_EQ(out.at(1200, 2400 - 36), white);
    EXPECT_NE(out.at(1200, 72), black);
}

}  // namespace
}  // namespace vp
