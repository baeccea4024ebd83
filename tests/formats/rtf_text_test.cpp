// Rich text without a window: the model the reader fills and the writer
// serializes, and the plain text the store reads, need no text document.
#include <QColor>
#include <gtest/gtest.h>

#include <string>

#include "formats/rtf_model.h"
#include "formats/rtf_text.h"

namespace vp {
namespace {

TEST(RtfText, TheModelsColoursAreQtsColourValues) {
    EXPECT_EQ(rtf::rgb(0x12, 0x34, 0x56), qRgb(0x12, 0x34, 0x56));
    // Qt's qRgb keeps the low eight bits of each part, so 300 becomes 44 and -1 becomes 255; the
    // model has to wrap the same way, not clamp.
    EXPECT_EQ(rtf::rgb(300, -1, 0), qRgb(300, -1, 0));
    const rtf::Rgb c = rtf::rgb(10, 20, 30);
    EXPECT_EQ(rtf::rgb_red(c), qRed(c));
    EXPECT_EQ(rtf::rgb_green(c), qGreen(c));
    EXPECT_EQ(rtf::rgb_blue(c), qBlue(c));
}

TEST(RtfText, ReadsAndWritesWithoutATextDocument) {
    // The empty entry before the first semicolon is colour 0, so \cf1 picks the red one. The blank
    // after \par only ends the control word, which is why the second paragraph reads "plain" with
    // no leading blank.
    const std::string bytes = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\b red bold\\b0\\cf0\\par plain}";
    ASSERT_TRUE(rtf_is_rtf(bytes));
    const rtf::Text text = rtf::parse(bytes);
    // Fatal checks, since the lines below index the first paragraph and its first run.
    ASSERT_EQ(text.paragraphs.size(), 2u);
    ASSERT_FALSE(text.paragraphs[0].runs.empty());
    const rtf::CharProps& first = text.paragraphs[0].runs[0].props;
    EXPECT_TRUE(first.bold);
    EXPECT_EQ(first.colour, rtf::rgb(255, 0, 0));
    EXPECT_EQ(rtf_plain_text(bytes), "red bold\nplain");
    // What the writer writes reads back to the same model.
    const std::string written = rtf::serialize(text);
    EXPECT_EQ(rtf::parse(written), text);
    // The written bytes may differ from the input, but writing them again after a read must change
    // nothing.
    EXPECT_EQ(rtf::serialize(rtf::parse(written)), written);
}

TEST(RtfText, TheMessageOfATextReadInPartNamesWhatCutItShort) {
    struct Case {
        RtfCut cut;
        std::string names;
    };
    // Expected numbers come from the reader's constants, so a changed limit needs no edit here.
    // The paragraph message names one less than its constant, the others the constant itself.
    const Case cases[] = {
        {RtfCut::depth, std::to_string(rtf::max_depth) + " deep"},
        {RtfCut::paragraphs, std::to_string(rtf::max_paragraphs - 1) + " paragraphs"},
        {RtfCut::length, std::to_string(rtf::max_text) + " characters"},
        {RtfCut::formats, std::to_string(rtf::max_paragraph_runs) + " times in one paragraph"},
    };
    EXPECT_EQ(rtf_cut_message(RtfCut::none), "");
    for (const Case& c : cases) {
        const std::string message = rtf_cut_message(c.cut);
        EXPECT_NE(message.find("could not be read whole"), std::string::npos) << message;
        EXPECT_NE(message.find(c.names), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace vp
