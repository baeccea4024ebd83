// The drawing layer: the drawing context's state and figures, upright text,
// pictures, inverted feedback and the colour table.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QBuffer>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/canvas.h"
#include "platform/colours.h"
#include "platform/draw_context.h"
#include "formats/codec.h"
#include "formats/fact_table.h"
#include "platform/mapping.h"
#include "pixel_support.h"
#include "view_mapping.h"

namespace vp {
namespace {

using test::view_mapping;

// ---------------------------------------------------------------- helpers

using test::blank;
using test::dark_box;
using test::inked;

int ink_in_row(const QImage& im, int y) {
    int n = 0;
    for (int x = 0; x < im.width(); ++x) n += inked(im, x, y);
    return n;
}

// ---------------------------------------------------------------- drawing state and figures

TEST(DrawContext, StartsWithThePlatformDefaultsAndKeepsSelections) {
    QImage im = blank(50, 50);
    DrawContext dc(&im);
    EXPECT_EQ(dc.pen(), (Pen{PenStyle::solid, 0, colour_black}));
    EXPECT_EQ(dc.brush(), Brush::solid(colour_white));
    EXPECT_EQ(dc.text_colour(), colour_black);
    EXPECT_EQ(dc.background_colour(), colour_white);
    EXPECT_EQ(dc.background_mode(), BackgroundMode::opaque);
    EXPECT_EQ(dc.raster_op(), RasterOp::copy_pen);

    dc.set_pen({PenStyle::solid, 0, rgb_value(255, 0, 0)});
    dc.line(0, 10, 40, 10);
    dc.end();  // the state outlives the painter
    dc.line(0, 20, 40, 20);
    dc.end();
    EXPECT_EQ(im.pixel(5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(im.pixel(5, 20), qRgb(255, 0, 0));
    EXPECT_EQ(dc.current_position(), (Pnt{40, 20}));
}

// A picture taken part way through a drawing, with the drawing state, and
// put back later gives what the drawing gave when it went on from there:
// the pixels and every selection (the drawing after it selects nothing of
// its own). It cannot be put back on an image of another size, nor taken
// through a painter the caller has begun, nor either on white paper.
TEST(DrawContext, APicturePutBackGoesOnAsTheDrawingWentOnFromIt) {
    const auto first_part = [](DrawContext& dc) {
        dc.set_mapping(view_mapping(200, 100));
        dc.set_pen({PenStyle::dash, 0, rgb_value(0, 0, 200)});
        dc.set_brush(Brush::solid(rgb_value(0, 160, 0)));
        dc.rectangle(Rct{-300, 200, 100, -100});
        dc.set_text_colour(rgb_value(200, 0, 0));
        dc.set_background_mode(BackgroundMode::transparent);
        dc.set_font(FontDesc{-60, 0, 0, 0, 700, false, false, false, "DejaVu Sans"});
        dc.move_to(-200, -200);
    };
    // What follows draws with the state the first part left.
    const auto second_part = [](DrawContext& dc) {
        dc.line_to(300, 250);
        dc.ellipse(Rct{0, 300, 400, 0});
        dc.text_out(-400, 300, "Kept");
    };
    QImage whole = blank(200, 100);
    {
        DrawContext dc(&whole);
        first_part(dc);
        second_part(dc);
    }
    QImage image = blank(200, 100);
    DrawContext dc(&image);
    first_part(dc);
    DrawContext::Snapshot shot;
    ASSERT_TRUE(dc.snapshot(shot));
    // Something else drawn over it with another state, then the picture back.
    dc.set_pen({PenStyle::solid, 9, colour_black});
    dc.set_brush(Brush::hollow());
    dc.set_font(FontDesc{-20, 0, 0, 0, 400, false, false, false, "DejaVu Sans"});
    dc.set_mapping(Mapping::identity());
    dc.rectangle(Rct{0, 0, 200, 100});
    ASSERT_TRUE(dc.restore(shot));
    second_part(dc);
    dc.end();
    EXPECT_TRUE(image == whole);
    // A second picture reuses the first one's memory.
    const uchar* memory = shot.picture.constBits();
    ASSERT_TRUE(dc.snapshot(shot));
    EXPECT_EQ(shot.picture.constBits(), memory);

    QImage other = blank(201, 100);
    DrawContext elsewhere(&other);
    EXPECT_FALSE(elsewhere.restore(shot));
    QPainter painter(&other);
    DrawContext borrowed(painter);
    EXPECT_FALSE(borrowed.snapshot(shot));

    // On white paper the grounds kept under the inks are no part of a
    // picture: none is taken or put back, and the image stays as drawn.
    dc.set_white_paper(true);
    const QImage drawn = image.copy();
    EXPECT_FALSE(dc.restore(shot));
    EXPECT_FALSE(dc.snapshot(shot));
    dc.end();
    EXPECT_TRUE(image == drawn);
}

TEST(DrawContext, APacerRunsBetweenOperationsOnceItsIntervalHasPassedAndMayStopTheDrawing) {
    // One-pixel rows, one per operation: what the pacer lets be drawn shows.
    QImage im = blank(10, 100);
    DrawContext dc(&im);
    dc.set_pen({PenStyle::null, 0, 0});
    dc.set_brush(Brush::solid(colour_black));
    int runs = 0;
    dc.set_pacer([&] { ++runs; }, std::chrono::hours(1));
    for (int32_t y = 0; y < 32; ++y) dc.rectangle({0, y, 10, y + 1});
    EXPECT_EQ(runs, 0) << "its interval has not passed";
    // With no interval it runs every sixteenth operation, before it; the
    // second run stops the drawing there.
    dc.set_pacer(
        [&] {
            if (++runs == 2) dc.set_drawing_suppressed(true);
        },
        std::chrono::milliseconds(0));
    for (int32_t y = 32; y < 96; ++y) dc.rectangle({0, y, 10, y + 1});
    dc.end();
    EXPECT_EQ(runs, 4);
    int drawn = 0;
    for (int y = 0; y < 100; ++y) drawn += inked(im, 5, y);
    EXPECT_EQ(drawn, 32 + 31);
}

TEST(DrawContext, YGrowsUpwardInDiagramUnits) {
    QImage im = blank(200, 200);
    {
        DrawContext dc(&im);
        dc.set_mapping(view_mapping(200, 200));
        dc.set_pen({PenStyle::null, 0, 0});
        dc.set_brush(Brush::solid(colour_black));
        dc.rectangle({100, 700, 700, 100});  // upper right quadrant
    }
    EXPECT_TRUE(inked(im, 150, 50));
    EXPECT_FALSE(inked(im, 150, 150));
    EXPECT_FALSE(inked(im, 50, 50));
}

TEST(DrawContext, RectanglesCoverTheirCornersUpToTheFarEdge) {
    struct Case {
        Pen pen;
        Brush brush;
    };
    const Case cases[] = {
        {{PenStyle::solid, 0, colour_black}, Brush::hollow()},
        {{PenStyle::solid, 0, colour_black}, Brush::solid(colour_black)},
        {{PenStyle::null, 0, colour_black}, Brush::solid(colour_black)},
    };
    for (const Case& c : cases) {
        QImage im = blank(20, 20);
        {
            DrawContext dc(&im);
            dc.set_pen(c.pen);
            dc.set_brush(c.brush);
            dc.rectangle({12, 10, 2, 3});  // corners in any order
        }
        EXPECT_EQ(dark_box(im), QRect(QPoint(2, 3), QPoint(11, 9)));
        EXPECT_EQ(inked(im, 5, 5), c.brush.style != BrushStyle::hollow);
    }
}

TEST(DrawContext, LinesLeaveOutTheirLastPixelSoJointsAreDrawnOnce) {
    QImage im = blank(20, 20);
    {
        DrawContext dc(&im);
        dc.set_raster_op(RasterOp::invert);
        dc.move_to(2, 2);
        dc.line_to(10, 2);
        dc.line_to(10, 10);
        const Pnt poly[] = {{12, 2}, {18, 2}, {18, 8}};
        dc.polyline(poly);
    }
    EXPECT_TRUE(inked(im, 10, 2));   // the joint, inverted once
    EXPECT_FALSE(inked(im, 10, 10)); // the end point is left out
    EXPECT_TRUE(inked(im, 18, 2));
    EXPECT_EQ(ink_in_row(im, 2), 9 + 7);
}

TEST(DrawContext, PenWidthsAreLogicalUnitsAndZeroIsOnePixel) {
    struct Case {
        int32_t width;
        int pixels;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {8, 3}, {16, 6}, {40, 15}};
    for (const Case& c : cases) {
        QImage im = blank(100, 600);
        {
            DrawContext dc(&im);
            dc.set_mapping(view_mapping(100, 600));  // 600 pixels span 1600 units
            dc.set_pen({PenStyle::solid, c.width, colour_black});
            dc.line(-1000, 0, 1000, 0);
        }
        int n = 0;
        for (int y = 0; y < 600; ++y) n += inked(im, 50, y);
        EXPECT_EQ(n, c.pixels) << "width " << c.width;
    }
}

TEST(DrawContext, PenAndHatchStylesMapOntoQtsMatchingOnes) {
    EXPECT_EQ(qt_pen_style(PenStyle::solid), Qt::SolidLine);
    EXPECT_EQ(qt_pen_style(PenStyle::dash), Qt::DashLine);
    EXPECT_EQ(qt_pen_style(PenStyle::dot), Qt::DotLine);
    EXPECT_EQ(qt_pen_style(PenStyle::dash_dot), Qt::DashDotLine);
    EXPECT_EQ(qt_pen_style(PenStyle::dash_dot_dot), Qt::DashDotDotLine);
    EXPECT_EQ(qt_pen_style(PenStyle::null), Qt::NoPen);

    struct Case {
        int32_t pattern;
        BrushStyle style;
        Hatch hatch;
        Qt::BrushStyle qt;
    };
    const Case cases[] = {
        {1, BrushStyle::hollow, Hatch::horizontal, Qt::NoBrush},
        {2, BrushStyle::solid, Hatch::horizontal, Qt::SolidPattern},
        {3, BrushStyle::hatched, Hatch::horizontal, Qt::HorPattern},
        {4, BrushStyle::hatched, Hatch::vertical, Qt::VerPattern},
        {5, BrushStyle::hatched, Hatch::fdiagonal, Qt::FDiagPattern},
        {6, BrushStyle::hatched, Hatch::bdiagonal, Qt::BDiagPattern},
        {7, BrushStyle::hatched, Hatch::cross, Qt::CrossPattern},
        {8, BrushStyle::hatched, Hatch::diagcross, Qt::DiagCrossPattern},
        {0, BrushStyle::solid, Hatch::horizontal, Qt::SolidPattern},
        {9, BrushStyle::solid, Hatch::horizontal, Qt::SolidPattern},
    };
    for (const Case& c : cases) {
        const Brush b = brush_of_pattern(c.pattern, rgb_value(1, 2, 3));
        EXPECT_EQ(b.style, c.style) << c.pattern;
        if (b.style == BrushStyle::hatched) {
            EXPECT_EQ(b.hatch, c.hatch) << c.pattern;
            EXPECT_EQ(qt_hatch_pattern(b.hatch), c.qt) << c.pattern;
            EXPECT_EQ(b.colour, rgb_value(1, 2, 3));
        }
    }
}

TEST(DrawContext, HatchesRunInTheirDirectionAsDisplayed) {
    struct Case {
        Hatch hatch;
        int dx, dy;  // from an inked pixel, the next inked one along the line
    };
    const Case cases[] = {{Hatch::horizontal, 1, 0},
                          {Hatch::vertical, 0, 1},
                          {Hatch::fdiagonal, 1, 1},   // falling from left to right
                          {Hatch::bdiagonal, 1, -1}}; // rising from left to right
    for (const Case& c : cases) {
        QImage im = blank(32, 32);
        {
            DrawContext dc(&im);
            dc.set_mapping(view_mapping(32, 32));  // Y upward does not turn hatches over
            dc.set_background_mode(BackgroundMode::transparent);
            dc.fill_rect({-800, 800, 800, -800}, Brush::hatched(c.hatch, colour_black));
        }
        int checked = 0;
        for (int y = 4; y < 28; ++y)
            for (int x = 4; x < 28; ++x)
                if (inked(im, x, y)) {
                    EXPECT_TRUE(inked(im, x + c.dx, y + c.dy)) << int(c.hatch) << " at " << x << "," << y;
                    ++checked;
                }
        EXPECT_GT(checked, 0);
        EXPECT_LT(checked, 24 * 24);
    }
}

TEST(DrawContext, BackgroundModeDecidesWhatFillsTheGapsOfHatchesAndText) {
    for (BackgroundMode mode : {BackgroundMode::opaque, BackgroundMode::transparent}) {
        QImage im = blank(40, 40, QColor(0, 0, 255));
        {
            DrawContext dc(&im);
            dc.set_background_mode(mode);
            dc.set_background_colour(rgb_value(255, 0, 0));
            dc.set_pen({PenStyle::null, 0, 0});
            dc.set_brush(Brush::hatched(Hatch::horizontal, colour_black));
            dc.rectangle({0, 0, 40, 20});
            dc.set_font({.height = -16});
            dc.text_out(2, 36, "ii");
        }
        const QRgb gap = mode == BackgroundMode::opaque ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        int gaps = 0;
        for (int y = 0; y < 20; ++y) gaps += im.pixel(10, y) == gap;
        EXPECT_GT(gaps, 10) << int(mode);
        int text_background = 0;
        for (int x = 0; x < 20; ++x)
            for (int y = 20; y < 40; ++y) text_background += im.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(text_background > 0, mode == BackgroundMode::opaque);
    }
}

// On white paper a white line, text or pixel draws black, unless it lies
// on a ground of another colour (a fill drawn under it, or the opaque
// background of text); fills keep their colours, and so does everything
// when the paper is not white.
TEST(DrawContext, OnWhitePaperWhiteLinesAndTextsDrawBlackWhereTheyLieOnThePaper) {
    const ColourValue navy = rgb_value(0, 0, 128);
    struct Case {
        const char* what;
        bool white_paper;
        std::optional<ColourValue> ground;
        BackgroundMode mode;
        QRgb line;  // the colour of the line, the pixel and the outline
        QRgb text;
    };
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const Case cases[] = {
        {"on white paper", true, std::nullopt, BackgroundMode::transparent, black, black},
        {"on a white fill of white paper", true, colour_white, BackgroundMode::transparent, black, black},
        {"on a navy fill", true, navy, BackgroundMode::transparent, white, white},
        {"text on its own navy background", true, std::nullopt, BackgroundMode::opaque, black, white},
        {"on a sheet of the screen", false, std::nullopt, BackgroundMode::transparent, white, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sheet is grey, so that white and black both show on it.
        QImage im = blank(60, 60, QColor(128, 128, 128));
        {
            DrawContext dc(&im);
            dc.set_white_paper(c.white_paper);
            if (c.ground) dc.fill_rect({0, 0, 60, 60}, Brush::solid(*c.ground));
            dc.set_background_mode(c.mode);
            dc.set_background_colour(navy);
            dc.set_pen({PenStyle::solid, 0, colour_white});
            dc.set_brush(Brush::solid(colour_white));
            dc.line(0, 5, 60, 5);
            dc.set_pixel(30, 10, colour_white);
            dc.rectangle({0, 40, 20, 60});
            dc.set_text_colour(colour_white);
            dc.set_font({.height = -16});
            dc.text_out(24, 58, "WW");
        }
        EXPECT_EQ(im.pixel(10, 5), c.line);
        EXPECT_EQ(im.pixel(30, 10), c.line);
        EXPECT_EQ(im.pixel(10, 50), white) << "the fill";
        EXPECT_EQ(im.pixel(0, 50), c.line) << "the outline";
        // The text's pixels nearly of its colour (its edges are smoothed).
        int text = 0;
        for (int y = 40; y < 60; ++y)
            for (int x = 24; x < 60; ++x) text += std::abs(qGray(im.pixel(x, y)) - qGray(c.text)) < 40;
        EXPECT_GT(text, 5);
    }
}

// On white paper a line, text or mark keeps its colour where it reads on
// what lies under it (3:1 or more) and takes a darker colour of its hue
// where it does not and a darker one can: yellow and light cyan darken on
// the paper, white and yellow stay on a black fill, a navy line stays on the
// paper, and black on black stays black. A line that runs from the paper
// over a black fill changes its colour at the fill's edge. Fills keep
// their colours; a mark (an arrowhead, a dot) is inked as lines are.
TEST(DrawContext, OnWhitePaperAColourReadsWhereItLiesOrDarkensInItsHue) {
    const ColourValue yellow = rgb_value(255, 255, 0), cyan = rgb_value(127, 255, 255), navy = rgb_value(0, 0, 128);
    const QRgb paper = qRgb(255, 255, 255), fill = qRgb(0, 0, 0);
    struct Case {
        const char* what;
        ColourValue colour;
        bool on_fill;  // a black fill under the drawing, else the paper
        bool kept;     // the colour drawn is its own; else a darker one of its hue that reads
    };
    const Case cases[] = {
        {"yellow on the paper", yellow, false, false}, {"light cyan on the paper", cyan, false, false},
        {"white on the paper", colour_white, false, false}, {"navy on the paper", navy, false, true},
        {"white on a black fill", colour_white, true, true}, {"yellow on a black fill", yellow, true, true},
        {"black on a black fill", colour_black, true, true},
    };
    // The hue of a colour: its components over the largest.
    const auto hue = [](QRgb c) {
        const double m = std::max({qRed(c), qGreen(c), qBlue(c), 1});
        return std::array<double, 3>{qRed(c) / m, qGreen(c) / m, qBlue(c) / m};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage im = blank(80, 60);
        {
            DrawContext dc(&im);
            dc.set_white_paper(true);
            if (c.on_fill) dc.fill_rect({0, 0, 80, 60}, Brush::solid(colour_black));
            dc.set_pen({PenStyle::solid, 0, c.colour});
            dc.line(0, 5, 80, 5);
            dc.set_text_colour(c.colour);
            dc.set_background_mode(BackgroundMode::transparent);
            dc.set_font({.height = -20, .weight = 700});
            dc.text_out(4, 40, "WWW");
        }
        const QRgb line = im.pixel(40, 5);
        const QRgb ground = c.on_fill ? fill : paper;
        if (c.kept) {
            EXPECT_EQ(line, to_qcolor(c.colour).rgb());
        } else {
            EXPECT_GE(colour_contrast(line, ground), 4.5);
            const QRgb own = to_qcolor(c.colour).rgb();
            if (qRed(own) == qGreen(own) && qGreen(own) == qBlue(own)) {
                EXPECT_EQ(line, qRgb(0, 0, 0)) << "a grey has no hue: black";
            } else {
                for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(hue(line)[i], hue(own)[i], 0.05) << i;
            }
        }
        // The text in the line's colour.
        int64_t text = 0;
        for (int y = 20; y < 45; ++y)
            for (int x = 4; x < 70; ++x) text += im.pixel(x, y) == line;
        EXPECT_GT(text, 20);
    }
}

TEST(DrawContext, OnWhitePaperALineChangesItsInkWhereItCrossesAFillAndMarksAreInked) {
    QImage im = blank(100, 40);
    {
        DrawContext dc(&im);
        dc.set_white_paper(true);
        dc.fill_rect({40, 0, 60, 40}, Brush::solid(colour_black));
        dc.set_pen({PenStyle::solid, 0, colour_white});
        dc.line(0, 10, 100, 10);
        // A white arrowhead is inked; a white fill keeps its colour.
        dc.set_pen({PenStyle::null, 0, colour_white});
        dc.set_brush(Brush::solid_mark(colour_white));
        const Pnt head[] = {{5, 20}, {25, 20}, {15, 35}};
        dc.polygon(head);
        dc.set_brush(Brush::solid(colour_white));
        dc.fill_rect({70, 20, 90, 35}, Brush::solid(rgb_value(200, 0, 0)));
        dc.rectangle({75, 22, 85, 33});
    }
    EXPECT_EQ(im.pixel(10, 10), qRgb(0, 0, 0)) << "on the paper";
    EXPECT_EQ(im.pixel(50, 10), qRgb(255, 255, 255)) << "on the fill";
    EXPECT_EQ(im.pixel(90, 10), qRgb(0, 0, 0)) << "on the paper again";
    EXPECT_EQ(im.pixel(15, 24), qRgb(0, 0, 0)) << "the mark";
    EXPECT_EQ(im.pixel(80, 28), qRgb(255, 255, 255)) << "the fill";
}

// Slanted and steep lines too: all along a white line the pixels around
// each of its points are dark somewhere over the paper and light somewhere
// over a black fill, with no gap of either.
TEST(DrawContext, OnWhitePaperASlantedLineTakesTheDarkInkAllAlongThePaper) {
    struct Case {
        const char* what;
        Pnt from, to;
    };
    const Case cases[] = {{"slanted", {0, 5}, {119, 60}}, {"steep", {30, 0}, {75, 79}}, {"diagonal", {0, 79}, {79, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage im = blank(120, 80);
        {
            DrawContext dc(&im);
            dc.set_white_paper(true);
            dc.fill_rect({45, 25, 75, 55}, Brush::solid(colour_black));
            dc.set_pen({PenStyle::solid, 0, colour_white});
            dc.line(c.from.x, c.from.y, c.to.x, c.to.y);
        }
        // The lightest and darkest pixel next to a point (the line's own
        // pixel may round to either side of it).
        const auto around = [&](int x, int y, bool lightest) {
            int found = lightest ? 0 : 255;
            for (int yy = std::max(0, y - 1); yy <= std::min(im.height() - 1, y + 1); ++yy)
                for (int xx = std::max(0, x - 1); xx <= std::min(im.width() - 1, x + 1); ++xx) {
                    const int g = qGray(im.pixel(xx, yy));
                    found = lightest ? std::max(found, g) : std::min(found, g);
                }
            return found;
        };
        // Each point of the line three pixels or more from the fill's edge.
        int on_paper = 0, on_fill = 0;
        const int steps = 200;
        for (int i = 0; i <= steps; ++i) {
            const int x = int(std::lround(c.from.x + double(c.to.x - c.from.x) * i / steps));
            const int y = int(std::lround(c.from.y + double(c.to.y - c.from.y) * i / steps));
            const bool inside = x >= 48 && x <= 71 && y >= 28 && y <= 51;
            const bool outside = x < 42 || x > 78 || y < 22 || y > 58;
            if (inside) {
                ++on_fill;
                EXPECT_GT(around(x, y, true), 128) << x << ", " << y << " over the fill";
            } else if (outside) {
                ++on_paper;
                EXPECT_LT(around(x, y, false), 128) << x << ", " << y << " on the paper";
            }
        }
        EXPECT_GT(on_paper, 20);
        EXPECT_GT(on_fill, 5);
    }
}

TEST(DrawContext, DrawingOnlyGroundsLeavesOutLinesPixelsTextsAndMarks) {
    QImage im = blank(60, 60);
    // Aliased, so that the fill's edge pixels are of its colour alone.
    draw_set_antialiasing(false);
    draw_set_grounds_only(true);
    {
        DrawContext dc(&im);
        dc.set_pen({PenStyle::solid, 0, rgb_value(0, 0, 255)});
        dc.set_brush(Brush::solid(rgb_value(0, 0, 255)));
        dc.rectangle({10, 10, 30, 30});
        dc.set_pen({PenStyle::solid, 0, colour_black});
        dc.line(0, 50, 60, 50);
        dc.set_pixel(45, 45, colour_black);
        dc.fill_rect({40, 5, 50, 15}, Brush::solid_mark(colour_black));
        dc.set_text_colour(colour_black);
        dc.set_background_mode(BackgroundMode::transparent);
        dc.set_font({.height = -16});
        dc.text_out(32, 40, "WW");
    }
    draw_set_grounds_only(false);
    draw_set_antialiasing(true);
    EXPECT_EQ(im.pixel(20, 20), qRgb(0, 0, 255)) << "the fill";
    int64_t other = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) other += im.pixel(x, y) != qRgb(255, 255, 255) && im.pixel(x, y) != qRgb(0, 0, 255);
    EXPECT_EQ(other, 0) << "no line, pixel, mark or text";
}

TEST(DrawContext, InvertingDrawingIsTheSameOnWhitePaper) {
    for (bool paper : {false, true}) {
        QImage im = blank(20, 20);
        DrawContext dc(&im);
        dc.set_white_paper(paper);
        dc.set_raster_op(RasterOp::xor_pen);
        dc.set_pen({PenStyle::solid, 0, colour_white});
        dc.line(0, 5, 20, 5);
        dc.end();
        EXPECT_EQ(im.pixel(10, 5), qRgb(0, 0, 0)) << paper;
    }
}

TEST(DrawContext, ArcsRunCounterClockwiseAsDisplayed) {
    struct Case {
        Pnt start, end;
        bool top_half, bottom_half;
    };
    const Case cases[] = {
        {{800, 0}, {-800, 0}, true, false},  // from the right over the top to the left
        {{-800, 0}, {800, 0}, false, true},
        {{800, 10}, {800, 10}, true, true},  // one radial: the whole ellipse
    };
    for (const Case& c : cases) {
        QImage im = blank(101, 101);
        {
            DrawContext dc(&im);
            dc.set_mapping(view_mapping(101, 101));
            dc.arc({-700, 700, 700, -700}, c.start, c.end);
        }
        int top = 0, bottom = 0;
        for (int y = 0; y < 45; ++y) top += ink_in_row(im, y);
        for (int y = 56; y < 101; ++y) bottom += ink_in_row(im, y);
        EXPECT_EQ(top > 0, c.top_half);
        EXPECT_EQ(bottom > 0, c.bottom_half);
    }
}

TEST(DrawContext, PiesAndChordsAreFilledWithTheBrush) {
    QImage im = blank(101, 101);
    {
        DrawContext dc(&im);
        dc.set_mapping(view_mapping(101, 101));
        dc.set_brush(Brush::solid(colour_black));
        dc.pie({-700, 700, 700, -700}, {800, 0}, {0, 800});  // upper right quarter
        dc.chord({-700, 700, 700, -700}, {-800, 0}, {0, -800});  // lower left segment
    }
    EXPECT_TRUE(inked(im, 65, 35));
    EXPECT_FALSE(inked(im, 35, 35));
    EXPECT_TRUE(inked(im, 20, 80));
    EXPECT_FALSE(inked(im, 45, 55));  // a chord does not reach the centre
}

// ---------------------------------------------------------------- text

TEST(DrawContext, TextThroughTheYUpwardMappingIsUpright) {
    QImage im = blank(200, 200);
    {
        DrawContext dc(&im);
        dc.set_mapping(view_mapping(200, 200));
        dc.set_background_mode(BackgroundMode::transparent);
        dc.set_font({.height = -1200, .weight = 700, .face = "DejaVu Sans"});
        dc.text_out(-400, -500, "T");
    }
    const QRect box = dark_box(im);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.bottom(), 100 + 500 / 8);  // the glyph stands on its base line
    const int top = ink_in_row(im, box.top() + 1);
    const int bottom = ink_in_row(im, box.bottom() - 1);
    EXPECT_GT(top, 3 * bottom);  // the bar of the "T" is at the top
}

TEST(DrawContext, EscapementTurnsTheBaseLineCounterClockwise) {
    QImage im = blank(200, 200);
    {
        DrawContext dc(&im);
        dc.set_mapping(view_mapping(200, 200));
        dc.set_background_mode(BackgroundMode::transparent);
        dc.set_font({.height = -200, .escapement = 900, .face = "DejaVu Sans"});
        dc.text_out(0, 0, "HHHHH");
    }
    const QRect box = dark_box(im);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(box.height(), 2 * box.width());  // the line runs upward
    EXPECT_LT(box.top(), 100);
    EXPECT_GE(box.bottom(), 95);
}

TEST(DrawContext, TextExtentsAreInLogicalUnitsThroughTheMapping) {
    QImage im = blank(800, 600);
    DrawContext device(&im);
    device.set_font({.height = -60, .face = "DejaVu Sans"});
    const Pnt px = device.text_extent("Hello, world");

    DrawContext diagram(&im);
    diagram.set_mapping(view_mapping(800, 600));   // 3/8 pixel per unit
    diagram.set_font({.height = -160, .face = "DejaVu Sans"});  // 60 pixels
    const Pnt units = diagram.text_extent("Hello, world");
    EXPECT_NEAR(units.x, px.x * 8 / 3.0, 2);
    EXPECT_NEAR(units.y, px.y * 8 / 3.0, 2);
    EXPECT_GT(units.x, units.y);

    const TextMetrics tm = diagram.text_metrics();
    EXPECT_NEAR(tm.ascent + tm.descent, units.y, 2);
    EXPECT_GT(tm.internal_leading, 0);
}

TEST(DrawContext, TextInARectangleFollowsTheFormatFlags) {
    namespace tf = text_format;
    struct Case {
        uint32_t format;
        bool right_side_inked;
        bool left_side_inked;
    };
    const Case cases[] = {
        {tf::single_line | tf::vcenter | tf::left | tf::no_prefix, false, true},
        {tf::single_line | tf::vcenter | tf::right | tf::no_prefix, true, false},
    };
    for (const Case& c : cases) {
        QImage im = blank(400, 100);
        {
            DrawContext dc(&im);
            dc.set_font({.height = -20, .face = "DejaVu Sans"});
            dc.set_background_mode(BackgroundMode::transparent);
            dc.draw_text(Rct{0, 0, 400, 100}, "Ab", c.format);
        }
        const QRect box = dark_box(im);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_EQ(box.right() > 300, c.right_side_inked);
        EXPECT_EQ(box.left() < 100, c.left_side_inked);
        EXPECT_NEAR(box.center().y(), 50, 8);  // vertically centred
    }
}

// Text that is not the program's (UTF-8) is drawn with every character:
// text Windows-1252 holds exactly as the program's bytes are drawn, other
// text whole, never as question marks; it is measured the same way.
TEST(DrawContext, Utf8TextIsDrawnWithEveryCharacter) {
    namespace tf = text_format;
    const auto drawn = [](auto draw) {
        QImage im = blank(400, 100);
        DrawContext dc(&im);
        dc.set_font({.height = -20, .face = "DejaVu Sans"});
        dc.set_background_mode(BackgroundMode::transparent);
        draw(dc);
        dc.end();
        return im;
    };
    const uint32_t flags = tf::left | tf::word_break | tf::no_prefix | tf::expand_tabs;
    const Rct box{0, 0, 400, 100};
    EXPECT_EQ(drawn([&](DrawContext& dc) { dc.draw_utf8_text(box, "caf\u00e9 cr\u00e8me", flags); }),
              drawn([&](DrawContext& dc) { dc.draw_text(box, "caf\xE9 cr\xE8me", flags); }));
    struct Case { const char* what; const char* utf8; };
    const Case cases[] = {{"Polish", "\u0141\u00f3d\u017a"}, {"Cyrillic", "\u041f\u0440\u0438\u0432\u0435\u0442"},
                          {"Greek", "\u039a\u03b1\u03bb\u03b7"}, {"Japanese", "\u65e5\u672c\u8a9e"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage shown = drawn([&](DrawContext& dc) { dc.draw_utf8_text(box, c.utf8, flags); });
        const QImage question_marks =
            drawn([&](DrawContext& dc) { dc.draw_text(box, from_qstring(QString::fromUtf8(c.utf8)), flags); });
        EXPECT_NE(shown, question_marks);
        EXPECT_GT(ink_in_row(shown, 12), 0);
        Rct measured = box;
        QImage im = blank(10, 10);
        DrawContext dc(&im);
        dc.set_font({.height = -20, .face = "DejaVu Sans"});
        EXPECT_GT(dc.draw_utf8_text(measured, c.utf8, flags | tf::calc_rect), 0);
        EXPECT_GT(measured.right - measured.left, 0);
    }
}

TEST(DrawContext, CalcRectMeasuresWithoutDrawingAndPrefixesAreProcessedUnlessTurnedOff) {
    namespace tf = text_format;
    QImage im = blank(400, 400);
    DrawContext dc(&im);
    dc.set_mapping(view_mapping(400, 400));
    dc.set_font({.height = -100, .face = "DejaVu Sans"});
    Rct with_amp{-500, 500, 500, -500};
    Rct without{-500, 500, 500, -500};
    dc.draw_text(with_amp, "R&D", tf::calc_rect | tf::single_line | tf::no_prefix);
    const int32_t h = dc.draw_text(without, "R&D", tf::calc_rect | tf::single_line);
    dc.end();
    EXPECT_TRUE(dark_box(im).isEmpty());
    EXPECT_EQ(with_amp.left, -500);
    EXPECT_EQ(with_amp.top, 500);
    EXPECT_GT(with_amp.right - with_amp.left, without.right - without.left);
    EXPECT_LT(without.bottom, without.top);  // the text runs downward: lower Y
    EXPECT_NEAR(h, without.top - without.bottom, 3);

    // Word break over a narrow rectangle gives more lines.
    Rct narrow{-500, 500, -300, -500};
    Rct wide{-500, 500, 500, -500};
    dc.draw_text(narrow, "one two three four", tf::calc_rect | tf::word_break | tf::no_prefix);
    dc.draw_text(wide, "one two three four", tf::calc_rect | tf::word_break | tf::no_prefix);
    EXPECT_GT(narrow.top - narrow.bottom, 2 * (wide.top - wide.bottom));
}

TEST(DrawContext, ProgramStringsCrossAsWindows1252) {
    QImage a = blank(100, 40), b = blank(100, 40);
    for (QImage* im : {&a, &b}) {
        DrawContext dc(im);
        dc.set_font({.height = -24, .face = "DejaVu Sans"});
        dc.set_background_mode(BackgroundMode::transparent);
        dc.text_out(2, 30, im == &a ? std::string("\x80") : std::string("\xE2\x82\xAC"));
    }
    // 0x80 is the euro sign in Windows-1252: one glyph, not the three of a
    // UTF-8 reading.
    EXPECT_LT(dark_box(a).width(), dark_box(b).width());
}

// ---------------------------------------------------------------- pictures

TEST(DrawContext, PicturesStretchUprightIntoDiagramRectangles) {
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 0));
    pic.setPixel(1, 0, qRgb(255, 0, 0));
    pic.setPixel(0, 1, qRgb(0, 0, 255));
    pic.setPixel(1, 1, qRgb(0, 0, 255));
    QImage im = blank(100, 100);
    {
        DrawContext dc(&im);
        dc.set_mapping(view_mapping(100, 100));
        dc.set_raster_op(RasterOp::invert);  // pictures are copied whatever the mode
        dc.draw_image({-800, 800, 0, 0}, pic);
        dc.draw_image_at(0, 0, pic);
    }
    EXPECT_EQ(im.pixel(20, 10), qRgb(255, 0, 0));  // the picture's top at the top
    EXPECT_EQ(im.pixel(20, 40), qRgb(0, 0, 255));
    EXPECT_EQ(im.pixel(49, 49), qRgb(0, 0, 255));
    EXPECT_EQ(im.pixel(60, 10), qRgb(255, 255, 255));
    EXPECT_EQ(im.pixel(50, 50), qRgb(255, 0, 0));  // at its own size at the point
    EXPECT_EQ(im.pixel(51, 51), qRgb(0, 0, 255));
}

// ---------------------------------------------------------------- inverted feedback

QImage busy_picture() {
    QImage im(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) im.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x ^ y) & 0xFF));
    return im;
}

TEST(Canvas, InvertedFiguresDrawnTwiceRestoreEveryPixel) {
    using Figure = void (*)(DrawContext&);
    struct Case {
        const char* name;
        Figure draw;
    };
    const Case cases[] = {
        {"rubber band", [](DrawContext& dc) { dc.rectangle({-900, 500, 700, -300}); }},
        {"line", [](DrawContext& dc) { dc.line(-1000, -700, 900, 650); }},
        {"ellipse", [](DrawContext& dc) { dc.ellipse({-600, 600, 400, -200}); }},
        {"cross", [](DrawContext& dc) {
             dc.line(-2500, 100, 2500, 100);
             dc.line(100, 2600, 100, -2400);
         }},
        {"outline", [](DrawContext& dc) {
             const Pnt pts[] = {{-500, -500}, {0, 600}, {500, -500}, {-500, -500}};
             dc.polyline(pts);
         }},
        {"filled polygon", [](DrawContext& dc) {
             dc.set_brush(Brush::solid(colour_black));
             const Pnt pts[] = {{-500, -500}, {0, 600}, {500, -500}};
             dc.polygon(pts);
         }},
        {"arc", [](DrawContext& dc) { dc.arc({-600, 600, 600, -600}, {600, 0}, {0, -600}); }},
        {"thick round rect", [](DrawContext& dc) {
             dc.set_pen({PenStyle::solid, 30, rgb_value(0, 255, 0)});
             dc.round_rect({-600, 600, 600, -600}, 200, 200);
         }},
        {"pixel", [](DrawContext& dc) { dc.set_pixel(10, 10, rgb_value(0, 255, 0)); }},
    };
    for (RasterOp op : {RasterOp::invert, RasterOp::xor_pen}) {
        for (const Case& c : cases) {
            Canvas canvas(QSize(160, 120));
            {
                QImage seed = busy_picture();
                DrawContext& dc = canvas.context();
                dc.draw_image_device(QRect(0, 0, 160, 120), seed);
            }
            const QImage before = canvas.image().copy();
            DrawContext& dc = canvas.context();
            dc.set_mapping(view_mapping(160, 120));
            dc.set_pen({PenStyle::dot, 0, rgb_value(0, 255, 0)});
            dc.set_brush(Brush::hollow());
            dc.set_raster_op(op);
            c.draw(dc);
            EXPECT_NE(canvas.image(), before) << c.name;
            c.draw(dc);
            EXPECT_EQ(canvas.image(), before) << c.name << " op " << int(op);
            dc.set_raster_op(RasterOp::copy_pen);
        }
    }
}

TEST(Canvas, InvertingTurnsEachPixelIntoItsInverse) {
    Canvas canvas(QSize(20, 20), rgb_value(10, 200, 30));
    canvas.begin_inverted();
    canvas.context().set_pen({PenStyle::solid, 0, colour_white});
    canvas.context().line(0, 5, 20, 5);
    canvas.end_inverted();
    canvas.context().line(0, 10, 20, 10);  // copying again, in the pen's colour
    const QImage& im = canvas.image();
    EXPECT_EQ(im.pixel(3, 5), qRgb(245, 55, 225));
    EXPECT_EQ(im.pixel(3, 10), qRgb(255, 255, 255));
    EXPECT_EQ(im.pixel(3, 7), qRgb(10, 200, 30));
}

TEST(Canvas, ResizeStartsOverAndKeepsTheDrawingState) {
    Canvas canvas(QSize(10, 10));
    canvas.context().set_pen({PenStyle::solid, 0, rgb_value(255, 0, 0)});
    canvas.context().line(0, 1, 10, 1);
    canvas.resize(QSize(30, 20), colour_black);
    EXPECT_EQ(canvas.size(), QSize(30, 20));
    EXPECT_EQ(canvas.image().pixel(5, 1), qRgb(0, 0, 0));
    canvas.context().line(0, 15, 30, 15);
    EXPECT_EQ(canvas.image().pixel(25, 15), qRgb(255, 0, 0));
}

TEST(DrawContext, TargetsWithoutRasterOperationsSkipInvertedDrawing) {
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(100, 100));
    QPainter p(&svg);
    DrawContext dc(p);
    EXPECT_FALSE(dc.supports_raster_ops());
    dc.set_raster_op(RasterOp::invert);
    dc.rectangle({10, 10, 50, 50});
    dc.set_raster_op(RasterOp::copy_pen);
    dc.set_brush(Brush::solid(rgb_value(255, 0, 0)));
    dc.rectangle({20, 20, 60, 60});
    p.end();
    const QByteArray out = buffer.data();
    EXPECT_TRUE(out.contains("#ff0000"));
    EXPECT_EQ(out.count("<rect"), 1);
}

// ---------------------------------------------------------------- colours

TEST(Colours, OneTableOfThirtyTwoAndTheSixHats) {
    EXPECT_EQ(default_palette_colour(0), 0u);
    EXPECT_EQ(default_palette_colour(2), 16711680u);
    EXPECT_EQ(default_palette_colour(4), 255u);
    EXPECT_EQ(default_palette_colour(15), 16777215u);
    EXPECT_EQ(default_palette_colour(31), 8388607u);
    EXPECT_FALSE(default_palette_colour(32));
    EXPECT_FALSE(default_palette_colour(-1));
    EXPECT_FALSE(default_palette_colour(100));

    for (size_t i = 0; i < default_palette.size(); ++i)
        for (size_t j = i + 1; j < default_palette.size(); ++j) EXPECT_NE(default_palette[i], default_palette[j]);
    for (const SixHatsColour& hat : six_hats_colours) {
        bool in_first_palette = false;
        for (int i = 0; i < 16; ++i) in_first_palette |= default_palette[size_t(i)] == hat.colour;
        EXPECT_TRUE(in_first_palette) << hat.name;
    }
    EXPECT_EQ(invert_colour(default_palette[2]), 65535u);
    for (ColourValue c : default_palette) EXPECT_EQ(invert_colour(invert_colour(c)), c);
    EXPECT_EQ(to_qcolor(rgb_value(255, 127, 63)), QColor(255, 127, 63));
    EXPECT_EQ(from_qcolor(QColor(1, 2, 3)), 0x030201u);
}

}  // namespace
}  // namespace vp
