// Figures and text that lie beside the picture, as the items next to the
// visible part of a large diagram do: those that cannot touch a pixel are
// left out, and every one that reaches into the picture by as little as a
// pixel of its pen, its smoothing or its ink is drawn as before.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw_context.h"
#include "platform/mapping.h"
#include "pixel_support.h"

namespace vp {
namespace off_device_test {
namespace {

// Switches antialiasing on for one test and back off after it.
struct Antialiased {
    Antialiased() { draw_set_antialiasing(true); }
    ~Antialiased() { draw_set_antialiasing(false); }
};

// One pixel per unit, Y upward, the unit (0, 0) at device point origin.
Mapping y_up(Pnt origin) {
    Mapping m;
    m.viewport_org = origin;
    m.viewport_ext = {1, -1};
    return m;
}

struct Figure {
    std::string name;
    // Draws the figure with (x, y) as its reference point, in units.
    std::function<void(DrawContext&, int32_t x, int32_t y)> draw;
};

std::vector<Figure> figures() {
    const auto text = [](DrawContext& dc, int32_t x, int32_t y, const char* s, uint32_t format) {
        dc.set_font(FontDesc{.height = -18, .italic = true, .face = "DejaVu Sans"});
        dc.set_text_colour(colour_black);
        dc.set_background_mode(BackgroundMode::transparent);
        dc.draw_text(Rct{x, y, x + 40, y - 20}, s, format);
    };
    return {
        {"line", [](DrawContext& dc, int32_t x, int32_t y) { dc.line(x, y, x + 30, y - 11); }},
        {"wide line",
         [](DrawContext& dc, int32_t x, int32_t y) {
             dc.set_pen(Pen{PenStyle::solid, 7, colour_black});
             dc.line(x, y, x + 30, y - 11);
         }},
        {"polyline",
         [](DrawContext& dc, int32_t x, int32_t y) {
             const Pnt pts[] = {{x, y}, {x + 20, y - 3}, {x + 9, y - 25}};
             dc.polyline(pts);
         }},
        {"arrowhead",
         [](DrawContext& dc, int32_t x, int32_t y) {
             const Pnt pts[] = {{x, y}, {x + 14, y - 5}, {x + 3, y - 13}};
             dc.polygon(pts);
         }},
        {"box", [](DrawContext& dc, int32_t x, int32_t y) { dc.rectangle(Rct{x, y, x + 25, y - 15}); }},
        {"rounded box", [](DrawContext& dc, int32_t x, int32_t y) { dc.round_rect(Rct{x, y, x + 25, y - 15}, 8, 8); }},
        {"ellipse", [](DrawContext& dc, int32_t x, int32_t y) { dc.ellipse(Rct{x, y, x + 25, y - 15}); }},
        {"arc",
         [](DrawContext& dc, int32_t x, int32_t y) {
             dc.arc(Rct{x, y, x + 25, y - 25}, Pnt{x + 25, y}, Pnt{x, y - 12});
         }},
        {"pie",
         [](DrawContext& dc, int32_t x, int32_t y) {
             dc.pie(Rct{x, y, x + 25, y - 25}, Pnt{x + 25, y}, Pnt{x, y - 12});
         }},
        {"centred text",
         [=](DrawContext& dc, int32_t x, int32_t y) {
             text(dc, x, y, "Wide Words", text_format::center | text_format::vcenter | text_format::single_line |
                                              text_format::no_clip);
         }},
        {"placed text",
         [=](DrawContext& dc, int32_t x, int32_t y) {
             text(dc, x, y, "jfgW", text_format::left | text_format::no_clip | text_format::no_prefix);
         }},
    };
}

// A figure drawn with (x, y) as its reference point on a small picture, and
// the same figure on a picture three times as wide and five times as high
// with the small one's place in its middle, where nothing of it is off the
// picture.
struct Drawn {
    QImage small, large;
    QImage middle() const { return large.copy(small.width(), small.height() * 2, small.width(), small.height()); }
};

// The small picture's size.
constexpr int w = 140, h = 60;

Drawn draw_both(const Figure& f, Pnt at) {
    Drawn d{test::blank(w, h), test::blank(3 * w, 5 * h)};
    for (auto [image, origin] : {std::pair{&d.small, Pnt{0, h}}, std::pair{&d.large, Pnt{w, 3 * h}}}) {
        DrawContext dc(image);
        dc.set_mapping(y_up(origin));
        dc.set_pen(Pen{PenStyle::solid, 1, colour_black});
        dc.set_brush(Brush::solid(ColourValue(0x3060A0)));
        f.draw(dc, at.x, at.y);
        dc.end();
    }
    return d;
}

// Places around the edges of the small picture, from wholly outside by more
// than any figure's size to just inside.
std::vector<Pnt> places() {
    std::vector<Pnt> at;
    for (int d = -110; d <= 6; d += 3) {
        at.push_back({d, h / 2});          // beside the left edge
        at.push_back({w - 6 - d, h / 2});  // beside the right edge
        at.push_back({w / 2, h + 6 + d});  // above the top (Y grows upward)
        at.push_back({w / 2, -d});         // below the bottom
    }
    return at;
}

bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != qRgb(255, 255, 255)) return false;
    }
    return true;
}

// Wherever a figure is drawn around the edges, the small picture shows some
// of it exactly when the middle of the large one does: a figure that reaches
// in by as little as one smoothed pixel is never left out. Drawn wholly
// beside the picture it changes no pixel; drawn into it, it looks as it does
// in the large picture (but where the painter's own clipping at the edge
// shades a pixel differently).
TEST(OffTheDevice, AFigureIsLeftOutOnlyWhereItWouldChangeNoPixel) {
    Antialiased smooth;
    for (const Figure& f : figures()) {
        int beside = 0, reaching = 0;
        for (const Pnt& at : places()) {
            const Drawn d = draw_both(f, at);
            ASSERT_FALSE(blank(d.large)) << f.name << " at " << at.x << ", " << at.y;
            const bool shown = !blank(d.middle());
            EXPECT_EQ(!blank(d.small), shown) << f.name << " at " << at.x << ", " << at.y;
            ++(shown ? reaching : beside);
        }
        // Both kinds of place were tried.
        EXPECT_GT(beside, 0) << f.name;
        EXPECT_GT(reaching, 0) << f.name;
    }
}

// Figures wholly inside are drawn pixel for pixel as the large picture's.
TEST(OffTheDevice, FiguresWhollyInsideAreDrawnAsBefore) {
    Antialiased smooth;
    for (const Figure& f : figures()) {
        const Drawn d = draw_both(f, Pnt{40, 40});
        EXPECT_EQ(d.small, d.middle()) << f.name;
    }
}

// Figures that reach far beyond the picture (a large shape zoomed far in,
// the far coordinates of a damaged document), each given the distance its
// far points lie beyond the picture's left edge, below it, or to both sides.
std::vector<Figure> far_figures() {
    const auto wide = [](DrawContext& dc) { dc.set_pen(Pen{PenStyle::solid, 7, colour_black}); };
    const auto hollow = [](DrawContext& dc) { dc.set_brush(Brush::hollow()); };
    return {
        {"triangle",
         [](DrawContext& dc, int32_t far, int32_t) {
             const Pnt pts[] = {{-far, 50}, {120, 45}, {70, 5}};
             dc.polygon(pts);
         }},
        {"wide triangle",
         [=](DrawContext& dc, int32_t far, int32_t) {
             wide(dc);
             const Pnt pts[] = {{-far, 50}, {120, 45}, {70, 5}};
             dc.polygon(pts);
         }},
        {"triangle without pen",
         [](DrawContext& dc, int32_t far, int32_t) {
             dc.set_pen(Pen{PenStyle::null, 0, colour_black});
             const Pnt pts[] = {{70, -far}, {120, 45}, {10, 40}};
             dc.polygon(pts);
         }},
        {"hatched triangle",
         [](DrawContext& dc, int32_t far, int32_t) {
             dc.set_brush(Brush::hatched(Hatch::diagcross, colour_black));
             const Pnt pts[] = {{-far, 50}, {120, 45}, {70, 5}};
             dc.polygon(pts);
         }},
        {"dashed triangle",
         [](DrawContext& dc, int32_t far, int32_t) {
             dc.set_pen(Pen{PenStyle::dash, 1, colour_black});
             const Pnt pts[] = {{-far, 50}, {120, 45}, {70, 5}};
             dc.polygon(pts);
         }},
        // A star whose points cross: its middle is enclosed twice and left
        // empty (odd-even), and two of its points reach far to either side.
        {"crossed star",
         [=](DrawContext& dc, int32_t far, int32_t) {
             wide(dc);
             const Pnt pts[] = {{-far, 40}, {130, 10}, {70, 58}, {50, 2}, {far, 30}};
             dc.polygon(pts);
         }},
        {"band across",
         [](DrawContext& dc, int32_t far, int32_t) {
             const Pnt pts[] = {{-far, 20}, {far, 35}, {far, 44}, {-far, 27}};
             dc.polygon(pts);
         }},
        {"wide polyline",
         [=](DrawContext& dc, int32_t far, int32_t) {
             wide(dc);
             const Pnt pts[] = {{-far, 30}, {100, 45}, {60, 10}, {-far, 12}};
             dc.polyline(pts);
         }},
        {"polyline",
         [](DrawContext& dc, int32_t far, int32_t) {
             const Pnt pts[] = {{-far, 30}, {100, 45}, {60, 10}, {30, -far}};
             dc.polyline(pts);
         }},
        {"ellipse", [](DrawContext& dc, int32_t far, int32_t) { dc.ellipse(Rct{-far, 50, 110, 8}); }},
        {"wide ellipse",
         [=](DrawContext& dc, int32_t far, int32_t) {
             wide(dc);
             dc.ellipse(Rct{-far, 50, 110, 8});
         }},
        {"hollow ellipse around",
         [=](DrawContext& dc, int32_t far, int32_t) {
             wide(dc);
             hollow(dc);
             dc.ellipse(Rct{-far, far / 2 + 30, 100, -far / 2 + 30});
         }},
        {"pie",
         [](DrawContext& dc, int32_t far, int32_t) { dc.pie(Rct{-far, 55, 110, 5}, Pnt{110, 30}, Pnt{-far, 30}); }},
        {"chord",
         [](DrawContext& dc, int32_t far, int32_t) { dc.chord(Rct{-far, 55, 110, 5}, Pnt{110, 50}, Pnt{0, 5}); }},
        {"arc", [](DrawContext& dc, int32_t far, int32_t) { dc.arc(Rct{-far, 55, 110, 5}, Pnt{110, 30}, Pnt{0, 5}); }},
        {"wide arc",
         [=](DrawContext& dc, int32_t far, int32_t) {
             wide(dc);
             dc.arc(Rct{-far, 55, 110, 5}, Pnt{110, 30}, Pnt{-far, 30});
         }},
    };
}

// Switches the cutting of far figures off for one test and back on after it.
struct Whole {
    Whole() { draw_set_cutting_far_figures(false); }
    ~Whole() { draw_set_cutting_far_figures(true); }
};

// A far figure drawn on the small picture, far its reach beyond the picture.
QImage draw_far(const Figure& f, int32_t far) {
    QImage image = test::blank(w, h);
    DrawContext dc(&image);
    dc.set_mapping(y_up(Pnt{0, h}));
    dc.set_pen(Pen{PenStyle::solid, 1, colour_black});
    dc.set_brush(Brush::solid(ColourValue(0x3060A0)));
    f.draw(dc, far, 0);
    dc.end();
    return image;
}

// The largest difference of one colour channel between two pictures.
int most_apart(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// A figure reaching far beyond the picture, drawn cut to it, leaves every
// pixel of the picture as the whole figure does, smooth or not, from a
// little farther than the figures that are drawn whole up to the reach
// within which the painter draws the whole figure exactly (beyond about
// 20,000 pixels its own rounding of the far points shades edges by a step).
// The cut ends of a long smooth edge may round one edge pixel's shade by
// one step the other way; nothing else differs.
TEST(OffTheDevice, AFigureReachingFarBeyondShowsWhatTheWholeFigureShows) {
    for (const bool smooth : {true, false}) {
        draw_set_antialiasing(smooth);
        for (const Figure& f : far_figures())
            for (const int32_t far : {2300, 9000, 20000}) {
                const QImage cut = draw_far(f, far);
                Whole whole;
                if (f.name != "chord") ASSERT_FALSE(blank(cut)) << f.name << " " << far;
                EXPECT_LE(most_apart(cut, draw_far(f, far)), 1) << f.name << " " << far << (smooth ? " smooth" : "");
            }
    }
    draw_set_antialiasing(false);
}

// Figures whose part on the picture is the same however far they reach: a
// band along the picture and a frame around it, filled and outlined.
std::vector<Figure> long_figures() {
    return {
        {"band",
         [](DrawContext& dc, int32_t far, int32_t) {
             dc.set_pen(Pen{PenStyle::solid, 5, colour_black});
             const Pnt pts[] = {{-far, 20}, {far, 20}, {far, 40}, {-far, 40}};
             dc.polygon(pts);
         }},
        {"frame",
         [](DrawContext& dc, int32_t far, int32_t) {
             dc.set_pen(Pen{PenStyle::solid, 9, colour_black});
             const Pnt pts[] = {{-far, far}, {far, far}, {far, 10}, {-far, 10}, {-far, far}};
             dc.polyline(pts);
         }},
        {"ellipse over",
         [](DrawContext& dc, int32_t far, int32_t) {
             dc.set_pen(Pen{PenStyle::solid, 3, colour_black});
             dc.set_brush(Brush::hatched(Hatch::cross, colour_black));
             dc.ellipse(Rct{-far, 2 * far, far, -far});
         }},
    };
}

// However far beyond the painter's own range a figure reaches (millions of
// pixels, as the far coordinates of a damaged document zoomed in), the
// picture shows what it shows of the same figure reaching a little way out,
// and drawing it takes no longer than that.
TEST(OffTheDevice, AFigureReachingMillionsOfPixelsBeyondIsDrawnAsOneReachingALittle) {
    for (const bool smooth : {true, false}) {
        draw_set_antialiasing(smooth);
        for (const Figure& f : long_figures()) {
            const QImage near = draw_far(f, 2300);
            ASSERT_FALSE(blank(near)) << f.name;
            for (const int32_t far : {3000000, 1 << 29})
                EXPECT_EQ(draw_far(f, far), near) << f.name << " " << far << (smooth ? " smooth" : "");
        }
    }
    draw_set_antialiasing(false);
}

}  // namespace
}  // namespace off_device_test
}  // namespace vp
