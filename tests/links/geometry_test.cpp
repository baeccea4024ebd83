/*
 * Pins the geometry, table lookups and drawing of links, arrowheads, labels, shape handles and the
 * zoom effect to hand-worked numbers. Functions that return values are compared with them
 * directly. Functions that draw go through a test::Sketch: the test draws on its dc, calls done()
 * for the Picture, and then probes pixels in diagram units, with Y upward. Absent ink matters as
 * much as ink found, since it catches figures that are mirrored, doubled or left behind. Only the
 * ShapeDefaults test works on a program context, whose line_para rows it replaces between checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "links/context.h"
#include "links/draw_helpers.h"
#include "links/label_boxes.h"
#include "links/link_draw.h"
#include "links/link_render.h"
#include "links/link_tables.h"
#include "links/shape_draw.h"
#include "links_support.h"
#include "test_support.h"

namespace vp {
namespace {

using test::black;
using test::white;

TEST(LinkRoutePoint, EachModeGivesItsCharacteristicPoint) {
    const Pnt e1{0, 0}, e2{300, 120};
    // The 0.01 keeps the reciprocal finite for a link of no length. Each row below passes dist 0,
    // so the table pins the fixed points of the modes; distances along or beside the link are
    // checked after the loop.
    const double inv = 1.0 / (std::hypot(300.0, 120.0) + 0.01);
    struct Case {
        int32_t mode, dist;
        double x, y;
    };
    // The sloping legs run at 45 degrees, so they cover as much in x as the ends differ in y, here
    // 120. Slope-Horz therefore bends at x = 0 + 120, and Horz-Slope at x = 300 - 120 = 180.
    const Case cases[] = {
        {1, 0, 0, 60},        // middle of the vertical leg
        {2, 0, 150, 0},       // middle of the horizontal leg
        {9, 0, 120, 120},     // bend of Slope-Horz
        {10, 0, 180, 0},      // bend of Horz-Slope
        {11, 0, 150, 100},    // near the middle of Arc
        {0, 0, 300, 120},     // dist 0: the to-end
        {3, 0, 300, 120},
    };
    for (const Case& c : cases) {
        const RealPnt r = link_route_point(c.mode, c.dist, inv, e1, e2);
        EXPECT_NEAR(r.x, c.x, 1e-9) << c.mode;
        EXPECT_NEAR(r.y, c.y, 1e-9) << c.mode;
    }
    // 100 units from e2 toward e1.
    const RealPnt d = link_route_point(0, 100, 1.0 / 200.0, {0, 0}, {200, 0});
    EXPECT_NEAR(d.x, 100, 1e-9);
    // Curve 1: beside the middle, to the left of e1->e2; Curve 2 on the right.
    const RealPnt c1 = link_route_point(5, 100, 1.0 / 200.0, {0, 0}, {200, 0});
    EXPECT_NEAR(c1.x, 100, 1e-9);
    EXPECT_NEAR(c1.y, 50, 1e-9);
    const RealPnt c2 = link_route_point(6, 100, 1.0 / 200.0, {0, 0}, {200, 0});
    EXPECT_NEAR(c2.y, -50, 1e-9);
    // sign(0) is +1: with x1 = x2 Slope-Horz bends to the right.
    EXPECT_NEAR(link_route_point(9, 0, 0, {0, 0}, {0, 50}).x, 50, 1e-9);
}

TEST(CurveArc, CentreRadiusTangentsAndBox) {
    const CurveArc a = curve_arc_geometry(50, {0, 0}, {200, 0});
    EXPECT_NEAR(a.cx, 100, 1e-9);
    EXPECT_NEAR(a.cy, -200, 1e-9);
    // The centre lies 100 across and 200 down from each end, so the radius is sqrt(100^2 + 200^2)
    // = 223.607. The box is the centre plus and minus that, rounded: 100 - 223.6 gives -124 and
    // -200 + 223.6 gives 24.
    EXPECT_NEAR(a.radius, 223.607, 1e-3);
    EXPECT_EQ(a.box, (Rct{-124, 24, 324, -424}));
    // t1 and t2 lie on the tangents at the first and second end: the vector from centre to end,
    // turned a right angle, is added to the end. At (0, 0) that vector is (-100, 200), turned to
    // (200, 100); at (200, 0) it is (100, 200), turned to (-200, 100), which gives (0, 100).
    EXPECT_EQ(a.t2, (Pnt{0, 100}));
    EXPECT_EQ(a.t1, (Pnt{200, 100}));
    const CurveArc h = curve_arc_geometry(70, {0, 0}, {200, 0});
    // A radius of half the 200 unit chord puts the centre on the chord itself, at (100, 0). The
    // arc is a half circle and the tangents at its ends are vertical.
    EXPECT_NEAR(h.radius, 100, 1e-9);
    EXPECT_EQ(h.t2, (Pnt{200, 100}));
    EXPECT_EQ(h.t1, (Pnt{0, 100}));
}

TEST(CurveArc, DrawnArcBulgesLeftOfItsDirection) {
    // P1 (100, 300) to P2 (500, 300), K = 50: centre (300, -100), radius
    // sqrt(200^2 + 400^2) = 447.2; the top of the arc is at y = 347.2.
    test::Sketch s;
    draw_curve_arc(*s.dc, 50, {100, 300}, {500, 300});
    const test::Picture pic = s.done();
    EXPECT_TRUE(pic.near(300, 347, black));
    EXPECT_FALSE(pic.near(300, 253, black, 3));  // the mirrored side stays empty
    // A hand-computed point at 60 degrees from the centre's vertical:
    // x = 300 + 447.21 * sin(20 deg), y = -100 + 447.21 * cos(20 deg).
    const double ang = 20.0 * M_PI / 180.0;
    // The ends lie atan(200 / 400) = 26.6 degrees to either side of the vertical through the
    // centre, so 20 degrees still falls on the drawn part, at about (453, 320).
    EXPECT_TRUE(pic.near(300 + 447.21 * std::sin(ang), -100 + 447.21 * std::cos(ang), black));
}

TEST(CornerSegment, RoundedCornerHugsTheCorner) {
    test::Sketch s;
    // The corner at (100, 500) between (500, 500) and (100, 100).
    draw_corner_segment(*s.dc, 1, {500, 500}, {100, 500}, {100, 100});
    const test::Picture pic = s.done();
    EXPECT_TRUE(pic.near(300, 500, black));   // on the straight part of the first leg
    EXPECT_TRUE(pic.near(100, 300, black));   // on the second leg
    // The legs stop at (200, 500) and (100, 400), and the curve passes no nearer than about 41
    // units from the corner, so a tolerance of 4 finds nothing.
    EXPECT_FALSE(pic.near(100, 500, black, 4));  // the corner itself is cut
    // The quarter ellipse: centre (200, 400), radii 100: at 135 degrees.
    EXPECT_TRUE(pic.near(200 - 70.71, 400 + 70.71, black));

    test::Sketch sq;
    draw_corner_segment(*sq.dc, 0, {500, 500}, {100, 500}, {100, 100});
    EXPECT_TRUE(sq.done().near(100, 499, black));
}

TEST(Arrowheads, WingsLieBehindTheTipAtBothSizes) {
    test::Sketch s;
    // Link (100, 300) to (300, 300): tip at (300, 300), wings at x = 258.
    link_draw_arrowhead(*s.dc, 28, 1, link_arrow_open, 1.0 / 200.01, {100, 300}, {300, 300});
    // The smaller size gives the wider head: both set the wings 42 units behind the tip, but 14 to
    // each side at size 28 and 27 at size 15.
    link_draw_arrowhead(*s.dc, 15, 1, link_arrow_open, 1.0 / 200.01, {100, 600}, {300, 600});
    link_draw_arrowhead(*s.dc, 28, 2, link_arrow_open, 1.0 / 200.01, {500, 100}, {500, 300});
    const test::Picture pic = s.done();
    EXPECT_TRUE(pic.near(258, 314, black));
    EXPECT_TRUE(pic.near(258, 286, black));
    EXPECT_FALSE(pic.near(342, 314, black, 3));  // not pointing back
    EXPECT_TRUE(pic.near(258, 627, black));      // size 15: 27 to each side
    EXPECT_TRUE(pic.near(258, 573, black));
    // Vertical, count 2: (486, 258), (500, 300), (514, 258) and a second
    // head 42 units back.
    EXPECT_TRUE(pic.near(486, 258, black));
    EXPECT_TRUE(pic.near(514, 258, black));
    EXPECT_TRUE(pic.near(486, 216, black));
    EXPECT_TRUE(pic.near(500, 258, black));  // second head's tip
}

TEST(Arrowheads, CountAndKindRules) {
    struct Case {
        int32_t count, kind;
        bool first, second;
    };
    // The count is not simply the number of heads: 2 draws two, but 3 draws one, like 1. Counts of
    // 0 and -1 draw none, and neither does kind 3.
    const Case cases[] = {{0, 0, false, false}, {1, 0, true, false}, {2, 0, true, true},
                          {3, 0, true, false},  {1, 3, false, false}, {-1, 1, false, false}};
    for (const Case& c : cases) {
        test::Sketch s(400, 200);
        link_draw_arrowhead(*s.dc, 28, c.count, c.kind, 1.0 / 200.01, {100, 100}, {300, 100});
        const test::Picture pic = s.done();
        EXPECT_EQ(pic.near(258, 114, black), c.first) << c.count << " " << c.kind;
        // The second head sits 42 units behind the first, so its wings are at 300 - 2 * 42 = 216.
        EXPECT_EQ(pic.near(216, 114, black), c.second) << c.count << " " << c.kind;
    }
}

TEST(Arrowheads, LegHeadsFilledAndBar) {
    test::Sketch s;
    s.dc->set_brush(Brush::solid(colour_black));
    link_arrowhead_horz(*s.dc, 2, link_arrow_filled, 100, 200, 150);
    link_arrowhead_vert(*s.dc, 1, link_arrow_bar, 400, 300, 300);  // pointing down
    link_arrowhead_horz(*s.dc, 1, link_arrow_open, 500, 500, 400);  // xfrom = xtip: toward +X
    const test::Picture pic = s.done();
    EXPECT_EQ(pic.at(180, 150), black);  // inside the first triangle (65..100 shifted)
    EXPECT_EQ(pic.at(145, 150), black);  // inside the second
    EXPECT_FALSE(pic.near(120, 150, black, 0));
    // Heads on legs are smaller than those on slanting links: 35 units long and 7 to each side.
    // The bar stands 35 above the tip at y = 300, and the open head's wing is at (500 - 35, 400 +
    // 7).
    EXPECT_TRUE(pic.near(295, 335, black));  // bar (293, 335)-(307, 335)
    EXPECT_FALSE(pic.near(300, 318, black, 0));  // the bar has no tip strokes
    EXPECT_TRUE(pic.near(465, 407, black));
    // This is where the wing would be if equal xfrom and xtip were taken as pointing toward -X.
    EXPECT_FALSE(pic.near(535, 407, black, 2));
}

TEST(LabelTilt, EscapementAndBox) {
    struct Case {
        Pnt e1, e2;
        int32_t escapement;
        Rct box;
    };
    const Case cases[] = {
        {{0, 0}, {100, 100}, -450, {888, 443, 1138, 493}},
        {{0, 0}, {0, 100}, -900, {920, 430, 1170, 480}},
        {{0, 100}, {0, 0}, 900, {920, 520, 1170, 570}},
        {{0, 0}, {100, 0}, 0, {875, 475, 1125, 525}},
    };
    for (const Case& c : cases) {
        // Each box is 250 by 50; the flat one is centred on the reference point. Tilting moves it
        // by the text measure, 9 * 5 = 45: in x by 45 * (1 - cos), in y by 45 * sin, downward for
        // a negative escapement. At -450, which is 45 degrees, that is +13 and -32, so 875 becomes
        // 888 and 475 becomes 443.
        const LabelTilt t = link_label_tilt(9.0 * 5, {1000, 500}, c.e1, c.e2);  // five characters
        EXPECT_EQ(t.escapement, c.escapement);
        EXPECT_EQ(t.box, c.box);
        EXPECT_LE(std::abs(t.escapement), 900);  // never upside down
    }
}

// The direction of the principal axis of the black pixels, in degrees
// counter-clockwise as displayed, in (-90, 90].
double ink_axis(const QImage& img) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                // Image rows count downward, so y is negated to make a rising line give a positive
                // angle.
                const double X = x, Y = -y;
                n += 1, sx += X, sy += Y, sxx += X * X, syy += Y * Y, sxy += X * Y;
            }
    // Variances and covariance of the ink about its mean. With no dark pixel n is 0 and the result
    // is not a number, which fails EXPECT_NEAR, so a label that was not drawn cannot pass.
    const double cxx = sxx / n - (sx / n) * (sx / n), cyy = syy / n - (sy / n) * (sy / n),
                 cxy = sxy / n - (sx / n) * (sy / n);
    // Halving atan2 gives the axis of greatest spread: for a 45 degree line cxx equals cyy, so
    // atan2 gives 90 and the result is 45. An axis has no head or tail, so text turned by 180
    // degrees measures the same; the LabelTilt test guards against that.
    return 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180.0 / M_PI;
}

TEST(LinkLabel, TiltedLabelRunsAlongItsLink) {
    struct Case {
        Pnt e1, e2;
        double degrees;  // the link's direction as displayed
    };
    const Case cases[] = {{{0, 0}, {100, 100}, 45}, {{0, 100}, {100, 0}, -45}, {{100, 100}, {0, 0}, 45},
                          {{0, 0}, {100, 0}, 0}};
    for (const Case& c : cases) {
        test::Sketch s(900, 900);
        FontDesc f;
        f.height = -40;
        f.face = "DejaVu Sans";
        s.dc->set_font(f);
        s.dc->set_background_mode(BackgroundMode::transparent);
        ASSERT_TRUE(link_draw_label(*s.dc, 1, 0, {400, 450}, "MMMMMMMMMMMM", c.e1, c.e2));
        EXPECT_EQ(s.dc->font().escapement, 0);  // the font is as before
        const test::Picture pic = s.done();
        EXPECT_NEAR(ink_axis(pic.image), c.degrees, 12) << c.e2.x << "," << c.e2.y;
    }
    test::Sketch bad;
    EXPECT_FALSE(link_draw_label(*bad.dc, 2, 0, {400, 450}, "x", {0, 0}, {1, 1}));
}

TEST(LinkLabel, AmpersandShownFlatAndUnderlinesTilted) {
    // The link is level, so tilt 1 turns the text by nothing and the two drawings differ only in
    // how they treat the ampersand.
    auto ink = [](int32_t tilt) {
        test::Sketch s(600, 300);
        FontDesc f;
        f.height = -40;
        s.dc->set_font(f);
        link_draw_label(*s.dc, tilt, 0, {300, 150}, "R&D", {0, 0}, {100, 0});
        const test::Picture pic = s.done();
        return pic.count(Rct{0, 300, 600, 0}, QColor(Qt::black));
    };
    // The flat label draws three characters, the tilted one two and a line.
    EXPECT_GT(ink(0), ink(1));
}

TEST(LabelBoxes, UnpackAndReferencePoint) {
    EXPECT_EQ(link_unpack_label(0, 7), (LinkLabelPlace{36, 7}));
    EXPECT_EQ(link_unpack_label(0x200, 7), (LinkLabelPlace{56, 7}));
    // The upper 16 bits hold the label position and the lower ones the second value. A stored
    // position wins over the flag; only position 0 falls back to 36, or to 56 with flag 0x200.
    EXPECT_EQ(link_unpack_label(0x200, 46u * 65536 + 3), (LinkLabelPlace{46, 3}));
    // Positions number a grid of ten by ten, row by row from the top left, 35 units apart.
    // Position 36 is row 3, column 5 counted from 0: x = -175 + 5 * 35 = 0 and y = 190 - 3 * 35 =
    // 85.
    EXPECT_EQ(link_label_reference(1, {0, 0}), (Pnt{-175, 190}));
    EXPECT_EQ(link_label_reference(100, {0, 0}), (Pnt{140, -125}));
    EXPECT_EQ(link_label_reference(36, {0, 0}), (Pnt{0, 85}));
}

TEST(LinkTables, RowsAndLookups) {
    EXPECT_EQ(link_each_route().size(), 12u);
    EXPECT_EQ(link_route_by_code(link_route_arc)->position, 8);
    EXPECT_EQ(link_route_by_code(link_route_curve2)->curve_choices.size(), 8u);
    EXPECT_EQ(link_route_by_code(link_route_curve2)->curve_list_state, link_curve_list_enabled);
    // The space after \xAF also ends the escape, which would otherwise take in any hex digit that
    // followed.
    EXPECT_EQ(link_route_by_index(5)->name, "_|\xAF Horz-Vert-Horz");
    EXPECT_FALSE(link_route_by_code(link_route_sequence));
    EXPECT_EQ(link_each_style()[7], "Variable width");
    EXPECT_EQ(link_end_by_index(15)->name, "T or B");
    EXPECT_TRUE(is_taper(16));
    EXPECT_TRUE(is_taper(7));
    EXPECT_FALSE(is_taper(0));
}

TEST(LinkPen, VariableWidthIsTakenOnlyWithinBounds) {
    struct Case {
        const char* label;
        int32_t width;
    };
    // The whole label must be a number, though spaces around it are allowed. A value out of bounds
    // gives the default of 8 and is not clamped: 250 is kept, but 251 becomes 8, not 250.
    const Case cases[] = {{"12", 12}, {"3", 3}, {" 20 ", 20}, {"word", 8}, {"", 8},
                          {"100000000", 8}, {"-5", 8}, {"12abc", 8}, {"250", 250}, {"251", 8}};
    for (const Case& c : cases) EXPECT_EQ(link_variable_width(c.label), c.width) << c.label;
}

TEST(LinkLabelText, ShowLength) {
    EXPECT_EQ(view_link_label_text(0, "a b", 500), "a b");
    EXPECT_EQ(view_link_label_text(1, "a b", 500), "a b 500");
    // The separating space is added even when the label is empty.
    EXPECT_EQ(view_link_label_text(1, "", 500), " 500");
    EXPECT_FALSE(view_link_label_text(2, "a", 500));
}

class ShapeDefaults : public test::ContextTest<LinksContext> {};

TEST_F(ShapeDefaults, DashBitsFollowTheChosenStyle) {
    EXPECT_EQ(shape_default_dash_bits(prog()), (ShapeDashBits{0, 0, 0}));
    // The table is emptied before each append, so the new row is the only one the default can be
    // taken from.
    prog().links.line_para.clear();
    prog().links.line_para.append(LineParaRec{0, 10302});
    EXPECT_EQ(shape_default_dash_bits(prog()), (ShapeDashBits{0, 0, 1}));
    prog().links.line_para.clear();
    prog().links.line_para.append(LineParaRec{0, 10303});
    EXPECT_EQ(shape_default_dash_bits(prog()), (ShapeDashBits{0, 1, 0}));
    prog().links.line_para.clear();
    prog().links.line_para.append(LineParaRec{0, 1});
    // Code 1 gives no result at all, which differs from the three zero bits of the untouched
    // context.
    EXPECT_FALSE(shape_default_dash_bits(prog()));
}

TEST(HalfEllipse, OrientationTestRoundsSmallProducts) {
    EXPECT_TRUE(shape_half_ellipse_forward({0, 100, 200, 0}));
    // Width times height difference is 200 * (0 - 100) = -20000, and divided by 2000 that is -10,
    // clearly backward. A quotient that rounds to 0 counts as forward, so very small shapes pass
    // whichever way they were drawn.
    EXPECT_FALSE(shape_half_ellipse_forward({0, 0, 200, 100}));
    EXPECT_TRUE(shape_half_ellipse_forward({0, 10, 20, 0}));
    EXPECT_TRUE(shape_half_ellipse_forward({0, 0, 20, 10}));  // -200 / 2000 rounds to 0
}

TEST(ResizeHandles, EightWhiteSquaresWithBlackEdges) {
    test::Sketch s;
    draw_resize_handles(*s.dc, {100, 500, 500, 100});
    const test::Picture pic = s.done();
    const Pnt centres[] = {{100, 500}, {500, 500}, {500, 100}, {100, 100},
                           {300, 500}, {300, 100}, {100, 300}, {500, 300}};
    // The squares reach 12 units from their centres, so an offset of 5 samples the inside and an
    // offset of 12 the edge.
    for (const Pnt& c : centres) {
        EXPECT_EQ(pic.at(c.x + 5, c.y + 5), white);
        EXPECT_TRUE(pic.near(c.x - 12, c.y, black)) << c.x << "," << c.y;
        EXPECT_TRUE(pic.near(c.x, c.y + 12, black));
    }
    // The caller's brush is not put back, so code that fills after this call has to select its
    // own.
    EXPECT_EQ(s.dc->brush(), Brush::solid(colour_white));  // left selected
}

TEST(ZoomEffect, LeavesNothingAndCountsFrames) {
    test::Sketch s;
    EXPECT_EQ(draw_zoom_effect(*s.dc, {10, 10}, {100, 700, 700, 100}, 20), 16);
    EXPECT_EQ(draw_zoom_effect(*s.dc, {10, 10}, {100, 700, 700, 100}, 15), 13);
    // Drawing that follows on the same context would be combined wrongly with the picture if the
    // effect left another raster operation set.
    EXPECT_EQ(s.dc->raster_op(), RasterOp::copy_pen);
    const test::Picture pic = s.done();
    // The count must reach all 640,000 pixels, so a single one left from any frame fails the test.
    EXPECT_EQ(pic.count(Rct{0, 800, 799, 0}, white), 800 * 800);
}

}  // namespace
}  // namespace vp
