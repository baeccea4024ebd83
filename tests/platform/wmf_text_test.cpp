// Text of metafile pictures: drawn at the size and place the metafile's
// mapping gives, in its alignment, and checked by where the glyphs' ink
// falls.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "metafile_support.h"
#include "platform/wmf.h"

namespace vp {
namespace {

using test::ink_box;
using test::MetafileWriter;

const uint32_t black = MetafileWriter::colour(0, 0, 0);

// The picture played into a square of `size` pixels at (margin, margin) of
// a white image with that margin all round.
QImage play(const MetafileWriter& w, int frame, int size, int margin = 0) {
    std::string why;
    const auto pic = WmfPicture::parse(w.bytes(0, 0, frame, frame), &why);
    EXPECT_TRUE(pic) << why;
    QImage image(size + 2 * margin, size + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (pic) {
        QPainter painter(&image);
        pic->play(painter, QRect(margin, margin, size, size));
    }
    return image;
}

QFont face_at(const char* family, double pixels) {
    QFont f(family);
    f.setPixelSize(int(std::lround(pixels)));
    f.setKerning(false);
    return f;
}

// A writer with a 1000-unit window, transparent text in black and a font
// selected.
MetafileWriter text_picture(const MetafileWriter::Font& font) {
    MetafileWriter w;
    w.window_org(0, 0).window_ext(1000, 1000).transparent().text_colour(black);
    w.select(w.font(font));
    return w;
}

// Edges within two pixels: antialiasing may add a faint pixel on a side.
void expect_box_near(const QRect& ink, const QRectF& expected, const std::string& what) {
    ASSERT_FALSE(ink.isEmpty()) << what;
    EXPECT_NEAR(ink.left(), expected.left(), 2.0) << what;
    EXPECT_NEAR(ink.right() + 1, expected.right(), 2.0) << what;
    EXPECT_NEAR(ink.top(), expected.top(), 2.0) << what;
    EXPECT_NEAR(ink.bottom() + 1, expected.bottom(), 2.0) << what;
}

TEST(MetafileText, EachAlignmentPutsTheGlyphWhereItsReferencePointSays) {
    struct Align {
        int flags;
        const char* name;
    };
    const Align aligns[] = {{0, "left top"},          {2, "right top"},        {6, "centre top"},
                            {8, "left bottom"},       {2 | 8, "right bottom"}, {6 | 8, "centre bottom"},
                            {24, "left baseline"},    {2 | 24, "right baseline"}, {6 | 24, "centre baseline"}};
    // The picture shown at half, full and double the size of its window in
    // pixels (a 1000-unit window on 250, 500 and 1000 pixels).
    for (int size : {250, 500, 1000}) {
        const double scale = size / 1000.0;
        const double em = 200 * scale;
        const QFontMetricsF fm(face_at("Arial", em));
        const QRectF glyph = fm.tightBoundingRect("H");
        const double advance = fm.horizontalAdvance("H");
        for (const Align& a : aligns) {
            MetafileWriter w = text_picture({.height = -200});
            w.text_align(a.flags).text_out(500, 500, "H");
            const QImage image = play(w, 1000, size);
            const double ref = 500 * scale;
            double x = ref, y = ref;
            if ((a.flags & 6) == 2) x -= advance;
            if ((a.flags & 6) == 6) x -= advance / 2;
            if ((a.flags & 24) == 0) y += fm.ascent();
            if ((a.flags & 24) == 8) y -= fm.descent();
            expect_box_near(ink_box(image), glyph.translated(x, y), std::string(a.name) + " at " + std::to_string(size));
        }
    }
}

TEST(MetafileText, PositiveHeightIsTheCellNegativeTheCharacter) {
    // Height -200 on a half-scale picture: an em of 100 pixels. Height 200:
    // a cell (ascent plus descent) of 100 pixels, so a smaller em.
    const QFontMetricsF probe(face_at("Arial", 100));
    const double cell_em = 100 * 100 / (probe.ascent() + probe.descent());
    for (auto [height, em] : {std::pair{-200, 100.0}, std::pair{200, cell_em}}) {
        MetafileWriter w = text_picture({.height = height});
        w.text_align(24).text_out(200, 500, "H");
        const QRect ink = ink_box(play(w, 1000, 500));
        const QRectF glyph = QFontMetricsF(face_at("Arial", em)).tightBoundingRect("H");
        EXPECT_NEAR(ink.height(), glyph.height(), 2.0) << height;
        EXPECT_NEAR(ink.bottom() + 1, 250, 1.5) << height;  // on the baseline
    }
}

TEST(MetafileText, AnisotropicMappingScalesHeightsAndTheFontWidthApart) {
    // A window 1000 x 2000 on a square: x at half scale, y at quarter scale.
    // Height -400 gives an em of 100 pixels; a font without a width keeps
    // its own proportions, one with a width of 100 units gets an average
    // character width of 50 pixels.
    const QFontMetricsF fm(face_at("Arial", 100));
    const QRectF glyph = fm.tightBoundingRect("H");
    for (int width : {0, 100}) {
        MetafileWriter w;
        w.window_org(0, 0).window_ext(1000, 2000).transparent().text_colour(black);
        w.select(w.font({.height = -400, .width = width}));
        w.text_align(24).text_out(200, 1000, "H");
        const QRect ink = ink_box(play(w, 1000, 500));
        const double stretch = width == 0 ? 1.0 : 50.0 / fm.averageCharWidth();
        EXPECT_NEAR(ink.height(), glyph.height(), 2.0) << width;
        EXPECT_NEAR(ink.width(), glyph.width() * stretch, 2.0) << width;
        EXPECT_NEAR(ink.left(), 100 + glyph.left() * stretch, 2.0) << width;
    }
}

TEST(MetafileText, FormulaOfOneRecordPerGlyphKeepsEachGlyphInItsCell) {
    // x = α + 1, as formula editors write it: a text record per glyph at its
    // own place, the Greek letter in the Symbol face. A 2000 x 1000 window
    // shown on 500 x 250 pixels: a quarter pixel per unit.
    MetafileWriter w;
    w.window_org(0, 0).window_ext(2000, 1000).transparent().text_colour(black).text_align(24);
    const int roman = w.font({.height = -240, .face = "Times New Roman", .weight = 400});
    const int symbol = w.font({.height = -240, .face = "Symbol", .charset = 2});
    struct Glyph {
        int font;
        int x;
        const char* text;
    };
    const Glyph glyphs[] = {{roman, 200, "x"}, {symbol, 500, "="}, {symbol, 800, "a"}, {symbol, 1100, "+"}, {roman, 1400, "1"}};
    for (const Glyph& g : glyphs) w.select(g.font).text_out(g.x, 600, g.text);
    std::string why;
    const auto pic = WmfPicture::parse(w.bytes(0, 0, 2000, 1000), &why);
    ASSERT_TRUE(pic) << why;
    QImage image(500, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        pic->play(painter, QRect(0, 0, 500, 250));
    }
    // Each glyph's ink lies in the strip from its own point to the next
    // one, within its cell: 60 pixels of em, the baseline at 150 pixels.
    const QFontMetricsF roman_fm(face_at("Times New Roman", 60));
    for (const Glyph& g : glyphs) {
        const int x = g.x / 4;
        const QRect ink = ink_box(image, QRect(x - 10, 0, 75, 250));
        ASSERT_FALSE(ink.isEmpty()) << g.text;
        EXPECT_GE(ink.left(), x - 2) << g.text;
        EXPECT_LE(ink.right(), x + 60) << g.text;
        EXPECT_GE(ink.top(), 150 - roman_fm.ascent() - 2) << g.text;
        EXPECT_LE(ink.bottom(), 150 + roman_fm.descent() + 2) << g.text;
        EXPECT_GT(ink.height(), 3) << g.text;  // a glyph, not a speck
    }
    // The Symbol face's "a" is an alpha: as wide as it is high, not the
    // Latin letter's narrower shape; and its "p" is a pi, with nothing
    // below the baseline, where the Latin letter has a descender.
    const QRect alpha = ink_box(image, QRect(190, 0, 75, 250));
    EXPECT_GT(double(alpha.width()) / alpha.height(), 1.0);
    for (auto [face, descends] : {std::pair{"Times New Roman", true}, std::pair{"Symbol", false}}) {
        MetafileWriter p;
        p.window_org(0, 0).window_ext(1000, 1000).transparent().text_colour(black).text_align(24);
        p.select(p.font({.height = -400, .face = face, .charset = descends ? 0 : 2}));
        p.text_out(300, 500, "p");
        const QRect ink = ink_box(play(p, 1000, 500));
        ASSERT_FALSE(ink.isEmpty()) << face;
        EXPECT_EQ(ink.bottom() > 255, descends) << face;
    }
}

TEST(MetafileText, SpacingArrayPlacesEachCharacterAndAShortOneIsNotReadPast) {
    const QFontMetricsF fm(face_at("Arial", 100));
    const double advance = fm.horizontalAdvance("H");
    const double left = fm.tightBoundingRect("H").left();
    // Three characters with an advance of 400 units (200 pixels) for the
    // first only: the second H 200 pixels on, the third its own advance
    // after that.
    MetafileWriter w = text_picture({.height = -200});
    w.text_align(24).ext_text_out(100, 500, "HHH", {.dx = {400}});
    const QImage image = play(w, 1000, 500);
    const QRect first = ink_box(image, QRect(0, 0, 150, 500));
    const int end_of_second = int(250 + advance);
    const QRect second = ink_box(image, QRect(150, 0, end_of_second - 150, 500));
    const QRect third = ink_box(image, QRect(end_of_second, 0, 500 - end_of_second, 500));
    EXPECT_NEAR(first.left(), 50 + left, 2.0);
    EXPECT_NEAR(second.left(), 250 + left, 2.0);
    EXPECT_NEAR(third.left(), 250 + advance + left, 2.0);
    // A string longer than its record is refused when read.
    MetafileWriter bad;
    bad.record(0x0A32, {500, 100, 40, 0, 'H' | ('H' << 8)});
    std::string why;
    EXPECT_FALSE(WmfPicture::parse(bad.bytes(0, 0, 1000, 1000), &why));
    EXPECT_EQ(why, "count beyond the record");
}

TEST(MetafileText, ExtraCharacterSpacingWidensTheText) {
    // 100 units (50 pixels) more after each character.
    const QFontMetricsF fm(face_at("Arial", 100));
    const QRectF glyph = fm.tightBoundingRect("H");
    MetafileWriter w = text_picture({.height = -200});
    w.text_align(24).char_extra(100).text_out(100, 500, "HH");
    const QRect ink = ink_box(play(w, 1000, 500));
    EXPECT_NEAR(ink.left(), 50 + glyph.left(), 2.0);
    EXPECT_NEAR(ink.right() + 1, 50 + fm.horizontalAdvance("H") + 50 + glyph.right(), 2.0);
}

TEST(MetafileText, UpdatingTheCurrentPositionRunsRecordsOn) {
    const QFontMetricsF fm(face_at("Arial", 100));
    const double advance = fm.horizontalAdvance("H");
    const QRectF glyph = fm.tightBoundingRect("H");
    MetafileWriter w = text_picture({.height = -200});
    // The record's own point is ignored: text starts at the position moved
    // to, and each record moves it on by its width.
    w.text_align(1 | 24).move_to(100, 500).text_out(900, 900, "H").text_out(900, 900, "H");
    const QRect ink = ink_box(play(w, 1000, 500));
    EXPECT_NEAR(ink.left(), 50 + glyph.left(), 2.0);
    EXPECT_NEAR(ink.right() + 1, 50 + advance + glyph.right(), 2.0);
    EXPECT_NEAR(ink.bottom() + 1, 250, 1.5);
}

TEST(MetafileText, EscapementTurnsTheLineOfText) {
    MetafileWriter w = text_picture({.height = -100, .escapement = 900});
    w.text_align(24).text_out(500, 900, "HHHH");
    const QRect ink = ink_box(play(w, 1000, 500));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width());  // runs upward
    EXPECT_LE(ink.bottom(), 451);              // from its point up
    EXPECT_LE(ink.right(), 251);               // the glyphs' tops to the left of it
}

TEST(MetafileText, OpaqueAndClippingRectanglesOfExtendedText) {
    const uint32_t yellow = MetafileWriter::colour(255, 255, 0);
    MetafileWriter w = text_picture({.height = -400});
    w.background(yellow);
    // The rectangle filled in the background colour and the glyph cut at
    // its edges: the large H reaches well beyond it.
    w.ext_text_out(100, 100, "H", {.options = 0x0002 | 0x0004, .left = 200, .top = 200, .right = 400, .bottom = 400});
    const QImage image = play(w, 1000, 500);
    EXPECT_EQ(ink_box(image), QRect(100, 100, 100, 100));
    EXPECT_EQ(image.pixelColor(101, 101), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(198, 198), QColor(255, 255, 0));
    int dark = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 200; ++x) dark += image.pixelColor(x, y).value() < 100;
    EXPECT_GT(dark, 100);  // the glyph inside
}

TEST(MetafileText, OpaqueBackgroundModeFillsTheTextCell) {
    const QFontMetricsF fm(face_at("Arial", 100));
    MetafileWriter w = text_picture({.height = -200});
    w.record(0x0102, {2}).background(MetafileWriter::colour(0, 0, 255)).text_out(100, 100, "H");
    const QImage image = play(w, 1000, 500);
    const QRect cell = ink_box(image);
    EXPECT_NEAR(cell.left(), 50, 1.0);
    EXPECT_NEAR(cell.top(), 50, 1.0);
    EXPECT_NEAR(cell.width(), fm.horizontalAdvance("H"), 1.5);
    EXPECT_NEAR(cell.height(), fm.ascent() + fm.descent(), 1.5);
}

TEST(MetafileText, AbsurdSizesAreClampedAndStayInsideThePicture) {
    // Heights and widths at the ends of their range, on a small picture in
    // the middle of a larger image: nothing is drawn outside the picture.
    for (int height : {-32768, 32767, 1}) {
        MetafileWriter w = text_picture({.height = height, .width = height == 1 ? 32767 : 0});
        w.ext_text_out(10, 10, "Wide text", {.dx = {32767, -32768}});
        const QImage image = play(w, 1000, 50, 100);
        const QRect ink = ink_box(image);
        if (!ink.isEmpty()) EXPECT_TRUE(QRect(100, 100, 50, 50).contains(ink)) << height;
    }
}

TEST(MetafileText, MissingFacesAreSubstitutedByMetricCompatibleOnes) {
    // The faces metafiles name most, found through fontconfig's rules.
    const std::pair<const char*, const char*> faces[] = {
        {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
    for (auto [face, substitute] : faces) {
        if (QFontInfo(QFont(face)).family() == face) continue;  // the face itself is there
        EXPECT_EQ(QFontInfo(QFont(face)).family(), substitute) << face;
        // Text in the face draws as wide as in its substitute.
        MetafileWriter w = text_picture({.height = -100, .face = face});
        w.text_align(24).text_out(0, 500, "Metric width");
        const QRect ink = ink_box(play(w, 1000, 500));
        const QFontMetricsF fm(face_at(substitute, 50));
        EXPECT_NEAR(ink.width(), fm.tightBoundingRect("Metric width").width(), 2.0) << face;
    }
}

}  // namespace
}  // namespace vp
