// The drawing layer's rules for text in a rectangle, turned text, wide and
// dashed pens, antialiased figures beside aliased inverted feedback, the
// ellipse and its arcs, and a canvas at a device-pixel ratio.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

#include "platform/canvas.h"
#include "platform/colours.h"
#include "platform/draw_context.h"
#include "platform/mapping.h"
#include "pixel_support.h"

namespace vp {
namespace {

using test::blank;
using test::dark_box;

// One pixel per unit, Y upward, (0, 0) at the lower left corner.
Mapping y_up(int height) {
    Mapping m;
    m.viewport_org = {0, height};
    m.viewport_ext = {1, -1};
    return m;
}

// Switches antialiasing on for one test and back off after it.
struct Antialiased {
    Antialiased() { draw_set_antialiasing(true); }
    ~Antialiased() { draw_set_antialiasing(false); }
};

FontDesc test_font(int32_t height) { return {.height = height, .face = "DejaVu Sans"}; }

// A picture whose neighbouring pixels all differ, so that any blending of a
// figure's pixels with what lies below shows.
QImage differing_pixels(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y) % 256));
    return image;
}

// The painter's pen the drawing layer uses for a one-pixel outline.
QPen thin_pen(ColourValue c) {
    QPen pen(to_qcolor(c));
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// ---------------------------------------------------------------- text

// Text starts at the rectangle's "top" (its first vertical coordinate) and
// runs down the screen, whichever edge is higher: the same rectangle given
// upside down puts the text 50 units lower.
TEST(TextInARectangle, StartsAtTheGivenTopEdgeAndRunsDownTheScreen) {
    namespace tf = text_format;
    struct Case {
        Rct r;
        uint32_t format;
        int top_edge_y;  // device row where the text must start
    };
    const Case cases[] = {
        {{100, 350, 500, 300}, tf::center | tf::no_clip, 400 - 350},  // top above bottom
        {{100, 300, 500, 350}, tf::center | tf::no_clip, 400 - 300},  // top below bottom
        {{100, 300, 500, 350}, tf::center | tf::no_clip | tf::word_break, 400 - 300},
        {{100, 300, 500, 350}, tf::left | tf::no_clip | tf::bottom, 400 - 300},  // bottom needs single line
    };
    for (const Case& c : cases) {
        QImage im = blank(600, 400);
        DrawContext dc(&im);
        dc.set_mapping(y_up(400));
        dc.set_font(test_font(-30));
        dc.set_background_mode(BackgroundMode::transparent);
        const PlacedText placed = dc.place_text(c.r, "Hxy", c.format);
        EXPECT_EQ(placed.rect.top(), c.top_edge_y) << c.r.top;
        dc.draw_text(c.r, "Hxy", c.format);
        dc.end();
        const QRect ink = dark_box(im);
        ASSERT_FALSE(ink.isEmpty());
        // The capital's top lies within the font's leading below the edge.
        EXPECT_GE(ink.top(), c.top_edge_y) << c.r.top;
        EXPECT_LE(ink.top(), c.top_edge_y + 8) << c.r.top;
    }
}

TEST(TextInARectangle, SingleLineTextCentresOrSitsOnTheBottomEdgeEitherWay) {
    namespace tf = text_format;
    for (const Rct r : {Rct{0, 300, 600, 100}, Rct{0, 100, 600, 300}}) {
        QImage im = blank(600, 400);
        DrawContext dc(&im);
        dc.set_mapping(y_up(400));
        dc.set_font(test_font(-30));
        const PlacedText centred = dc.place_text(r, "H", tf::single_line | tf::vcenter | tf::center);
        EXPECT_NEAR(centred.rect.center().y(), 200, 1);
        const PlacedText bottom = dc.place_text(r, "H", tf::single_line | tf::bottom);
        EXPECT_EQ(bottom.rect.bottom() + 1, 400 - r.bottom);
    }
}

// Turned text keeps its starting point: the left end of the top of the line
// stays where the unturned text starts, and the drawn pixels lie inside the
// turned box that text_box reports.
TEST(TextInARectangle, TurnedTextTurnsAboutItsStartingPoint) {
    namespace tf = text_format;
    for (int32_t escapement : {450, -450, 900, -900}) {
        QImage im = blank(800, 800);
        DrawContext dc(&im);
        dc.set_mapping(y_up(800));
        dc.set_background_mode(BackgroundMode::transparent);
        FontDesc f = test_font(-30);
        dc.set_font(f);
        const PlacedText flat = dc.place_text(Rct{250, 375, 550, 425}, "MMMMMM", tf::center | tf::no_clip);
        const TextBox flat_box = dc.text_box(flat);
        f.escapement = escapement;
        dc.set_font(f);
        const PlacedText turned = dc.place_text(Rct{250, 375, 550, 425}, "MMMMMM", tf::center | tf::no_clip);
        const TextBox box = dc.text_box(turned);
        EXPECT_EQ(box.corners[0], flat_box.corners[0]) << escapement;  // the pivot stays
        // The top edge runs along the escapement, counter-clockwise.
        const double a = std::atan2(double(box.corners[1].y) - box.corners[0].y,
                                    double(box.corners[1].x) - box.corners[0].x);
        EXPECT_NEAR(a * 1800 / M_PI, escapement, 15);
        dc.draw_placed_text(turned);
        dc.end();
        int outside = 0, inside = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (qGray(im.pixel(x, y)) < 128)
                    ++(box.contains(dc.mapping().to_logical(Pnt{x, y})) ? inside : outside);
        EXPECT_GT(inside, 200) << escapement;
        EXPECT_LT(outside, inside / 50 + 3) << escapement;
    }
}

TEST(TextInARectangle, TextBoxContainsOnlyPointsWithinItsCorners) {
    const TextBox b{{{0, 0}, {100, 100}, {120, 80}, {20, -20}}};
    EXPECT_TRUE(b.contains({60, 40}));
    EXPECT_FALSE(b.contains({100, 0}));
    EXPECT_FALSE(b.contains({-10, 0}));
    const TextBox flat{{{0, 0}, {0, 0}, {0, 0}, {0, 0}}};
    EXPECT_FALSE(flat.contains({0, 0}));
}

// ---------------------------------------------------------------- pens

TEST(Pens, OnlyOnePixelPensAreDashedOrDotted) {
    struct Case {
        PenStyle style;
        int32_t width;
        bool broken;
    };
    const Case cases[] = {{PenStyle::dash, 0, true}, {PenStyle::dot, 1, true},    {PenStyle::dash, 5, false},
                          {PenStyle::dot, 7, false}, {PenStyle::dash_dot, 4, false}};
    for (const Case& c : cases) {
        QImage im = blank(400, 40);
        {
            DrawContext dc(&im);
            dc.set_pen(Pen{c.style, c.width, colour_black});
            dc.line(10, 20, 390, 20);
        }
        int gaps = 0;
        for (int x = 20; x < 380; ++x) gaps += qGray(im.pixel(x, 20)) > 128;
        EXPECT_EQ(gaps > 0, c.broken) << int(c.style) << " width " << c.width;
    }
}

// ---------------------------------------------------------------- antialiasing

TEST(Antialiasing, FiguresAreSmoothAndInvertedFeedbackStillErasesItself) {
    Antialiased on;
    QImage im = blank(200, 200);
    Canvas canvas(QSize(200, 200));
    auto grey_levels = [](const QImage& image) {
        int partial = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int g = qGray(image.pixel(x, y));
                partial += g > 20 && g < 235;
            }
        return partial;
    };
    {
        DrawContext dc(&im);
        dc.line(10, 20, 190, 150);
    }
    EXPECT_GT(grey_levels(im), 50);  // the diagonal's edges are shaded

    DrawContext& dc = canvas.context();
    dc.set_pen(Pen{PenStyle::solid, 0, colour_black});
    dc.set_brush(Brush::solid(rgb_value(200, 30, 30)));
    dc.ellipse(Rct{20, 20, 180, 120});
    dc.line(5, 190, 195, 60);
    const QImage before = canvas.image().copy();
    canvas.begin_inverted();
    dc.set_brush(Brush::hollow());
    dc.line(0, 0, 199, 137);
    dc.ellipse(Rct{30, 10, 170, 190});
    dc.line(0, 0, 199, 137);
    dc.ellipse(Rct{30, 10, 170, 190});
    canvas.end_inverted();
    EXPECT_EQ(canvas.image(), before);
}

TEST(Antialiasing, OneSwitchTurnsItOffForPixelTests) {
    draw_set_antialiasing(false);
    QImage im = blank(200, 200);
    {
        DrawContext dc(&im);
        dc.line(10, 20, 190, 150);
    }
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const int g = qGray(im.pixel(x, y));
            ASSERT_TRUE(g == 0 || g == 255) << x << "," << y;
        }
}

// The raised edge of a circle: a white arc drawn over the black outline
// leaves none of the outline's pixels showing on the upper left.
TEST(Antialiasing, AnArcOverItsEllipseCoversTheOutline) {
    for (bool smooth : {false, true}) {
        draw_set_antialiasing(smooth);
        QImage im = blank(300, 300, QColor(0, 0, 128));
        {
            DrawContext dc(&im);
            dc.set_mapping(y_up(300));
            dc.set_brush(Brush::solid(rgb_value(192, 192, 192)));
            dc.set_pen(Pen{PenStyle::solid, 1, colour_black});
            const Rct r{50, 250, 250, 50};
            dc.ellipse(r);
            dc.set_pen(Pen{PenStyle::solid, 1, colour_white});
            dc.arc(r, Pnt{r.right, r.top}, Pnt{r.left, (r.top + r.bottom) / 2});
        }
        // The upper left quarter of the outline, away from the arc's ends.
        int dark = 0;
        for (int y = 40; y < 130; ++y)
            for (int x = 40; x < 130; ++x)
                if (qGray(im.pixel(x, y)) < 40 && qBlue(im.pixel(x, y)) < 40) ++dark;
        EXPECT_EQ(dark, 0) << (smooth ? "antialiased" : "aliased");
    }
    draw_set_antialiasing(false);
}

// ---------------------------------------------------------------- pixel ratio

// Hatched figures tall enough to be filled in bands of rows (so that the
// painter keeps the fill on its own thread) land on exactly the pixels of
// the painter's one call: fill and outline, over differing pixels, smooth
// and not, for every kind of figure that takes a brush.
TEST(HatchedFigures, FilledInBandsLookAsThePainterDrawsThemInOneCall) {
    constexpr int width = 220, height = 240;
    const ColourValue red = rgb_value(200, 0, 0), green = rgb_value(0, 160, 0);
    const Mapping m = y_up(height);
    enum Kind { box, box_no_outline, filled_area, round_box, ellipse, polygon, pie, chord };
    struct Case {
        Kind kind;
        Rct r;
        Hatch hatch;
    };
    const Case cases[] = {
        {box, {10, 200, 150, 20}, Hatch::fdiagonal},       // 180 rows: 15 bands
        {box_no_outline, {10, 200, 150, 20}, Hatch::cross},
        {filled_area, {3, 221, 217, 14}, Hatch::horizontal},
        {round_box, {10, 120, 150, 30}, Hatch::diagcross},  // the gallery's kind
        {round_box, {20, 230, 60, 40}, Hatch::vertical},
        {ellipse, {15, 200, 200, 25}, Hatch::bdiagonal},
        {polygon, {10, 220, 210, 15}, Hatch::cross},
        {pie, {20, 200, 200, 20}, Hatch::fdiagonal},
        {chord, {20, 200, 200, 20}, Hatch::horizontal},
        {box, {10, 40, 150, 30}, Hatch::cross},             // 10 rows: one call
    };
    for (bool smooth : {true, false}) {
        draw_set_antialiasing(smooth);
        const double o = smooth ? 0.5 : 0.0;
        for (const Case& c : cases) {
            const QRect d = device_rect(m.to_device(c.r));
            const Pnt tri[] = {{c.r.left, c.r.bottom}, {(c.r.left + c.r.right) / 2, c.r.top}, {c.r.right, c.r.bottom},
                               {c.r.left + 30, (c.r.top + c.r.bottom) / 2}};
            QImage ours = differing_pixels(width, height);
            {
                DrawContext dc(&ours);
                dc.set_background_mode(BackgroundMode::transparent);
                dc.set_mapping(m);
                dc.set_pen(Pen{c.kind == box_no_outline ? PenStyle::null : PenStyle::solid, 0, green});
                dc.set_brush(Brush::hatched(c.hatch, red));
                switch (c.kind) {
                    case box:
                    case box_no_outline: dc.rectangle(c.r); break;
                    case filled_area: dc.fill_rect(c.r, Brush::hatched(c.hatch, red)); break;
                    case round_box: dc.round_rect(c.r, 40, 30); break;
                    case ellipse: dc.ellipse(c.r); break;
                    case polygon: dc.polygon(tri); break;
                    case pie: dc.pie(c.r, {c.r.right, c.r.top}, {c.r.left, c.r.top}); break;
                    case chord: dc.chord(c.r, {c.r.right, c.r.top}, {c.r.left, (c.r.top + c.r.bottom) / 2}); break;
                }
            }
            QImage painted = differing_pixels(width, height);
            {
                QPainter painter(&painted);
                painter.setRenderHint(QPainter::Antialiasing, smooth);
                painter.setPen(c.kind == box_no_outline || c.kind == filled_area ? QPen(Qt::NoPen) : thin_pen(green));
                painter.setBrush(QBrush(to_qcolor(red), qt_hatch_pattern(c.hatch)));
                // The outlined figures' boxes, as the drawing layer takes them:
                // curved ones always through the pixels' centres.
                const QRectF outlined = QRectF(d.adjusted(0, 0, -1, -1)).translated(o, o);
                const QRectF curved = QRectF(d.adjusted(0, 0, -1, -1)).translated(0.5, 0.5);
                switch (c.kind) {
                    case box: painter.drawRect(outlined); break;
                    case box_no_outline:
                    case filled_area: painter.drawRect(d); break;
                    case round_box: painter.drawRoundedRect(curved, 20, 15, Qt::AbsoluteSize); break;
                    case ellipse: {
                        QPainterPath path;
                        path.arcMoveTo(curved, 0);
                        path.arcTo(curved, 0, 360);
                        path.closeSubpath();
                        painter.drawPath(path);
                        break;
                    }
                    case polygon: {
                        QPolygonF points;
                        for (const Pnt& p : tri) {
                            const Pnt q = m.to_device(p);
                            points << QPointF(q.x + o, q.y + o);
                        }
                        painter.drawPolygon(points, Qt::OddEvenFill);
                        break;
                    }
                    case pie:
                    case chord: {
                        const Pnt from = m.to_device(c.kind == pie ? Pnt{c.r.right, c.r.top} : Pnt{c.r.right, c.r.top});
                        const Pnt to = m.to_device(c.kind == pie ? Pnt{c.r.left, c.r.top}
                                                                 : Pnt{c.r.left, (c.r.top + c.r.bottom) / 2});
                        const auto angle = [&](Pnt p) {
                            const QPointF centre = curved.center();
                            return std::atan2(curved.width() / 2.0 * (centre.y() - p.y),
                                              curved.height() / 2.0 * (p.x - centre.x())) * 180.0 / M_PI;
                        };
                        const double a0 = angle(from), a1 = angle(to);
                        double sweep = std::fmod(a1 - a0, 360.0);
                        if (sweep <= 1e-9) sweep += 360.0;
                        QPainterPath path;
                        if (c.kind == pie) {
                            path.moveTo(curved.center());
                            path.arcTo(curved, a0, sweep);
                        } else {
                            path.arcMoveTo(curved, a0);
                            path.arcTo(curved, a0, sweep);
                        }
                        path.closeSubpath();
                        painter.drawPath(path);
                        break;
                    }
                }
            }
            EXPECT_EQ(ours, painted) << "kind " << int(c.kind) << " rows " << d.height() << " smooth " << smooth;
        }
    }
    draw_set_antialiasing(false);
}

// Boxes look exactly as the painter draws them: an outline one pixel wide
// (through the centres of the edge pixels when antialiased) over the fill,
// whatever the pen (thin, dotted, none) and brush (solid, hollow, hatched),
// down to boxes two pixels across, with and without antialiasing, on and
// off whole pixels of the mapping. Boxes without outline are filled as spans
// of whole pixels.
TEST(Boxes, LookAsThePainterDrawsTheirOutlineOverTheirFill) {
    struct Case {
        Rct r;
        Pen pen;
        Brush brush;
    };
    const ColourValue red = rgb_value(200, 0, 0), yellow = rgb_value(255, 255, 0);
    const Case cases[] = {
        {{10, 90, 110, 20}, {PenStyle::solid, 0, colour_black}, Brush::solid(yellow)},
        {{10, 90, 110, 20}, {PenStyle::solid, 1, red}, Brush::hollow()},
        {{110, 20, 10, 90}, {PenStyle::solid, 0, colour_black}, Brush::solid(yellow)},  // corners swapped
        {{10, 90, 110, 20}, {PenStyle::null, 0, colour_black}, Brush::solid(red)},
        {{10, 12, 12, 10}, {PenStyle::null, 0, colour_black}, Brush::solid(red)},
        {{-5, 50, 30, -7}, {PenStyle::null, 0, colour_black}, Brush::solid(red)},
        {{10, 90, 110, 20}, {PenStyle::null, 0, colour_black}, Brush::hatched(Hatch::fdiagonal, red)},
        {{10, 12, 12, 10}, {PenStyle::solid, 0, colour_black}, Brush::solid(yellow)},   // two pixels
        {{10, 13, 13, 10}, {PenStyle::solid, 0, red}, Brush::solid(yellow)},            // three pixels
        {{10, 11, 60, 10}, {PenStyle::solid, 0, colour_black}, Brush::solid(yellow)},   // one pixel high
        {{-5, 50, 30, -7}, {PenStyle::solid, 0, colour_black}, Brush::solid(yellow)},   // off the picture
        {{10, 90, 110, 20}, {PenStyle::dot, 0, colour_black}, Brush::solid(yellow)},
        {{10, 90, 110, 20}, {PenStyle::solid, 0, colour_black}, Brush::hatched(Hatch::cross, red)},
    };
    for (bool smooth : {true, false}) {
    draw_set_antialiasing(smooth);
    for (const Mapping& m : {y_up(100), Mapping{{0, 0}, {3, 3}, {0, 100}, {2, -2}}}) {
        for (const Case& c : cases) {
            QImage ours = blank(120, 100, Qt::blue);
            {
                DrawContext dc(&ours);
                dc.set_background_mode(BackgroundMode::transparent);
                dc.set_mapping(m);
                dc.set_pen(c.pen);
                dc.set_brush(c.brush);
                dc.rectangle(c.r);
            }
            QImage painted = blank(120, 100, Qt::blue);
            {
                QPainter painter(&painted);
                painter.setRenderHint(QPainter::Antialiasing, smooth);
                QRect d = device_rect(m.to_device(c.r));
                if (c.pen.style == PenStyle::null) {
                    painter.setPen(Qt::NoPen);
                } else {
                    QPen pen(to_qcolor(c.pen.colour));
                    pen.setStyle(qt_pen_style(c.pen.style));
                    pen.setWidth(1);
                    pen.setCapStyle(Qt::FlatCap);
                    pen.setJoinStyle(Qt::MiterJoin);
                    painter.setPen(pen);
                }
                if (c.brush.style == BrushStyle::hollow) painter.setBrush(Qt::NoBrush);
                else if (c.brush.style == BrushStyle::hatched)
                    painter.setBrush(QBrush(to_qcolor(c.brush.colour), qt_hatch_pattern(c.brush.hatch)));
                else painter.setBrush(to_qcolor(c.brush.colour));
                const double o = c.pen.style == PenStyle::null || !smooth ? 0.0 : 0.5;
                if (c.pen.style != PenStyle::null) d.adjust(0, 0, -1, -1);
                // A box of no pixels draws nothing.
                if (!device_rect(m.to_device(c.r)).isEmpty()) painter.drawRect(QRectF(d).translated(o, o));
            }
            EXPECT_EQ(ours, painted) << c.r.left << "," << c.r.top << " pen " << int(c.pen.style) << " brush "
                                     << int(c.brush.style) << " scale " << m.viewport_ext.x << " smooth " << smooth;
        }
    }
    }
    draw_set_antialiasing(false);
}

// Smoothly outlined filled boxes of every size from the smallest drawn by
// parts upward, at odd and even places, land on exactly the pixels the
// painter gives them over a background of differing pixels, whose every
// pixel the blending at the corners would show.
TEST(Boxes, SmoothOutlinedBoxesOfEverySizeMatchThePainterOverAnyBackground) {
    Antialiased smooth;
    const QImage background = differing_pixels(120, 100);
    const ColourValue outline = rgb_value(20, 40, 200), fill = rgb_value(250, 230, 10);
    for (int w = 8; w <= 14; ++w)
        for (int h : {8, 10, 11, 30})
            for (const Pnt at : {Pnt{3, 90}, Pnt{50, 61}, Pnt{101, 40}}) {
                const Rct r{at.x, at.y, at.x + w, at.y - h};
                QImage ours = background.copy();
                {
                    DrawContext dc(&ours);
                    dc.set_mapping(y_up(100));
                    dc.set_pen({PenStyle::solid, 0, outline});
                    dc.set_brush(Brush::solid(fill));
                    dc.rectangle(r);
                }
                QImage painted = background.copy();
                {
                    QPainter painter(&painted);
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    painter.setPen(thin_pen(outline));
                    painter.setBrush(to_qcolor(fill));
                    const QRect d = device_rect(y_up(100).to_device(r)).adjusted(0, 0, -1, -1);
                    painter.drawRect(QRectF(d).translated(0.5, 0.5));
                }
                EXPECT_EQ(ours, painted) << w << " x " << h << " at " << at.x << "," << at.y;
            }
}

// Smooth one-pixel lines of axis-aligned segments (the raised edge of a
// box, steps, lines just long enough to be drawn by parts and just too
// short, segments of no length) land on exactly the pixels the painter gives them over a
// background of differing pixels.
TEST(Pens, SmoothAxisAlignedLinesMatchThePainterOverAnyBackground) {
    Antialiased smooth;
    const QImage background = differing_pixels(120, 100);
    const std::vector<std::vector<Pnt>> lines = {
        {{90, 80}, {20, 80}, {20, 30}},                      // raised edge: right to left, then down
        {{20, 30}, {20, 80}, {90, 80}},                      // the other way round
        {{10, 10}, {10, 40}, {50, 40}, {50, 90}, {100, 90}},  // steps
        {{30, 50}, {40, 50}, {40, 60}},                      // segments of ten pixels
        {{30, 50}, {39, 50}, {39, 59}},                      // of nine: drawn whole
        {{5, 5}, {115, 5}},                                  // one segment
        {{60, 95}, {60, 3}},
        {{20, 80}, {20, 80}, {90, 80}, {90, 30}, {90, 30}},  // the back of a flat box: ends of no length
        {{90, 80}, {20, 80}, {20, 80}, {20, 30}},            // and a turn of no length
    };
    for (const std::vector<Pnt>& line : lines)
        for (const ColourValue c : {colour_white, rgb_value(200, 20, 40)}) {
            QImage ours = background.copy();
            {
                DrawContext dc(&ours);
                dc.set_mapping(y_up(100));
                dc.set_pen({PenStyle::solid, 0, c});
                dc.polyline(line);
            }
            QImage painted = background.copy();
            {
                QPainter painter(&painted);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(thin_pen(c));
                QPolygonF poly;
                for (const Pnt& p : line) {
                    const Pnt d = y_up(100).to_device(p);
                    poly.append(QPointF(d.x + 0.5, d.y + 0.5));
                }
                painter.drawPolyline(poly);
            }
            EXPECT_EQ(ours, painted) << line.front().x << "," << line.front().y << " points " << line.size();
        }
}

// Smooth one-pixel lines drawn one at a time along an axis (each way, just
// long enough to be drawn by parts and just too short, reaching off the
// picture, slanted) land on exactly the pixels the painter's own line gives
// them over a background of differing pixels.
TEST(Pens, SmoothSingleLinesMatchThePainterOverAnyBackground) {
    Antialiased smooth;
    const QImage background = differing_pixels(120, 100);
    const std::vector<std::pair<Pnt, Pnt>> lines = {
        {{5, 5}, {115, 5}},   {{115, 5}, {5, 5}},    {{60, 95}, {60, 3}}, {{60, 3}, {60, 95}},
        {{30, 50}, {40, 50}}, {{30, 50}, {39, 50}},  {{30, 50}, {30, 60}}, {{30, 50}, {30, 59}},
        {{-20, 40}, {150, 40}}, {{70, 130}, {70, -30}}, {{0, 0}, {119, 0}}, {{119, 99}, {119, 1}},
        {{10, 10}, {100, 90}},
    };
    for (const auto& [a, b] : lines)
        for (const ColourValue c : {colour_white, rgb_value(200, 20, 40)}) {
            QImage ours = background.copy();
            {
                DrawContext dc(&ours);
                dc.set_mapping(y_up(100));
                dc.set_pen({PenStyle::solid, 0, c});
                dc.move_to(a.x, a.y);
                dc.line_to(b.x, b.y);
            }
            QImage painted = background.copy();
            {
                QPainter painter(&painted);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(thin_pen(c));
                const Pnt from = y_up(100).to_device(a), to = y_up(100).to_device(b);
                painter.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
            }
            EXPECT_EQ(ours, painted) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
}

// Every kind of figure drawn on a picture the drawing layer opens itself
// (whose painter clips to the whole picture, so that thin lines are written
// straight onto pixels) lands on exactly the pixels the same drawing gives
// through a painter without any clip: thin, dashed, dotted and wide pens,
// solid, hatched and hollow brushes, lines, polylines, polygons, boxes,
// rounded boxes, ellipses, arcs, pies, chords, text and pictures, whole or
// reaching off the picture, smooth, aliased and inverted, over a background
// of differing pixels.
TEST(Figures, TheWholePictureClipChangesNoPixel) {
    const QImage background = differing_pixels(160, 120);
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 90));
    const std::vector<Pen> pens = {{PenStyle::solid, 0, rgb_value(200, 20, 40)}, {PenStyle::dash, 0, colour_black},
                                   {PenStyle::dot, 0, rgb_value(20, 40, 200)}, {PenStyle::solid, 3, colour_white},
                                   {PenStyle::null, 0, colour_black}};
    const std::vector<Brush> brushes = {Brush::solid(rgb_value(250, 230, 10)), Brush::hollow(),
                                        Brush::hatched(Hatch::diagcross, rgb_value(0, 120, 0))};
    // The figures at a place, moved by (dx, dy): some lie wholly inside the
    // picture, some reach off it.
    const auto draw = [&](DrawContext& dc, int dx, int dy) {
        const auto at = [&](std::vector<Pnt> pts) {
            for (Pnt& p : pts) p = {p.x + dx, p.y + dy};
            return pts;
        };
        const Rct box{10 + dx, 100 + dy, 60 + dx, 70 + dy};
        dc.line(5 + dx, 5 + dy, 150 + dx, 60 + dy);
        dc.line(20 + dx, 40 + dy, 120 + dx, 40 + dy);
        dc.polyline(at({{10, 10}, {10, 50}, {70, 50}, {70, 90}}));
        dc.polyline(at({{80, 10}, {120, 30}, {100, 70}, {150, 110}, {-10, 115}}));
        dc.polygon(at({{90, 20}, {111, 27}, {90, 34}}));
        dc.polygon(at({{40, 60}, {90, 110}, {130, 60}, {60, 90}, {100, 95}}));
        dc.rectangle(box);
        dc.round_rect(Rct{70 + dx, 110 + dy, 150 + dx, 75 + dy}, 20, 16);
        dc.ellipse(Rct{20 + dx, 60 + dy, 90 + dx, 15 + dy});
        dc.arc(Rct{100 + dx, 60 + dy, 170 + dx, 0 + dy}, Pnt{170 + dx, 30 + dy}, Pnt{100 + dx, 60 + dy});
        dc.pie(Rct{0 + dx, 40 + dy, 40 + dx, 0 + dy}, Pnt{40 + dx, 20 + dy}, Pnt{20 + dx, 40 + dy});
        dc.chord(Rct{110 + dx, 118 + dy, 158 + dx, 80 + dy}, Pnt{158 + dx, 99 + dy}, Pnt{110 + dx, 99 + dy});
        dc.draw_text(Rct{15 + dx, 95 + dy, 55 + dx, 75 + dy}, "Label text",
                     text_format::single_line | text_format::vcenter | text_format::center);
        dc.text_out(60 + dx, 20 + dy, "Free text");
        dc.draw_image(Rct{120 + dx, 50 + dy, 141 + dx, 35 + dy}, picture);
    };
    int cases = 0;
    for (const bool smooth : {true, false})
        for (const RasterOp op : {RasterOp::copy_pen, RasterOp::invert})
            for (const Pen& pen : pens)
                for (const Brush& brush : brushes)
                    for (const Pnt shift : {Pnt{0, 0}, Pnt{1, -3}, Pnt{-40, 25}, Pnt{37, -30}}) {
                        draw_set_antialiasing(smooth);
                        const auto paint = [&](DrawContext& dc) {
                            dc.set_mapping(y_up(120));
                            dc.set_pen(pen);
                            dc.set_brush(brush);
                            dc.set_font(test_font(-13));
                            dc.set_text_colour(rgb_value(90, 0, 90));
                            dc.set_background_mode(BackgroundMode::transparent);
                            dc.set_raster_op(op);
                            draw(dc, shift.x, shift.y);
                        };
                        QImage ours = background.copy();
                        {
                            DrawContext dc(&ours);
                            paint(dc);
                        }
                        QImage painted = background.copy();
                        {
                            QPainter painter(&painted);
                            DrawContext dc(painter);
                            paint(dc);
                        }
                        ASSERT_NE(ours, background);
                        EXPECT_EQ(ours, painted) << "smooth " << smooth << " op " << int(op) << " pen "
                                                 << int(pen.style) << "/" << pen.width << " brush "
                                                 << int(brush.style) << " at " << shift.x << "," << shift.y;
                        ++cases;
                    }
    draw_set_antialiasing(false);
    EXPECT_EQ(cases, 2 * 2 * 5 * 3 * 4);
}

// Smooth figures of straight edges drawn again elsewhere over the same
// colour (copied from the pixels kept from their first drawing) land on
// exactly the pixels the painter gives them, at every alignment of the
// picture's rows: arrowheads, convex, concave and crossing polygons, filled
// or not, outlined or not, and turning polylines; and over pixels of more
// than one colour (a line below) they are drawn as usual.
TEST(Figures, FiguresDrawnAgainElsewhereLandOnThePaintersPixels) {
    Antialiased smooth;
    const std::vector<std::vector<Pnt>> figures = {
        {{0, 0}, {21, 7}, {0, 14}},                            // an arrowhead
        {{0, 30}, {30, 60}, {60, 30}, {30, 0}},                // a diamond
        {{0, 0}, {50, 10}, {20, 20}, {45, 50}, {5, 40}},       // concave
        {{0, 0}, {50, 50}, {50, 0}, {0, 50}},                  // crossing itself
        {{3, 3}, {40, 3}, {40, 30}, {12, 44}, {55, 57}},       // turning
    };
    const ColourValue ground = rgb_value(0, 0, 128), line = rgb_value(255, 255, 0), fill = rgb_value(40, 200, 90);
    const std::vector<std::pair<Pen, Brush>> looks = {{{PenStyle::solid, 0, line}, Brush::solid(fill)},
                                                      {{PenStyle::solid, 0, line}, Brush::hollow()},
                                                      {{PenStyle::null, 0, line}, Brush::solid(fill)}};
    constexpr int height = 420;
    for (const std::vector<Pnt>& figure : figures)
        for (const auto& [pen, brush] : looks)
            for (const bool closed : {true, false}) {
                if (!closed && pen.style == PenStyle::null) continue;
                QImage ours(640, height, QImage::Format_RGB32), painted(640, height, QImage::Format_RGB32);
                ours.fill(to_qcolor(ground));
                painted.fill(to_qcolor(ground));
                // A line under the last place, so that it has more than one
                // colour below it.
                const Pnt under_from{500, 380}, under_to{600, 300};
                std::vector<Pnt> places;
                for (int i = 0; i < 16; ++i) places.push_back({(i % 6) * 100 + (i * 3) % 8 + 5, 400 - (i / 6) * 100 - i % 5});
                places.push_back({540, 340});
                size_t kept = 0;
                {
                    DrawContext dc(&ours);
                    dc.set_mapping(y_up(height));
                    dc.set_pen({PenStyle::solid, 0, colour_white});
                    dc.line(under_from.x, under_from.y, under_to.x, under_to.y);
                    dc.set_pen(pen);
                    dc.set_brush(brush);
                    for (const Pnt at : places) {
                        std::vector<Pnt> pts;
                        for (const Pnt& p : figure) pts.push_back({at.x + p.x, at.y - p.y});
                        if (closed) dc.polygon(pts);
                        else dc.polyline(pts);
                    }
                    kept = dc.kept_figure_count();
                }
                {
                    QPainter painter(&painted);
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    painter.setPen(thin_pen(colour_white));
                    const Pnt a = y_up(height).to_device(under_from), b = y_up(height).to_device(under_to);
                    painter.drawLine(QPointF(a.x + 0.5, a.y + 0.5), QPointF(b.x + 0.5, b.y + 0.5));
                    painter.setPen(pen.style == PenStyle::null ? QPen(Qt::NoPen) : thin_pen(pen.colour));
                    painter.setBrush(brush.style == BrushStyle::solid ? QBrush(to_qcolor(brush.colour)) : QBrush(Qt::NoBrush));
                    for (const Pnt at : places) {
                        QPolygonF poly;
                        for (const Pnt& p : figure) {
                            const Pnt d = y_up(height).to_device(Pnt{at.x + p.x, at.y - p.y});
                            poly.append(QPointF(d.x + 0.5, d.y + 0.5));
                        }
                        if (closed) painter.drawPolygon(poly, Qt::OddEvenFill);
                        else painter.drawPolyline(poly);
                    }
                }
                // The figure was kept once and copied to the other places.
                EXPECT_EQ(kept, 1u);
                EXPECT_EQ(ours, painted) << "figure of " << figure.size() << " points, pen " << int(pen.style)
                                         << ", brush " << int(brush.style) << (closed ? ", closed" : ", open");
            }
}

// A smooth ellipse drawn again at the same place over the same colour (the
// next paint of an unchanged picture) is copied from the pixels kept from
// its first drawing and lands on exactly the painter's pixels; moved, or
// over another colour, it is drawn afresh.
TEST(Figures, EllipsesDrawnAgainAtTheirPlaceLandOnThePaintersPixels) {
    Antialiased smooth;
    const ColourValue ground = rgb_value(0, 0, 128);
    const std::vector<std::pair<Pen, Brush>> looks = {
        {{PenStyle::solid, 0, rgb_value(255, 255, 0)}, Brush::solid(rgb_value(40, 200, 90))},
        {{PenStyle::solid, 4, colour_white}, Brush::hollow()},
        {{PenStyle::null, 0, colour_black}, Brush::solid(rgb_value(0, 128, 255))}};
    for (const auto& [pen, brush] : looks)
        for (const Rct r : {Rct{10, 90, 138, 25}, Rct{41, 80, 120, 12}, Rct{60, 70, 61, 69}}) {
            QImage ours(160, 100, QImage::Format_RGB32);
            QImage painted = ours;
            DrawContext dc(&ours);
            dc.set_mapping(y_up(100));
            dc.set_pen(pen);
            dc.set_brush(brush);
            // Three paints of the same picture, the last over another colour.
            for (const ColourValue below : {ground, ground, rgb_value(90, 0, 0)}) {
                dc.end();
                ours.fill(to_qcolor(below));
                dc.ellipse(r);
                dc.end();
                painted = ours.copy();
                painted.fill(to_qcolor(below));
                {
                    QPainter painter(&painted);
                    DrawContext plain(painter);  // no kept pixels: drawn afresh
                    plain.set_mapping(y_up(100));
                    plain.set_pen(pen);
                    plain.set_brush(brush);
                    plain.ellipse(r);
                }
                EXPECT_EQ(ours, painted) << "pen " << pen.width << " brush " << int(brush.style) << " ellipse "
                                         << r.left << "," << r.top;
            }
            // Kept over the two colours.
            EXPECT_EQ(dc.kept_figure_count(), 2u) << r.left << "," << r.top << " pen " << pen.width;
            // Reaching the picture's edge, it is not kept.
            {
                DrawContext edge(&ours);
                edge.set_mapping(y_up(100));
                edge.set_pen(pen);
                edge.set_brush(brush);
                edge.ellipse(Rct{41, 80, 120, 1});
                EXPECT_EQ(edge.kept_figure_count(), 0u);
            }
        }
}

// A line of text in a rectangle is clipped to it: text that overflows its
// box is cut at the box's edges, and text well inside is drawn exactly as
// the clipped drawing draws it.
TEST(TextInARectangle, ClippedLinesLookAsTheClippedDrawingDrawsThem) {
    namespace tf = text_format;
    struct Case {
        Rct r;
        const char* text;
        uint32_t format;
        int32_t height;
        bool italic;
    };
    const uint32_t label = tf::single_line | tf::center | tf::vcenter | tf::word_break | tf::no_prefix;
    const Case cases[] = {
        {{20, 80, 280, 20}, "Object 12", label, -15, false},
        {{20, 80, 280, 20}, "Object 12", label, -15, true},
        {{20, 80, 280, 20}, "jig Wolf", label | tf::left, -30, true},
        {{100, 60, 160, 40}, "Object 65535 overflows", label, -15, false},  // wider than the box
        {{20, 45, 280, 35}, "Tall", label, -30, false},                    // taller than the box
        {{20, 80, 280, 20}, "R&D", tf::single_line | tf::vcenter | tf::right, -15, false},
        {{20, 80, 280, 20}, "\xc4pfel \xe9t\xe9", tf::single_line | tf::bottom, -20, false},
    };
    for (bool smooth : {false, true}) {
        draw_set_antialiasing(smooth);
        for (const Case& c : cases) {
            const FontDesc font{.height = c.height, .italic = c.italic, .face = "DejaVu Sans"};
            QImage ours = blank(300, 100);
            PlacedText placed;
            {
                DrawContext dc(&ours);
                dc.set_mapping(y_up(100));
                dc.set_font(font);
                dc.set_background_mode(BackgroundMode::transparent);
                placed = dc.place_text(c.r, c.text, c.format);
                dc.draw_text(c.r, c.text, c.format);
            }
            ASSERT_TRUE(placed.clip.has_value());
            QImage clipped = blank(300, 100);
            {
                QPainter painter(&clipped);
                painter.setRenderHint(QPainter::Antialiasing, smooth);
                painter.setPen(QPen(Qt::black));
                painter.setFont(qt_font(font, c.height));
                painter.setClipRect(*placed.clip);
                painter.drawText(placed.rect, placed.flags, placed.text);
            }
            EXPECT_EQ(ours, clipped) << c.text << " smooth " << smooth;
        }
    }
    draw_set_antialiasing(false);
}

// A line of text in a rectangle is drawn on exactly the pixels the painter
// draws it on, the first time and from the kept layout after: every
// alignment, odd and even room, spaces at the ends, several faces, weights
// and sizes, a scaled mapping, and turned text (drawn through a turn about
// its starting point).
TEST(TextInARectangle, KeptLinesLandOnThePixelsThePainterDrawsThemOn) {
    namespace tf = text_format;
    struct Case {
        Rct r;
        const char* text;
        uint32_t format;
        FontDesc font;
    };
    const uint32_t label = tf::single_line | tf::vcenter | tf::no_prefix | tf::no_clip;
    const FontDesc sans{.height = -15, .face = "DejaVu Sans"};
    const FontDesc arial{.height = -17, .face = "Arial"};
    const FontDesc bold{.height = -22, .weight = 700, .face = "Liberation Serif"};
    const FontDesc italic{.height = -13, .italic = true, .face = "Arial"};
    const FontDesc turned{.height = -16, .escapement = 450, .face = "Arial"};
    const Case cases[] = {
        {{20, 80, 280, 20}, "Object 12", label | tf::center, sans},
        {{20, 80, 281, 21}, "Object 12", label | tf::center, arial},
        {{20, 80, 280, 20}, "Object 12", label | tf::right, bold},
        {{20, 80, 280, 20}, "jig Wolf", label, italic},
        {{20, 80, 280, 20}, "  spaced out  ", label | tf::center, arial},
        {{20, 80, 280, 20}, "Below", tf::single_line | tf::bottom | tf::center | tf::no_clip, sans},
        {{40, 70, 290, 20}, "r11", tf::center | tf::no_prefix | tf::no_clip, arial},  // a link label
        {{40, 70, 290, 20}, "a longer label", tf::center | tf::no_prefix | tf::no_clip, turned},
        {{20, 80, 280, 20}, "\xc4pfel \xe9t\xe9 R&D", label | tf::center, bold},
        {{100, 60, 160, 40}, "Object 65535 overflows", label | tf::center, sans},
    };
    const Mapping scaled{{0, 0}, {3, 3}, {0, 100}, {2, -2}};
    for (bool smooth : {false, true}) {
        draw_set_antialiasing(smooth);
        for (const Mapping& m : {y_up(100), scaled}) {
            for (const Case& c : cases) {
                QImage ours = blank(300, 100), painted = blank(300, 100);
                PlacedText placed;
                int device_height = 0;
                {
                    DrawContext dc(&ours);
                    dc.set_mapping(m);
                    dc.set_font(c.font);
                    dc.set_background_mode(BackgroundMode::transparent);
                    device_height = -dc.device_font_pixels();
                    placed = dc.place_text(c.r, c.text, c.format);
                    dc.draw_placed_text(placed);
                    dc.set_text_colour(rgb_value(0, 0, 200));
                    dc.draw_text(c.r, c.text, c.format);
                }
                {
                    QPainter painter(&painted);
                    painter.setRenderHint(QPainter::Antialiasing, smooth);
                    painter.setFont(qt_font(c.font, device_height));
                    if (placed.degrees != 0) {
                        painter.translate(placed.pivot);
                        painter.rotate(-placed.degrees);
                        painter.translate(-placed.pivot);
                    }
                    painter.setPen(QPen(Qt::black));
                    painter.drawText(placed.rect, placed.flags, placed.text);
                    painter.setPen(QPen(to_qcolor(rgb_value(0, 0, 200))));
                    painter.drawText(placed.rect, placed.flags, placed.text);
                }
                EXPECT_EQ(ours, painted) << c.text << " smooth " << smooth << " scale " << m.viewport_ext.x;
            }
        }
    }
    draw_set_antialiasing(false);
}

// A line from a point to the same point on the device changes no pixel,
// whatever the pen's width and whether antialiased or not.
TEST(Pens, ALineOfNoLengthLeavesEveryPixel) {
    for (bool smooth : {false, true})
        for (int32_t width : {0, 1, 3, 8})
            for (int32_t scale : {1, 3}) {
                draw_set_antialiasing(smooth);
                Mapping m = y_up(100);
                m.window_ext = {scale, scale};
                QImage im = blank(120, 100);
                {
                    DrawContext dc(&im);
                    dc.set_mapping(m);
                    dc.set_pen({PenStyle::solid, width, colour_black});
                    dc.line(50, 50, 50, 50);
                    dc.line(61, 47, 61, 47);
                }
                EXPECT_EQ(im, blank(120, 100)) << smooth << " " << width << " " << scale;
            }
    draw_set_antialiasing(false);
}

TEST(Canvas, AtAPixelRatioOfTwoDrawsInDeviceIndependentPixels) {
    Canvas canvas(QSize(100, 80), colour_white, 2.0);
    EXPECT_EQ(canvas.size(), QSize(100, 80));
    EXPECT_EQ(canvas.image().size(), QSize(200, 160));
    DrawContext& dc = canvas.context();
    EXPECT_EQ(dc.device_size(), QSize(100, 80));
    dc.set_pen(Pen{PenStyle::solid, 0, colour_black});
    dc.line(10, 40, 90, 40);
    const QImage& im = canvas.image();
    EXPECT_LT(qGray(im.pixel(100, 80)), 128);  // device-independent (50, 40)
    EXPECT_GT(qGray(im.pixel(100, 70)), 128);
    canvas.resize(QSize(30, 20), colour_white, 1.0);
    EXPECT_EQ(canvas.image().size(), QSize(30, 20));
}

}  // namespace
}  // namespace vp
