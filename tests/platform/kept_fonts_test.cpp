// The fonts and text widths a drawing context keeps between paints: zooming
// through more sizes than it keeps lets it drop them all and make them again,
// and text drawn and measured after that is as before; many lines measured
// together (on several threads) have the widths each has measured alone.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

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

// Lines of many widths: words of letters, digits, punctuation and the
// Windows-1252 characters above 127, some repeated.
std::vector<std::string> many_lines(size_t count) {
    static const std::string pieces[] = {"Object", "W", "ii", "fi", "AV", "T.", "\xE9t\xE9", "\xC6sop", "\x80 12",
                                         "12345", "  ", "-", "Straße", "\x93quote\x94", "\xBD", "xyz"};
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        std::string line;
        for (size_t k = i; line.size() < 4 + i % 23; k = k * 7 + 3) line += pieces[k % std::size(pieces)];
        lines.push_back(i % 10 == 9 ? lines[i / 2] : line + std::to_string(i));
    }
    return lines;
}

class MeasuringThreads {
public:
    explicit MeasuringThreads(int threads) : before_(DrawContext::measuring_threads()) {
        DrawContext::set_measuring_threads(threads);
    }
    ~MeasuringThreads() { DrawContext::set_measuring_threads(before_); }

private:
    int before_;
};

TEST(KeptFonts, ManyLinesMeasuredTogetherHaveTheWidthsMeasuredOneByOne) {
    const std::vector<std::string> lines = many_lines(9000);
    const FontDesc fonts[] = {
        {.height = -13, .face = "DejaVu Sans"},
        {.height = -20, .weight = 700, .italic = true, .face = "Liberation Serif"},
        {.height = 16, .width = 5, .face = "Liberation Sans"},
        {.height = -7, .face = "DejaVu Sans Mono"},
    };
    for (const FontDesc& font : fonts) {
        SCOPED_TRACE(font.face);
        std::vector<Pnt> alone;
        {
            MeasuringThreads one(1);
            QImage image = test::blank(64, 64);
            DrawContext dc(&image);
            dc.set_font(font);
            for (const std::string& line : lines) alone.push_back(dc.text_extent(line));
        }
        for (int threads : {1, 4}) {
            SCOPED_TRACE(threads);
            MeasuringThreads some(threads);
            QImage image = test::blank(64, 64);
            DrawContext dc(&image);
            dc.set_font(font);
            dc.keep_text_widths([&](const DrawContext::TextSink& keep) {
                for (const std::string& line : lines) keep(line);
            });
            size_t differing = 0;
            for (size_t i = 0; i < lines.size(); ++i) differing += dc.text_extent(lines[i]) == alone[i] ? 0 : 1;
            EXPECT_EQ(differing, 0u);
        }
    }
}

TEST(KeptFonts, TextAfterMoreLinesThanAreKeptIsDrawnAndMeasuredAsBefore) {
    QImage image = test::blank(200, 40);
    DrawContext dc(&image);
    const Drawn first = draw_label(dc, image);
    // More lines than are kept, in two fonts, measured together and one by
    // one: the kept lines all go, and come again as they are asked for.
    dc.set_font(font_of(-11));
    const Pnt short_one = dc.text_extent("short");
    for (int round = 0; round < 2; ++round) {
        dc.keep_text_widths([&](const DrawContext::TextSink& keep) {
            for (int i = 0; i < 150000; ++i) keep("line " + std::to_string(round) + "/" + std::to_string(i));
        });
        dc.set_font(font_of(-20));
        for (int i = 0; i < 20000; ++i) EXPECT_GT(dc.text_extent("w" + std::to_string(i)).x, 0);
        dc.set_font(font_of(-11));
    }
    EXPECT_EQ(dc.text_extent("short"), short_one);
    const Drawn again = draw_label(dc, image);
    EXPECT_EQ(again.extent, first.extent);
    EXPECT_EQ(again.image, first.image);
}

// The width a line of text has at one pixel size of a font bounds its
// width at every other (TextWidthRange): in the fonts a document names
// (found, or stood in for), upright and bold italic, for lines of every
// character a label can hold, at sizes from 1 to 120 pixels, and at the
// scale of a diagram zoomed in and out as well as one to one.
TEST(KeptFonts, AWidthAtOneSizeBoundsTheWidthsAtEveryOther) {
    QImage image = test::blank(10, 10);
    DrawContext dc(&image);
    std::string every;
    for (int c = 0x20; c <= 0xFF; ++c) every.push_back(char(c));
    const std::vector<std::string> lines = {"", "i", "W", "Object 12345", "iiiiiiiiii lllll", "WWWWWWWWWW%%%@@@",
                                            every, "\x80\x85\x89\x8c\x97 \x99\xc6\xe6"};
    const int32_t sizes[] = {1, 2, 3, 4, 5, 7, 9, 12, 15, 20, 27, 33, 48, 64, 90, 120};
    int checked = 0;
    for (const char* face : {"", "DejaVu Sans", "Liberation Serif", "Liberation Mono", "Arial", "Courier New"})
        for (const bool heavy : {false, true})
            for (const int32_t units : {1, 3})
                for (const std::string& line : lines) {
                    Mapping m;
                    m.window_ext = {units, units};
                    dc.set_mapping(m);
                    const auto font = [&](int32_t pixels) {
                        return FontDesc{.height = -pixels * units, .weight = heavy ? 700 : 400, .italic = heavy,
                                        .face = face};
                    };
                    for (const int32_t measured : sizes) {
                        dc.set_font(font(measured));
                        const TextWidthRange range = dc.text_width_range(line);
                        ASSERT_TRUE(range.known);
                        for (const int32_t at : sizes) {
                            dc.set_font(font(at));
                            const auto widths = dc.text_scale().width(range);
                            ASSERT_TRUE(widths);
                            const int32_t width = dc.text_extent(line).x;
                            ASSERT_LE(widths->first, width) << face << " " << measured << " " << at << " " << line;
                            ASSERT_GE(widths->second, width) << face << " " << measured << " " << at << " " << line;
                            ++checked;
                        }
                    }
                }
    EXPECT_GT(checked, 10000);
}

// A font stretched to an average character width does not follow its size.
TEST(KeptFonts, AStretchedFontHasNoWidthRange) {
    QImage image = test::blank(10, 10);
    DrawContext dc(&image);
    dc.set_font(FontDesc{.height = -20, .width = 12, .face = "DejaVu Sans"});
    EXPECT_FALSE(dc.text_scale().width(dc.text_width_range("Object 12345")));
}

}  // namespace
}  // namespace kept_fonts_test
}  // namespace vp
