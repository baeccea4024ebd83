// Text far longer than a view shows (a label of megabytes) is measured by
// its characters and laid out only as far as it reaches the device: what
// the picture shows of it is what it shows of the same text cut short
// beyond the picture, wrapped in a column or on one line.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "platform/draw_context.h"
#include "pixel_support.h"

namespace vp {
namespace long_text_test {
namespace {

constexpr int picture_width = 400, picture_height = 300;

// Words of letters and blanks, as a long label is.
std::string words(size_t chars) {
    static const char* const list[] = {"idea", "plan", "budget", "a", "mountain", "of", "notes", "x"};
    std::string text;
    for (size_t i = 0; text.size() < chars; i = i * 5 + 3) {
        if (!text.empty()) text += ' ';
        text += list[i % std::size(list)];
    }
    return text.substr(0, chars);
}

QImage drawn(const std::string& text, const Rct& r, uint32_t format) {
    QImage image = test::blank(picture_width, picture_height);
    DrawContext dc(&image);
    dc.set_font(FontDesc{.height = -16, .face = "DejaVu Sans"});
    dc.set_text_colour(colour_black);
    dc.set_background_mode(BackgroundMode::transparent);
    Rct rect = r;
    dc.draw_text(rect, text, format);
    dc.end();
    return image;
}

struct LongText {
    const char* what;
    std::string text;   // longer than any line the drawing lays out whole
    size_t shown_part;  // a beginning that reaches beyond the picture
    Rct rect;
    uint32_t format;
};

class LongTextDrawing : public ::testing::TestWithParam<LongText> {};

TEST_P(LongTextDrawing, ShowsWhatTheSameTextCutShortBeyondThePictureShows) {
    const LongText& c = GetParam();
    const QImage whole = drawn(c.text, c.rect, c.format);
    EXPECT_FALSE(test::dark_box(whole).isEmpty());
    EXPECT_EQ(whole, drawn(c.text.substr(0, c.shown_part), c.rect, c.format));
}

// A column 190 pixels wide holds a line of some twenty characters, and the
// picture some sixteen lines; a line of one letter repeated has its
// letters where the advances of those before them put them.
INSTANTIATE_TEST_SUITE_P(, LongTextDrawing,
                         ::testing::Values(LongText{"WrappedInAColumn", words(60000), 3000, Rct{10, 10, 200, 20},
                                                    text_format::word_break | text_format::no_prefix |
                                                        text_format::center | text_format::no_clip},
                                           LongText{"OnOneLine", std::string(60000, 'x'), 400, Rct{10, 10, 200, 40},
                                                    text_format::single_line | text_format::no_prefix |
                                                        text_format::left | text_format::no_clip}),
                         [](const auto& info) { return std::string(info.param.what); });

// A long line is as wide as its characters' advances make it: one letter
// repeated is that letter's advance as many times.
TEST(LongText, ALongLineIsMeasuredByItsCharacters) {
    QImage image = test::blank(picture_width, picture_height);
    DrawContext dc(&image);
    dc.set_font(FontDesc{.height = -16, .face = "DejaVu Sans"});
    const int32_t hundred = dc.text_extent(std::string(100, 'x')).x;
    const int32_t long_line = dc.text_extent(std::string(100000, 'x')).x;
    EXPECT_NEAR(double(long_line), 1000.0 * hundred, 1000.0);
    dc.end();
}

}  // namespace
}  // namespace long_text_test
}  // namespace vp
