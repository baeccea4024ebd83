/*
 * Checks how a document's font parameters become font records and how records turn into
 * descriptions and Qt fonts. font_get serves records from a cache held for each kind of text, so a
 * changed parameter shows only after font_create_all has run. The FontRecords tests need no
 * document and check the conversions alone.
 */
#include <gtest/gtest.h>

#include "appearance/context.h"
#include "appearance/log_font.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

using Fonts = test::ContextTest<AppearanceContext>;

// Kinds 0 to 2 start at 10 points and kinds 3 and 4 at 11, which gives the heights -13 and -15.
TEST_F(Fonts, ANewDocumentHasTheDefaultFaceAndSizeOfEachKind) {
    const struct {
        int32_t kind;
        const char* face;
        int32_t height;
    } cases[] = {{0, "Arial", -13}, {1, "Times New Roman", -13}, {2, "Times New Roman", -13},
                 {3, "Arial", -15}, {4, "Arial", -15}};
    for (const auto& c : cases) {
        const LogFont f = font_get(prog(), c.kind, fontmode_screen);
        EXPECT_EQ(font_face(f), c.face) << c.kind;
        EXPECT_EQ(f.height, c.height) << c.kind;
        EXPECT_EQ(f.weight, 400) << c.kind;
        EXPECT_EQ(f.italic, 0) << c.kind;
        EXPECT_EQ(f.char_set, 1);
        EXPECT_EQ(f.clip_precision, 18);
    }
}

TEST_F(Fonts, TheDiagramFormIsFourTimesTheHeightAndLeavesTheCacheAlone) {
    EXPECT_EQ(font_get(prog(), 0, fontmode_diagram).height, -52);
    // Asked twice on purpose: if the factor were applied to the cached record itself, this call
    // would give -208 and the next one would not give -13.
    EXPECT_EQ(font_get(prog(), 0, fontmode_diagram).height, -52);
    EXPECT_EQ(font_get(prog(), 0, fontmode_screen).height, -13);
}

// The product is rounded to the nearest whole number and negated: 11 points give 14.74 and so -15,
// 12 give 16.08 and so -16.
TEST(FontRecords, HeightsAreOnePointThreeFourTimesThePoints) {
    const std::pair<int32_t, int32_t> cases[] = {{8, -11},  {10, -13}, {11, -15}, {12, -16}, {14, -19},
                                                 {18, -24}, {24, -32}, {36, -48}, {72, -96}};
    for (auto [points, height] : cases) EXPECT_EQ(font_make_logfont("Arial", points, 400, 0).height, height) << points;
}

TEST(FontRecords, FacesAreCutToThirtyOneCharactersAndTerminated) {
    const std::string longer(40, 'x');
    const LogFont f = font_make_logfont(longer, 10, 400, 0);
    EXPECT_EQ(font_face(f), std::string(31, 'x'));
    // The last of the 32 places is kept for the terminator, which leaves 31 for the name.
    EXPECT_EQ(f.face[31], '\0');
}

// The stored numbers are not copied as they are: weight 300 comes out as 700, and style 257 gives
// an italic of 1 just as style 1 does.
TEST_F(Fonts, WeightAndItalicComeFromTheKindsParameters) {
    doc_set_param(prog(), param_font_object_weight, 300);
    doc_set_param(prog(), param_font_object_style, 1);
    doc_set_param(prog(), param_font_alt_style, 257);
    font_create_all(prog());
    EXPECT_EQ(font_get(prog(), 0, 1).weight, 700);
    EXPECT_EQ(font_get(prog(), 0, 1).italic, 1);
    EXPECT_TRUE(font_qfont(font_get(prog(), 0, 1)).italic());
    EXPECT_EQ(font_get(prog(), 1, 1).italic, 1);
}

TEST_F(Fonts, TheCacheIsRebuiltOnlyWhenAskedTo) {
    EXPECT_EQ(font_get(prog(), 0, 1).height, -13);
    // The parameter counts points above ten, so 2 means 12 points and a height of -16.
    doc_set_param(prog(), param_font_object_size, 2);
    doc_set_value(prog(), value_font_object, "Courier New");
    EXPECT_EQ(font_get(prog(), 0, 1).height, -13);
    font_create_all(prog());
    EXPECT_EQ(font_get(prog(), 0, 1).height, -16);
    EXPECT_EQ(font_face(font_get(prog(), 0, 1)), "Courier New");
}

TEST(FontRecords, ADescriptionGivesTheFaceAndThePointsAtTheScreen) {
    // The points are worked back from the height: 13 pixels at 96 dots an inch are 9.75 points,
    // rounded to 10.
    EXPECT_EQ(font_describe(font_make_logfont("Arial", 10, 400, 0), 96), "Arial 10pt");
    // A chooser's 12-point choice reads back as 12 points.
    QFont chosen("Arial");
    const LogFont f = font_from_choice(chosen, 12, 96);
    EXPECT_EQ(font_points_at(f, 96), 12);
    EXPECT_EQ(font_describe(f, 96), "Arial 12pt");
}

TEST(FontRecords, AQFontHasTheFaceSizeWeightAndSlantButNoUnderline) {
    LogFont f = font_make_logfont("Times New Roman", 10, 700, 1);
    // Both flags are set so that the checks below show them being dropped.
    f.underline = 1;
    f.strike_out = 1;
    const QFont q = font_qfont(f);
    EXPECT_EQ(q.family(), "Times New Roman");
    EXPECT_EQ(q.pixelSize(), 13);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic());
    EXPECT_FALSE(q.underline());
    EXPECT_FALSE(q.strikeOut());
}

}  // namespace
}  // namespace vp
