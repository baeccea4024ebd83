// The fonts and text widths a drawing context keeps between paints: zooming
// through more sizes than it keeps lets it drop them all and make them again,
// and text drawn and measured after that is as before.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/draw_context.h"
#include "platform/mapping.h"
#include "pixel_support.h"

namespace vp {
namespace kept_fonts_test {
namespace {

FontDesc font_of(int32_t height) { return {.height = height, .face = "DejaVu Sans"}; }

// "Label" drawn in a 20-pixel font at the top left of a picture, and its
// width as measured.
struct Drawn {
    QImage image;
    Pnt extent;
};

Drawn draw_label(DrawContext& dc, QImage& image) {
    image.fill(Qt::white);
    dc.set_font(font_of(-20));
    dc.set_text_colour(colour_black);
    dc.set_background_mode(BackgroundMode::transparent);
    dc.draw_text(Rct{2, 2, 120, 30}, "Label", text_format::single_line | text_format::no_clip);
    const Pnt extent = dc.text_extent("Label");
    dc.end();
    return {image.copy(), extent};
}

TEST(KeptFonts, TextAfterMoreFontsThanAreKeptIsDrawnAndMeasuredAsBefore) {
    QImage image = test::blank(200, 40);
    DrawContext dc(&image);
    const Drawn first = draw_label(dc, image);
    ASSERT_FALSE(test::dark_box(first.image).isEmpty());
    // A hundred sizes, each drawn and measured, and within each paint the
    // first font taken up again, as a paint's object and label fonts are.
    for (int32_t size = 1; size <= 100; ++size) {
        dc.set_font(font_of(-size));
        dc.draw_text(Rct{2, 2, 120, 30}, "Zoomed text", text_format::single_line | text_format::no_clip);
        EXPECT_GT(dc.text_extent("Zoomed text").x, 0);
        dc.set_font(font_of(-20));
        dc.draw_text(Rct{2, 2, 120, 30}, "Label", text_format::single_line | text_format::no_clip);
    }
    dc.end();
    const Drawn again = draw_label(dc, image);
    EXPECT_EQ(again.extent, first.extent);
    EXPECT_EQ(again.image, first.image);
}

}  // namespace
}  // namespace kept_fonts_test
}  // namespace vp
