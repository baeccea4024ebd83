// The mapping between diagram units and device pixels: its arithmetic, the
// mapping value, the view's and the printer's mappings and the print-area
// frame.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "formats/fact_table.h"
#include "platform/mapping.h"
#include "formats/rounding.h"
#include "view_mapping.h"

namespace vp {
namespace {

using test::view_mapping;

// The arguments come as the logical origin and extent, then the device origin and extent, so a
// case in a table reads as device = vo + (logical - wo) * ve / we, worked out for each axis by
// itself.
Mapping make_mapping(Pnt wo, Pnt we, Pnt vo, Pnt ve) {
    Mapping m;
    m.window_org = wo;
    m.window_ext = we;
    m.viewport_org = vo;
    m.viewport_ext = ve;
    return m;
}

// ---------------------------------------------------------------- arithmetic

TEST(MappingArithmetic, RoundDivRoundsHalvesAwayFromZero) {
    struct Case {
        int64_t num, den, want;
    };
    // A negative divisor counts like a negative number above it, so 5 / -2 is -2.5 and gives -3,
    // while -5 / -2 gives 3. A divisor of zero gives 0 instead of a division. The largest 64-bit
    // number over 1 must come back unchanged, so the rounding step may not push it past the range.
    const Case cases[] = {
        {5, 2, 3},   {-5, 2, -3}, {3, 2, 2},  {-3, 2, -2}, {1, 3, 0},  {2, 3, 1},
        {-2, 3, -1}, {5, -2, -3}, {-5, -2, 3}, {0, 7, 0},   {7, 0, 0},  {1, 2, 1},
        {-1, 2, -1}, {INT64_MAX, 1, INT64_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(round_div(c.num, c.den), c.want) << c.num << " / " << c.den;
}

TEST(MappingArithmetic, MulDivFormsTheProductWithoutOverflow) {
    // 160000 / 85 is 1882.35, the same extent as the slide show at full zoom has in the
    // ScreenMapping cases.
    EXPECT_EQ(mul_div_round(400 * 400, 1, 85), 1882);
    EXPECT_EQ(mul_div_round(INT32_MAX, INT32_MAX, INT32_MAX), INT32_MAX);
    // The product is 9e18, just under the 64-bit limit of about 9.22e18; the quotient of 3e9 is
    // what does not fit the 32-bit result.
    EXPECT_EQ(mul_div_round(3'000'000'000LL, 3'000'000'000LL, 3'000'000'000LL), INT32_MAX);  // clamped
    EXPECT_EQ(mul_div_round(-7, 3, 2), -11);                                                 // -10.5
    // A zero divisor gives 0, as it does in round_div.
    EXPECT_EQ(mul_div_round(5, 5, 0), 0);
}

TEST(MappingArithmetic, RealsRoundToNearestAndOutOfRangeSaturates) {
    EXPECT_EQ(round_to_int(2.5), 3);
    EXPECT_EQ(round_to_int(-2.5), -3);
    EXPECT_EQ(round_to_int(2.4999), 2);
    EXPECT_EQ(round_to_int(-0.4), 0);
    EXPECT_EQ(round_to_int(2147483647.0), INT32_MAX);
    struct Case {
        double in;
        int32_t out;
    };
    // Not-a-number has no nearest integer and gives 0. The last case lies a fraction below the
    // smallest 32-bit value and still gives that value. The first element names its type because
    // the element type of a braced list is deduced from it; the others then follow.
    for (Case c : {Case{3e9, INT32_MAX}, {-3e9, INT32_MIN}, {std::numeric_limits<double>::infinity(), INT32_MAX},
                   {-std::numeric_limits<double>::infinity(), INT32_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
                   {-2147483648.4, INT32_MIN}})
        EXPECT_EQ(round_to_int(c.in), c.out) << c.in;
}

// ---------------------------------------------------------------- mapping value

TEST(Mapping, ConvertsWithTheAnisotropicFormulaAndItsRounding) {
    struct Case {
        Mapping m;
        Pnt logical;
        Pnt device;
    };
    // The quotient is rounded before the device origin is added, and the small mirrored case holds
    // that order in place: for y, 1 * -1 / 2 is -0.5 and rounds to -1, which gives 10 - 1 = 9,
    // whereas rounding the sum 9.5 would give 10. In the last case x is (105 - 100) * 30 / 10 - 5
    // = 10 and y is (49 - 50) * 20 / 10 + 7 = 5.
    const Case cases[] = {
        {Mapping::identity(), {7, -3}, {7, -3}},
        // two logical units per pixel: halves round away from zero
        {make_mapping({0, 0}, {2, 2}, {0, 0}, {1, 1}), {1, -1}, {1, -1}},
        {make_mapping({0, 0}, {2, 2}, {0, 0}, {1, 1}), {3, -3}, {2, -2}},
        // a mirrored axis: Y upward
        {make_mapping({0, 0}, {2, 2}, {10, 10}, {1, -1}), {1, 1}, {11, 9}},
        {make_mapping({0, 0}, {1600, 1600}, {400, 300}, {600, -600}), {0, 800}, {400, 0}},
        {make_mapping({0, 0}, {1600, 1600}, {400, 300}, {600, -600}), {-800, -800}, {100, 600}},
        // origins on both sides
        {make_mapping({100, 50}, {10, 10}, {-5, 7}, {30, 20}), {105, 49}, {10, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.to_device(c.logical), c.device) << c.logical.x << "," << c.logical.y;
    }
}

TEST(Mapping, ExtremeCoordinatesAreConvertedWithoutOverflow) {
    // (x - wox) * vex spans 64 bits here; the result itself fits.
    Mapping m = make_mapping({INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX},
                             {INT32_MIN, INT32_MIN});
    // The difference is -(2^32 - 1), and times the extent of -2^31 it makes 2^63 - 2^31, just
    // inside 64 bits. Divided by the same extent it is -(2^32 - 1) again, beyond 32 bits until the
    // device origin brings it back to the smallest value. Clamping the quotient before that
    // addition would give a wrong result.
    EXPECT_EQ(m.x_to_device(INT32_MIN), INT32_MIN);
    // A point on the logical origin has a difference of zero, so the device origin comes out
    // whatever the extents are.
    EXPECT_EQ(m.y_to_device(INT32_MAX), INT32_MAX);
    Mapping big = make_mapping({0, 0}, {1, 1}, {0, 0}, {INT32_MAX, INT32_MAX});
    EXPECT_EQ(big.x_to_device(INT32_MAX), INT32_MAX);  // saturates
    EXPECT_EQ(big.x_to_device(INT32_MIN), INT32_MIN);
}

// With nothing to divide by, a conversion gives the origin of the side it converts to: the
// viewport origin going to the device, the window origin coming back. A size has no origin, so it
// becomes zero.
TEST(Mapping, ZeroExtentsNeverDivide) {
    Mapping m = make_mapping({5, 6}, {0, 0}, {7, 8}, {0, 0});
    EXPECT_EQ(m.to_device(Pnt{100, 100}), (Pnt{7, 8}));
    EXPECT_EQ(m.to_logical(Pnt{100, 100}), (Pnt{5, 6}));
    EXPECT_EQ(m.size_to_logical(Pnt{3, 3}), (Pnt{0, 0}));
}

TEST(Mapping, DevicePointsSurviveTheRoundTripWhereUnitsAreFinerThanPixels) {
    for (int zoom : {10, 50, 100, 150}) {
        const Mapping m = view_mapping(800, 600, zoom);
        for (int d = -50; d <= 850; d += 7) {
            EXPECT_EQ(m.x_to_device(m.x_to_logical(d)), d) << "zoom " << zoom;
            EXPECT_EQ(m.y_to_device(m.y_to_logical(d)), d) << "zoom " << zoom;
        }
        // logical points come back within half a pixel's worth of units
        const double units_per_pixel = 1.0 / std::abs(m.y_scale());
        // Going to the device loses up to half a pixel, and coming back rounds once more to a
        // whole unit, which the added 1 allows for. At 100 percent a pixel is 2.67 units, so a
        // point may move by 2.33 at most.
        for (int v = -3000; v <= 3000; v += 37) {
            EXPECT_LE(std::abs(m.x_to_logical(m.x_to_device(v)) - v), units_per_pixel / 2 + 1);
            EXPECT_LE(std::abs(m.y_to_logical(m.y_to_device(v)) - v), units_per_pixel / 2 + 1);
        }
    }
}

TEST(Mapping, RectanglesKeepTheirCornerOrder) {
    const Mapping m = view_mapping(800, 600);
    // The sides are left, top, right, bottom, and the top is the larger number because Y grows
    // upward in the diagram. The conversion takes corner by corner and sorts nothing; on the
    // device the top becomes the smaller number.
    const Rct r{-800, 800, 800, -800};
    const Rct d = m.to_device(r);
    EXPECT_EQ(d, (Rct{100, 0, 700, 600}));
    EXPECT_EQ(m.to_logical(d), r);
    // Unlike the conversion, device_rect puts swapped corners in order. Its right and bottom edges
    // are exclusive, while a QRect made of two points includes both, hence 699 and 599 for 700 and
    // 600.
    EXPECT_EQ(device_rect(Rct{700, 600, 100, 0}), QRect(QPoint(100, 0), QPoint(699, 599)));
}

// Device corners at the ends of the 32-bit range (what the conversion of a
// far item gives) make a rectangle that is empty where both lie beyond the
// device on one side and covers the device where they lie on either side of
// it; its edges stay well within int, so the pixel steps the drawing takes
// from them cannot overflow.
TEST(Mapping, DeviceRectanglesOfCornersAtTheEndsOfTheRange) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    struct Case {
        Rct corners;
        bool empty, covers;
    };
    // Two equal far edges leave nothing between them, so one such axis is enough to make the
    // rectangle empty. The last two cases reach across the device on one axis only: they are
    // neither empty nor do they cover it. Swapped corners, hi before lo, count like ordered ones.
    const Case cases[] = {
        {{lo, lo, lo, lo}, true, false},  {{hi, hi, hi, hi}, true, false}, {{lo, 10, lo, 20}, true, false},
        {{hi, 0, hi, 50}, true, false},   {{lo, lo, hi, hi}, false, true}, {{hi, hi, lo, lo}, false, true},
        {{lo, 0, 100, 50}, false, false}, {{-5, hi, 5, lo}, false, false},
    };
    const QRect device(0, 0, 800, 600);
    for (const Case& c : cases) {
        const QRect d = device_rect(c.corners);
        SCOPED_TRACE(std::to_string(c.corners.left) + " " + std::to_string(c.corners.top) + " " +
                     std::to_string(c.corners.right) + " " + std::to_string(c.corners.bottom));
        EXPECT_EQ(d.isEmpty(), c.empty);
        EXPECT_EQ(d.contains(device), c.covers);
        // The edges are widened to 64 bits first, since the absolute value of the smallest 32-bit
        // number does not fit in 32 bits.
        for (int64_t edge : {d.left(), d.right(), d.top(), d.bottom()}) EXPECT_LT(std::abs(edge), int64_t(hi) / 2);
    }
}

// The transform works in real numbers and the integer conversion rounds once to a whole pixel, so
// the two may differ by half a pixel and by the tiny error of floating point. Drawing through one
// and measuring through the other therefore stays within the same bound, mirrored axes included.
TEST(Mapping, TransformAgreesWithTheIntegerConversions) {
    const Mapping maps[] = {view_mapping(640, 480, 100), view_mapping(333, 217, 37),
                            make_mapping({100, 50}, {10, -10}, {-5, 7}, {30, 20})};
    for (const Mapping& m : maps) {
        const QTransform t = m.transform();
        for (int v = -2000; v <= 2000; v += 111) {
            QPointF p = t.map(QPointF(v, -v));
            Pnt d = m.to_device(Pnt{v, -v});
            EXPECT_LE(std::abs(p.x() - d.x), 0.5 + 1e-9);
            EXPECT_LE(std::abs(p.y() - d.y), 0.5 + 1e-9);
        }
    }
}

// ---------------------------------------------------------------- the view's mapping

TEST(ScreenMapping, AtFullZoom1600UnitsSpanTheClientHeightAroundItsCentre) {
    // The client's width only places the centre, 800 / 2 = 400. Both viewport extents come from
    // its height, so a wider window shows more of the diagram at the same scale: 800 units are 800
    // * 600 / 1600 = 300 pixels on either axis.
    const Mapping m = view_mapping(800, 600);
    EXPECT_EQ(m.window_org, (Pnt{0, 0}));
    EXPECT_EQ(m.window_ext, (Pnt{1600, 1600}));
    EXPECT_EQ(m.viewport_org, (Pnt{400, 300}));
    EXPECT_EQ(m.viewport_ext, (Pnt{600, -600}));
    EXPECT_EQ(m.to_device(Pnt{0, 0}), (Pnt{400, 300}));
    EXPECT_EQ(m.y_to_device(800), 0);     // Y grows upward: the top edge
    EXPECT_EQ(m.y_to_device(-800), 600);  // the bottom edge
    EXPECT_EQ(m.x_to_device(800), 700);   // isotropic
}

// No level is drawn below 5 %, except that a view zoomed out below 5 % draws
// its levels at its own zoom: what a fit to 4 % measured is then on screen.
// The zoom counts in hundredths of a percent, as the view stores it: a fit
// goes below 1 %.
TEST(ScreenMapping, ZoomSlideShowAndTheFivePercentFloor) {
    struct Case {
        int zoom, reduction;
        bool slideshow;
        int32_t extent;
    };
    // The extent is 1600 * 100 / percent, where percent is the zoom less the reduction, and less
    // 15 more in the slide show, all in percentage points. At 100 percent with reduction 25 that
    // is 160000 / 75 = 2133. At 10 percent with the same reduction the difference is negative, so
    // the floor of 5 applies and gives 32000. Below 5 percent the zoom itself decides, and neither
    // the reduction nor the slide show changes it: 3 percent gives 53333 with or without a
    // reduction of 25.
    const Case cases[] = {
        {10000, 0, false, 1600}, {20000, 0, false, 800},  {5000, 0, false, 3200},  {27500, 0, false, 582},
        {10000, 0, true, 1882},  {10000, 25, false, 2133}, {1000, 25, false, 32000}, {500, 0, false, 32000},
        {10000, 95, false, 32000}, {10000, 300, false, 32000},
        {400, 0, false, 40000}, {300, 0, false, 53333}, {100, 0, false, 160000},
        {300, 25, false, 53333}, {400, 0, true, 40000}, {600, 0, true, 32000},
        {65, 0, false, 246154}, {50, 25, false, 320000}, {10, 0, true, 1600000},
    };
    for (const Case& c : cases) {
        ScreenMappingInput in;
        in.client_width = 800;
        in.client_height = 600;
        in.zoom = c.zoom;
        in.reduction = c.reduction;
        in.slideshow = c.slideshow;
        EXPECT_EQ(screen_mapping(in).window_ext, (Pnt{c.extent, c.extent})) << c.zoom << " " << c.reduction;
    }
}

TEST(ScreenMapping, ScrollOffsetsAreReferenceScreenPixelsScaledByParallax) {
    struct Case {
        int sx, sy, reduction, offx, offy, zoom, screen;
        Pnt origin;
    };
    // Starting from the client's centre, 400 and 300, a scroll moves the origin back by scroll *
    // screen / 640 * (100 - reduction) / 100. With 80 on a screen 1280 wide that is 160, so 400
    // becomes 240; the screen's width scales the vertical scroll too. A reduction above 100 stops
    // the movement and does not reverse it. The offsets follow the zoom instead: 10 at 200 percent
    // moves the origin by 20.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 100, 640, {400, 300}},
        {80, 0, 0, 0, 0, 100, 1280, {240, 300}},   // larger X shows more to the right
        {0, 80, 0, 0, 0, 100, 1280, {400, 140}},   // larger Y shows more further down
        {80, 80, 0, 0, 0, 250, 640, {320, 220}},   // independent of the zoom
        {80, 0, 25, 0, 0, 100, 640, {340, 300}},   // a lower level moves by 3/4 of the scroll
        {80, 80, 100, 0, 0, 100, 640, {400, 300}}, // and not at all at 100
        {80, 80, 150, 0, 0, 100, 640, {400, 300}},
        {0, 0, 0, 10, 10, 200, 640, {420, 280}},   // offsets right and upward, zoomed
        {3, 0, 0, 0, 0, 100, 1024, {395, 300}},    // 395.2
        {-5, 0, 0, 0, 0, 100, 832, {407, 300}},    // 406.5 rounds away from zero
    };
    for (const Case& c : cases) {
        ScreenMappingInput in;
        in.client_width = 800;
        in.client_height = 600;
        in.scroll_x = c.sx;
        in.scroll_y = c.sy;
        in.reduction = c.reduction;
        in.offset_x = c.offx;
        in.offset_y = c.offy;
        // The table holds whole percents, while the input counts in hundredths of a percent.
        in.zoom = 100 * c.zoom;
        in.screen_width = c.screen;
        EXPECT_EQ(screen_mapping(in).viewport_org, c.origin) << c.sx << "," << c.sy << " r" << c.reduction;
    }
}

// The reduction is 25 times the root of the depth, rounded: 25 * 1.414 = 35.4 gives 35 at depth 2.
// The two offsets grow by the same root, so at depth 9 they are tripled, 100 to 300 and -30 to
// -90. The reduction is not held to 100 here; screen_mapping has to cope with larger ones. Depth
// zero and negative depths shift nothing.
TEST(ScreenMapping, LowerLevelsAreReducedByTheSquareRootOfTheirDepth) {
    EXPECT_EQ(level_shift(0, 0, 0, 0), (LevelShift{0, 0, 0}));
    EXPECT_EQ(level_shift(0, 0, 0, 1).reduction, 25);
    EXPECT_EQ(level_shift(0, 0, 0, 2).reduction, 35);
    EXPECT_EQ(level_shift(0, 0, 0, 3).reduction, 43);
    EXPECT_EQ(level_shift(0, 0, 0, 4).reduction, 50);
    EXPECT_EQ(level_shift(15, 100, -30, 9), (LevelShift{300, 300, -90}));
    EXPECT_EQ(level_shift(3, 10, 10, -2), (LevelShift{0, 0, 0}));
}

// ---------------------------------------------------------------- the printer's mapping

PrinterMappingInput a4_landscape_input() {
    // The area measures 2000 by 1400 units and the page as many pixels, so one unit is one pixel
    // and the numbers expected below can be read straight off the area.
    PrinterMappingInput in;
    in.print_area = {-1000, 700, 1000, -700};
    in.page_width = 2000;
    in.page_height = 1400;
    return in;
}

TEST(PrinterMapping, OnePartFillsThePage) {
    const auto m = printer_mapping(a4_landscape_input());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->window_org, (Pnt{0, 0}));
    // The extents are paired across the axes: x takes its ratio from the heights, 1400 to 1400,
    // and y from the widths, 2000 to 2000. The scale is the same on both axes only while the area
    // has the shape of the page.
    EXPECT_EQ(m->window_ext, (Pnt{1400, 2000}));
    EXPECT_EQ(m->viewport_org, (Pnt{1000, 700}));
    EXPECT_EQ(m->viewport_ext, (Pnt{1400, -2000}));
    EXPECT_EQ(m->to_device(Pnt{-1000, 700}), (Pnt{0, 0}));
    EXPECT_EQ(m->to_device(Pnt{1000, -700}), (Pnt{2000, 1400}));
}

TEST(PrinterMapping, ScaleAndPagePointChooseThePartShown) {
    struct Case {
        int scale;
        double px, py;
        Pnt area_left_top;  // device point of the area's top left corner
    };
    // The page point says where on the page the diagram's origin falls, as a fraction of its width
    // and height: 1.0 puts it at x = 2000, and the area's left edge 1000 pixels before that. The
    // scale divides the window extents. At 2, x is 1000 - 1000 * 1400 / 700 = -1000. At 3 the
    // extent 466.67 is rounded to 467 first, which gives -1998 where exact arithmetic would give
    // -2000.
    const Case cases[] = {
        {1, 0.5, 0.5, {0, 0}},
        {2, 0.5, 0.5, {-1000, -700}},
        {3, 0.5, 0.5, {-1998, -1399}},  // extents 467 x 667, rounded
        {1, 1.0, 0.5, {1000, 0}},  // centre on the right edge: the left half shows
        {1, 0.0, 0.5, {-1000, 0}},
    };
    for (const Case& c : cases) {
        PrinterMappingInput in = a4_landscape_input();
        in.scale = c.scale;
        in.page_x = c.px;
        in.page_y = c.py;
        const auto m = printer_mapping(in);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->to_device(Pnt{-1000, 700}), c.area_left_top) << c.scale << " " << c.px;
    }
}

TEST(PrinterMapping, PartsAndLowerLevelOffsets) {
    PrinterMappingInput in = a4_landscape_input();
    in.print_area = {-2000, 700, 2000, -700};
    in.columns = 2;
    const auto m = printer_mapping(in);
    ASSERT_TRUE(m);
    // An area of 4000 units split into two columns leaves 2000 to a page, the same window as the
    // single page above.
    EXPECT_EQ(m->window_ext, (Pnt{1400, 2000}));

    in = a4_landscape_input();
    // At 200 percent an offset of 10 counts as 20, and each of these is 21 printer pixels here. It
    // is added to x and taken from y, so a positive offset goes right and upward as on the screen.
    in.offset_x = 10;
    in.offset_y = 10;
    in.zoom = 20000;
    const auto shifted = printer_mapping(in);
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->viewport_org, (Pnt{1000 + 21 * 20, 700 - 21 * 20}));
}

TEST(PrinterMapping, ReductionsOfAHundredOrMoreStillGiveAUsableMapping) {
    PrinterMappingInput floor = a4_landscape_input();
    // This is the largest reduction that still leaves the least level size. A larger one has to
    // give the very same mapping, because 100 less the reduction would be zero or negative and
    // leave no scale to draw with.
    floor.reduction = 100 - printer_min_level_percent;
    const auto smallest = printer_mapping(floor);
    ASSERT_TRUE(smallest);
    for (int reduction : {100, 101, 150, 1000, INT32_MAX}) {
        PrinterMappingInput in = a4_landscape_input();
        in.reduction = reduction;
        const auto m = printer_mapping(in);
        ASSERT_TRUE(m) << reduction;
        EXPECT_EQ(*m, *smallest) << reduction;
        EXPECT_GT(m->window_ext.x, 0);
        EXPECT_GT(m->window_ext.y, 0);
        EXPECT_EQ(m->to_logical(m->to_device(Pnt{0, 0})), (Pnt{0, 0}));
    }
}

TEST(PrinterMapping, NoPageOrNoAreaGivesNoMapping) {
    // Each check starts again from a good input, so that one bad value alone accounts for the
    // missing mapping.
    PrinterMappingInput in = a4_landscape_input();
    in.page_height = 0;
    EXPECT_FALSE(printer_mapping(in));
    in = a4_landscape_input();
    in.page_width = -5;
    EXPECT_FALSE(printer_mapping(in));
    in = a4_landscape_input();
    in.print_area = {0, 0, 0, 0};
    EXPECT_FALSE(printer_mapping(in));
    in = a4_landscape_input();
    // Unlike a page or an area without size, counts below one do not make the mapping fail.
    in.scale = 0;
    in.columns = 0;
    in.rows = -1;
    EXPECT_TRUE(printer_mapping(in));  // taken as 1
}

// ---------------------------------------------------------------- the print-area frame

TEST(PageFrame, FollowsThePageShapeWithTheReferenceArea) {
    struct Case {
        int w, h;
        Rct frame;
    };
    // The frame is centred on the origin, takes the page's proportions and keeps about the same
    // area. Its half sides multiply to 159 * 225 = 35775 for the first two pages and 227 * 157 =
    // 35639 for the third; they differ by rounding only.
    const Case cases[] = {
        {2480, 3508, {-159, 225, 159, -225}},
        {3508, 2480, {-225, 159, 225, -159}},
        {3369, 2323, {-227, 157, 227, -157}},
    };
    for (const Case& c : cases) {
        const auto f = page_frame(c.w, c.h);
        ASSERT_TRUE(f);
        EXPECT_EQ(*f, c.frame) << c.w << "x" << c.h;
    }
    // A page without width or height has no proportions, so there is no frame.
    EXPECT_FALSE(page_frame(2480, 0));
    EXPECT_FALSE(page_frame(0, 3508));
}

TEST(PageFrame, PartsWidenOrHeightenTheFrame) {
    const Rct f{-159, 225, 159, -225};
    // Choice 1 puts two pages side by side and doubles the width, 159 to 318; choice 2 stacks two
    // and doubles the height, 225 to 450. The other values tried here leave the frame as one page.
    EXPECT_EQ(page_parts(0, f), (PageParts{f, 1, 1}));
    EXPECT_EQ(page_parts(1, f), (PageParts{{-318, 225, 318, -225}, 2, 1}));
    EXPECT_EQ(page_parts(2, f), (PageParts{{-159, 450, 159, -450}, 1, 2}));
    EXPECT_EQ(page_parts(3, f), (PageParts{f, 1, 1}));
    EXPECT_EQ(page_parts(4, f), (PageParts{f, 1, 1}));
    EXPECT_EQ(page_parts(9, f), (PageParts{f, 1, 1}));
}

TEST(PageFrame, StaysOnTheScreenWhileItsDiagramAreaFollowsZoomAndScroll) {
    const Rct frame{-159, 225, 159, -225};
    const Mapping at100 = view_mapping(800, 600, 100);
    const Mapping temp = page_frame_mapping(at100, 800, 600);
    // The frame has a mapping of its own, with 500 units to the client's height whatever the zoom,
    // so 225 units are 270 pixels and the frame's top lies at 300 - 270 = 30.
    EXPECT_EQ(temp.window_ext, (Pnt{500, 500}));
    EXPECT_EQ(temp.viewport_org, (Pnt{400, 300}));
    EXPECT_EQ(temp.to_device(Pnt{0, 500}), (Pnt{400, -300}));

    const Rct a100 = page_area_in_view(at100, 800, 600, frame);
    EXPECT_EQ(a100, at100.to_logical(temp.to_device(frame)));
    // The frame's half width is 159 * 600 / 500 = 190.8, drawn as 191 pixels, and 191 * 1600 / 600
    // is 509 units.
    EXPECT_EQ(a100, (Rct{-509, 720, 509, -720}));
    const Rct a200 = page_area_in_view(view_mapping(800, 600, 200), 800, 600, frame);
    // The area is taken from the pixels of the drawn frame, not from its exact size: 191 * 800 /
    // 600 = 254.67 gives 255, where the unrounded 190.8 would give 254. What is printed thus
    // agrees with the frame on screen.
    EXPECT_EQ(a200, (Rct{-255, 360, 255, -360}));

    ScreenMappingInput scrolled;
    scrolled.client_width = 800;
    scrolled.client_height = 600;
    // The zoom and the screen's width keep their defaults, under which one scroll step is one
    // pixel at full zoom.
    scrolled.scroll_x = 30;
    const Rct moved = page_area_in_view(screen_mapping(scrolled), 800, 600, frame);
    EXPECT_EQ(moved.left - a100.left, 80);  // 30 reference pixels, 8/3 units each
    EXPECT_EQ(moved.top, a100.top);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// Every conversion equals origin + (v - origin) * ext / ext rounded halves
// away from zero and clamped to 32 bits, worked out in 128 bits, whether the
// values are small enough for 64-bit arithmetic or not, at a scale of one
// or not, with mirrored axes and extents at the ends of the 32-bit range.
TEST(MappingTest, ConversionsEqualTheWideFormulaAtEveryMagnitude) {
    using W = __int128;
    // Works out one axis from source origin and extent (of, ef) to target origin and extent (ot,
    // et). The sign of the divisor moves to the number above it, so that adding half the divisor
    // rounds halves away from zero on both sides. For v = 3, ef = -2, et = 1 and ot = 5 that is -3
    // / 2, then -((3 + 1) / 2) = -2, and the result is 3.
    const auto wide = [](int32_t v, int32_t of, int32_t ef, int32_t ot, int32_t et) -> int32_t {
        if (ef == 0) return ot;
        W num = (W(v) - of) * et, den = ef;
        if (den < 0) num = -num, den = -den;
        const W q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
        // The sum is clamped and not the quotient, since an origin of the other sign can bring a
        // quotient beyond 32 bits back into range.
        const W r = q + ot;
        return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : int32_t(r);
    };
    const std::vector<int32_t> values = {0, 1, -1, 2, -2, 3, 7, -7, 100, -150, 65535, -65536, 1 << 20,
                                         (1 << 30) + 3, -(1 << 30) - 5, INT32_MAX, INT32_MIN, INT32_MAX - 1,
                                         INT32_MIN + 1};
    // Zero is left out, since ZeroExtentsNeverDivide covers it.
    const std::vector<int32_t> extents = {1, -1, 2, -2, 3, 100, -100, 254, 1000, -1440, 65536, INT32_MAX,
                                          INT32_MIN, -INT32_MAX};
    const std::vector<int32_t> origins = {0, 5, -13, 1 << 30, INT32_MIN, INT32_MAX};
    // Mismatches are counted and checked once at the end: the loops make 67032 cases with three
    // conversions each, and a wrong formula would otherwise print a flood of failures.
    size_t wrong = 0, cases = 0;
    for (int32_t ef : extents)
        for (int32_t et : extents)
            for (int32_t of : origins)
                for (int32_t ot : {0, -7, INT32_MAX})
                    for (int32_t v : values) {
                        // Both axes get the same numbers, so either one can be compared with the
                        // one-axis formula.
                        const Mapping m = make_mapping({of, of}, {ef, ef}, {ot, ot}, {et, et});
                        const int32_t expected = wide(v, of, ef, ot, et);
                        wrong += m.x_to_device(v) == expected ? 0 : 1;
                        // Going back, the viewport is the source and the window the target, so the
                        // two pairs change places.
                        wrong += m.y_to_logical(v) == wide(v, ot, et, of, ef) ? 0 : 1;
                        // A size is a difference of two points, in which the origins cancel; hence
                        // zeros for both.
                        wrong += m.size_to_device({v, v}).x == wide(v, 0, ef, 0, et) ? 0 : 1;
                        ++cases;
                    }
    EXPECT_EQ(wrong, 0u) << "of " << cases * 3;
}

}  // namespace
}  // namespace vp
