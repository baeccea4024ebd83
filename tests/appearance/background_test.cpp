/*
 * Paints background fills and level pattern overlays into small in-memory images and compares
 * single pixels or whole images with what is expected. The fixture stores palette indexes in the
 * document, fill() and pattern() set a mapping and paint, and test_palette turns the indexes into
 * colours on the way. A test sets its parameters before it calls one of these helpers, because the
 * paint works from the document as it stands then. Recorded message boxes show whether a failure
 * was reported. The world map is checked both as bare point data and as drawn pixels.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "appearance/background.h"
#include "appearance/context.h"
#include "appearance/icon_library.h"
#include "platform/draw_context.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

constexpr int side = 300;
constexpr ColourValue red = rgb_value(255, 0, 0);
constexpr ColourValue blue = rgb_value(0, 0, 255);
constexpr ColourValue green = rgb_value(0, 160, 0);

// Palette index 1 red, 3 blue, 5 green, anything else white.
ColourValue test_palette(int32_t index) {
    switch (index) {
        case 1: return red;
        case 3: return blue;
        case 5: return green;
        default: return rgb_value(255, 255, 255);
    }
}

// units diagram units a pixel, Y upward, the diagram origin in the middle.
Mapping centred(int units) {
    Mapping m;
    m.window_ext = {units, units};
    m.viewport_org = {side / 2, side / 2};
    // The negative height turns Y upward: at ten units a pixel the diagram point (400, 100) falls
    // on pixel (190, 140).
    m.viewport_ext = {1, -1};
    return m;
}

ColourValue at(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return rgb_value(c.red(), c.green(), c.blue());
}

class Background : public test::ContextTest<AppearanceContext> {
protected:
    // Three different indexes, so that the colour of a pixel tells which parameter it was painted
    // from: red for the background, blue for the second fill colour, green for the level pattern.
    Background() {
        doc_set_param(prog(), param_background_colour, 1);
        doc_set_param(prog(), param_pattern_colour, 3);
        doc_set_param(prog(), param_level_pattern_colour, 5);
    }
    QImage fill(int32_t kind, int units = 10) {
        QImage image(side, side, QImage::Format_RGB32);
        // Black is not in the test palette, so a pixel that is still black afterwards was not
        // painted.
        image.fill(Qt::black);
        DrawContext dc(&image);
        dc.set_mapping(centred(units));
        bg_paint(prog(), dc, kind, test_palette);
        dc.end();
        return image;
    }
    QImage pattern(int32_t code, int units = 10) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::white);
        DrawContext dc(&image);
        dc.set_mapping(centred(units));
        bg_draw_overlay(prog(), dc, code, test_palette);
        dc.end();
        return image;
    }
    // With position 0, rfind can match only at the start of the text, so this counts the boxes
    // that begin with the given words.
    int count_boxes(const std::string& start) {
        int n = 0;
        for (const auto& text : boxes().texts())
            if (text.rfind(start, 0) == 0) ++n;
        return n;
    }
};

TEST_F(Background, ALinearBlendOfEqualColoursIsEven) {
    doc_set_param(prog(), param_pattern_colour, 1);
    const QImage image = fill(fill_linear_blend);
    // Samples 43 rows of 24 pixels each; the first wrong pixel ends the test instead of printing a
    // failure for all of them.
    for (int y = 0; y < side; y += 7)
        for (int x = 0; x < side; x += 13) ASSERT_EQ(at(image, x, y), red) << x << "," << y;
}

TEST_F(Background, ALinearBlendStartsWithTheSecondColourAtTheTopWhateverTheZoom) {
    for (int units : {10, 3}) {
        const QImage image = fill(fill_linear_blend, units);
        EXPECT_EQ(at(image, 5, 1), blue) << units;
        // The bottom band is nearly all the background colour.
        EXPECT_GT(colour_red(at(image, 5, side - 2)), 230) << units;
        EXPECT_LT(colour_blue(at(image, 5, side - 2)), 25) << units;
    }
}

TEST_F(Background, ShapeBlendsGrowWithTheZoom) {
    // Kind 5 draws circles as tall as the boxes (1200 units across at the
    // first step), kind 6 as wide (1600 units).
    const ColourValue first_step = bg_mix(red, 0.9, blue, 0.1);
    const struct {
        int32_t kind;
        int radius;
    } cases[] = {{5, 600}, {6, 800}};
    // The pixel two inside the circle's edge must have the first mixed colour and the one three
    // outside it the plain background. Kind 5 at 10 units has radius 60, so pixels 208 and 213 are
    // read. At 4 units its radius is 150: pixel 298 is still in the image, 303 is not and is
    // skipped. Kind 6 is wide enough to leave the image at 5 and 4 units, so it is compared at 10
    // units alone.
    for (const auto& c : cases)
        for (int units : {10, 5, 4}) {
            const QImage image = fill(c.kind, units);
            const int r = c.radius / units;
            if (side / 2 + r - 2 < side)
                EXPECT_EQ(at(image, side / 2 + r - 2, side / 2), first_step) << c.kind << " at " << units;
            if (side / 2 + r + 3 < side) EXPECT_EQ(at(image, side / 2 + r + 3, side / 2), red) << c.kind;
        }
}

TEST_F(Background, RepeatingIconTilesFromTheCornerAtEveryZoom) {
    doc_set_param(prog(), param_background_icon, 201);
    const QImage near = fill(fill_repeating_icon, 10), far = fill(fill_repeating_icon, 2);
    for (auto [x, y] : {std::pair{3, 5}, std::pair{14, 14}, std::pair{20, 9}}) {
        EXPECT_EQ(at(near, x, y), at(near, x + icon_side, y + 2 * icon_side));
        // The same pixel at both zooms means the tiles are laid in device pixels and do not scale
        // with the diagram.
        EXPECT_EQ(at(near, x, y), at(far, x, y));
    }
}

TEST_F(Background, AnIconNumberZeroTilesTheFallbackSilently) {
    doc_set_param(prog(), param_background_icon, 0);
    const QImage image = fill(fill_repeating_icon);
    // Number 0 and the fallback's own number must give the same picture, pixel for pixel.
    doc_set_param(prog(), param_background_icon, icon_fallback_number);
    EXPECT_EQ(image, fill(fill_repeating_icon));
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(Background, AMissingUserBitmapIsReportedOnceOverManyPaints) {
    doc_set_value(prog(), value_background_bitmap, "missing.bmp");
    // Each call paints into a fresh image, so what keeps the report from repeating must outlast a
    // single paint.
    for (int i = 0; i < 4; ++i) fill(fill_user_bitmap);
    EXPECT_EQ(count_boxes("Cannot display missing.bmp"), 1);
}

TEST_F(Background, UnknownFillKindsAndAnEmptyBitmapNamePaintNothing) {
    // The fixture sets no bitmap name, which is why the user bitmap kind belongs in this list.
    for (int32_t kind : {fill_user_bitmap, 9, 200, -1}) {
        const QImage image = fill(kind);
        EXPECT_EQ(at(image, 10, 10), rgb_value(0, 0, 0)) << kind;
    }
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(Background, PatternsAreDrawnInThePatternColourAndUnknownCodesDrawNothing) {
    const QImage white = pattern(level_pattern_none);
    for (int32_t code : {0, 5, 8, 13, 17, 99}) EXPECT_EQ(pattern(code), white) << code;
    // The cross through the origin, in the pattern colour.
    EXPECT_EQ(at(pattern(level_pattern_single_cross), side / 2 + 40, side / 2), green);
    // The dotted grid never changes; the stars do.
    EXPECT_EQ(pattern(level_pattern_dotted_grid), pattern(level_pattern_dotted_grid));
    EXPECT_NE(pattern(level_pattern_stars), pattern(level_pattern_stars));
}

TEST(WorldMap, TwelvePolygonsWithinTheBoundsEachClosedButTheTenth) {
    const size_t counts[] = {203, 43, 27, 11, 49, 100, 36, 14, 5, 13, 25, 14};
    const auto& map = bg_world_map();
    size_t total = 0;
    for (size_t i = 0; i < map.size(); ++i) {
        // A wrong count stops the test here, so front() and back() below are not called on an
        // empty polygon; the smallest expected count is 5.
        ASSERT_EQ(map[i].size(), counts[i]) << i;
        total += map[i].size();
        for (const Pnt& q : map[i]) {
            EXPECT_GE(q.x, -1420);
            EXPECT_LE(q.x, 1330);
            EXPECT_GE(q.y, -670);
            EXPECT_LE(q.y, 860);
        }
        // A closed polygon repeats its first point as its last. The tenth, at index 9, ends five
        // units below its start instead.
        if (i == 9) EXPECT_NE(map[i].front(), map[i].back());
        else EXPECT_EQ(map[i].front(), map[i].back()) << i;
    }
    EXPECT_EQ(total, 540u);
    // Spot checks of single points catch polygons or points that changed places while the counts
    // stayed right.
    EXPECT_EQ(map[0][0], (Pnt{-1295, 300}));
    EXPECT_EQ(map[5][5], (Pnt{275, 510}));
    EXPECT_EQ(map[8][2], (Pnt{-315, 25}));
    EXPECT_EQ(map[9].front(), (Pnt{-515, -110}));
    EXPECT_EQ(map[9].back(), (Pnt{-515, -115}));
}

TEST_F(Background, TheWorldMapDrawsEveryContinentAndLeavesTheOceansOpen) {
    // The whole map at ten units a pixel; a point well inside each continent
    // is filled, a point in each ocean is not.
    const QImage image = pattern(level_pattern_world_map, 10);
    // Must be the mapping that pattern() used, or the points below would be looked up at the wrong
    // pixels. North America's (-800, 100) becomes pixel (70, 140).
    const Mapping m = centred(10);
    struct Place {
        const char* name;
        Pnt point;
        bool land;
    };
    const Place places[] = {
        {"North America", {-800, 100}, true}, {"South America", {-500, -245}, true},
        {"Europe", {160, 160}, true},         {"Asia", {645, 140}, true},
        {"Africa", {110, -140}, true},        {"Australia", {985, -300}, true},
        {"Antarctica", {-40, -640}, true},    {"Greenland", {-345, 390}, true},
        {"Atlantic", {-270, -165}, false},    {"Pacific", {-1000, -150}, false},
        {"Indian Ocean", {560, -300}, false},
    };
    // Comparing the test for green with the land flag covers both cases: land must be green, ocean
    // must not.
    for (const Place& p : places)
        EXPECT_EQ(at(image, m.x_to_device(p.point.x), m.y_to_device(p.point.y)) == green, p.land) << p.name;
}

TEST_F(Background, TheTenthPolygonOfTheMapIsDrawnClosed) {
    // Filled and outlined: a closed figure covers the middle of its points.
    const std::span<const Pnt> tenth = bg_world_map()[9];
    // The mean of the points stands for the middle. No point counts twice here, since this polygon
    // does not repeat its first one.
    double cx = 0, cy = 0;
    for (const Pnt& q : tenth) cx += q.x, cy += q.y;
    cx /= double(tenth.size());
    cy /= double(tenth.size());
    // Four units a pixel enlarges the small figure, and its start at x -515 still lies inside the
    // image, near pixel column 21.
    const QImage image = pattern(level_pattern_world_map, 4);
    const Mapping m = centred(4);
    EXPECT_EQ(at(image, m.x_to_device(int32_t(cx)), m.y_to_device(int32_t(cy))), green);
}

}  // namespace
}  // namespace vp
