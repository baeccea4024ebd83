// Figures and text that lie beside the picture, as the items next to the
// visible part of a large diagram do: those that cannot touch a pixel are
// left out, and every one that reaches into the picture by as little as a
// pixel of its pen, its smoothing or its ink is drawn as before.
#include <gtest/gtest.h>

#include <QImage>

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

}  // namespace
}  // namespace off_device_test
}  // namespace vp
