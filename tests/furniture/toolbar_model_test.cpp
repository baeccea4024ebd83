// The toolbar's data: palette lookups with Invert, a loaded document's colour, the
// user styles read from their settings, the band and its marks, and the
// cell geometry and hit test of both band orientations.
#include <gtest/gtest.h>

#include "furniture/toolbar_model.h"

namespace vp {
namespace {

// Checks the toolbar's state functions against literal values: the tests change a ToolbarState of
// their own through the tbar_ calls and compare what the lookups return. The band has to be set
// before the geometry is asked for, because tbar_set_band fixes palette_start, where the palette's
// boxes, hats and swatch begin. Rectangles are compared as four edges, with right and bottom taken
// as left + width and top + height, because QRect's own right() and bottom() are one less.
std::tuple<int, int, int, int> bar_ltrb(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

TEST(ToolbarPalette, LooksUpIndicesAndInvertsAsItsOwnInverse) {
    ToolbarState s;
    EXPECT_EQ(tbar_palette_color(s, 31), ColourValue(8388607));
    for (int bad : {32, -1, 100}) EXPECT_FALSE(tbar_palette_color(s, bad).has_value()) << bad;
    tbar_invert(s);
    EXPECT_EQ(tbar_palette_color(s, 0), ColourValue(16777215));
    // Inverting subtracts the value from 16777215: entry 2 is 16711680 by default, so it shows as
    // 65535.
    EXPECT_EQ(tbar_palette_color(s, 2), ColourValue(65535));
    EXPECT_EQ(tbar_palette_color(s, 15), ColourValue(0));
    EXPECT_EQ(tbar_colour_index_of(s, 16777215), 0);  // Factual, inverted
    tbar_invert(s);
    for (int i = 0; i < palette_size; ++i) EXPECT_EQ(tbar_palette_color(s, i), default_palette[size_t(i)]) << i;
    // The reverse lookup searches the palette as shown, so the same value moves from index 0 back
    // to 15 with the second Invert.
    EXPECT_EQ(tbar_colour_index_of(s, 16777215), 15);
}

TEST(ToolbarPalette, ALoadedDocumentsColourTakesItsValueFromThePaletteShown) {
    ToolbarState s;
    EXPECT_EQ(tbar_document_colour(s, 2), (CurrentColour{2, 16711680}));
    tbar_invert(s);
    EXPECT_EQ(tbar_document_colour(s, 2), (CurrentColour{2, 65535}));
    EXPECT_FALSE(tbar_document_colour(s, 40).has_value());
}

TEST(ToolbarStyles, UserStylesComeFromTheirSettingsOrTheDefault) {
    ToolbarState s;
    // User style n is style n + 3, so 2 is read back as style 5. Two leading values come before
    // the button numbers in the list.
    EXPECT_TRUE(tbar_load_user_style(s, 2, {1, 1, 0, 19}));
    const ToolbarStyle* st = tbar_style(s, 5);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->buttons, (std::vector<int32_t>{0, 19}));
    EXPECT_EQ(st->orientation, 1);
    EXPECT_EQ(st->name, "User defined 2");
    EXPECT_TRUE(tbar_load_user_style(s, 3, tbar_default_user_style));
    EXPECT_EQ(tbar_style(s, 6)->buttons, (std::vector<int32_t>{1, 7, 8, 11, 12, 13}));
    EXPECT_EQ(tbar_style(s, 6)->orientation, 0);
    // A list that ends after its two leading values is well formed and gives a style without
    // buttons.
    EXPECT_TRUE(tbar_load_user_style(s, 4, {0, 7}));
    EXPECT_TRUE(tbar_style(s, 7)->buttons.empty());
    // Malformed settings fall back to the default list.
    for (const std::vector<int32_t>& bad : {std::vector<int32_t>{1}, {5, 1, 2}, {0, 1, 2, 20}}) {
        // False does not mean that nothing was loaded: user style 1 (style 4) still gets the
        // default buttons.
        EXPECT_FALSE(tbar_load_user_style(s, 1, bad));
        EXPECT_EQ(tbar_style(s, 4)->buttons, (std::vector<int32_t>{1, 7, 8, 11, 12, 13}));
    }
    EXPECT_EQ(tbar_user_style_setting(s, 2), (std::vector<int32_t>{1, 1, 0, 19}));
    EXPECT_EQ(tbar_user_style_key(3), "Toolbar3");
}

TEST(ToolbarBand, SetsPositionsPaletteStartAndMarks) {
    ToolbarState s;
    tbar_set_band(s, {3, 0});
    ASSERT_EQ(s.band.size(), 2u);
    EXPECT_EQ(s.band[0].bitmap, 10969);
    EXPECT_EQ(s.band[1].bitmap, 11075);
    // The palette starts behind the last button: 2 buttons * 28 pixels = 56.
    EXPECT_EQ(s.palette_start, 56);
    // The last argument 0 disables and 1 enables, by button number, not by position in the band. A
    // repeated disable adds no second mark, so one enable is enough to clear it.
    tbar_set_button_disabled(s, 3, 0);
    tbar_set_button_disabled(s, 3, 0);
    EXPECT_EQ(s.disabled.size(), 1u);
    EXPECT_TRUE(tbar_button_sunken(s, 3));
    tbar_set_button_disabled(s, 3, 1);
    tbar_set_button_disabled(s, 3, 1);
    EXPECT_FALSE(tbar_button_sunken(s, 3));
    EXPECT_EQ(tbar_band_position_of_bitmap(s, 11075), 1);
    EXPECT_FALSE(tbar_band_position_of_bitmap(s, 11063).has_value());
}

// A toolbar showing style number with the palette, its band set.
ToolbarState showing(int32_t style, int32_t palette) {
    ToolbarState s;
    s.style = style;
    // The style is dereferenced unchecked, so it must be one the fresh state already holds.
    tbar_set_band(s, tbar_style(s, style)->buttons);
    s.palette = palette;
    return s;
}

TEST(ToolbarGeometry, BoxesAndSwatchAsDrawn) {
    ToolbarState top = showing(1, 1);
    EXPECT_EQ(top.palette_start, 504);
    EXPECT_EQ(bar_ltrb(tbar_box_rect(top, false, 0)), std::make_tuple(504, 0, 517, 15));
    // Boxes run down each column of two, 12 apart across and 14 down: box 15 is column 7, row 1,
    // at 504 + 7 * 12 = 588. Drawn boxes are 13 by 15, so neighbours share a line.
    EXPECT_EQ(bar_ltrb(tbar_box_rect(top, false, 15)), std::make_tuple(588, 14, 601, 29));
    EXPECT_EQ(bar_ltrb(tbar_swatch_rect(top, false)), std::make_tuple(600, 0, 615, 27));
    ToolbarState left = showing(0, 3);
    EXPECT_EQ(bar_ltrb(tbar_hat_rect(left, true, 0)), std::make_tuple(0, 280, 27, 293));
    EXPECT_EQ(bar_ltrb(tbar_hat_rect(left, true, 5)), std::make_tuple(0, 340, 27, 353));
    EXPECT_EQ(bar_ltrb(tbar_swatch_rect(left, true)), std::make_tuple(0, 353, 27, 368));
    EXPECT_EQ(bar_ltrb(tbar_button_rect(true, 2)), std::make_tuple(0, 56, 28, 84));
}

struct BarHitCase {
    int style, palette;
    bool left;
    int x, y, kind, position, l, t, r, b;
};

TEST(ToolbarGeometry, HitTestInBothOrientations) {
    // Kind 0 is a button, and 1 to 3 is the palette shown. Hit cells are the bare 12 by 14 pitch,
    // without the extra pixel of the drawn boxes. At x = 700, (700 - 504) / 12 gives column 16,
    // hence position 16 * 2 + 0 = 32.
    const BarHitCase cases[] = {
        {1, 1, false, 30, 5, 0, 1, 28, 0, 56, 28},
        {1, 2, false, 510, 20, 2, 1, 504, 14, 516, 28},
        {0, 1, true, 20, 290, 1, 1, 14, 280, 28, 292},
        {0, 3, true, 5, 345, 3, 5, 0, 340, 28, 352},
        {1, 3, false, 580, 5, 3, 6, 576, 0, 588, 28},   // the swatch of Six Hats
        {1, 1, false, 700, 5, 1, 32, 696, 0, 708, 14},  // beyond the swatch: passed on
    };
    for (const BarHitCase& c : cases) {
        const ToolbarState s = showing(c.style, c.palette);
        const ToolbarHit h = tbar_hit_test(s, c.left, QPoint(c.x, c.y));
        EXPECT_EQ(h.kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(h.position, c.position) << c.x << "," << c.y;
        EXPECT_EQ(bar_ltrb(h.rect), std::make_tuple(c.l, c.t, c.r, c.b)) << c.x << "," << c.y;
    }
}

TEST(ToolbarGeometry, CellOfOneKind) {
    ToolbarState s;
    s.styles.push_back(ToolbarStyle{4, {1, 7, 8, 11, 12, 13, 0, 2}, 0, "User defined 1"});
    s.style = 4;
    tbar_set_band(s, tbar_style(s, 4)->buttons);
    // Eight buttons end at 8 * 28 = 224, so x = 230 is past the last one.
    EXPECT_FALSE(tbar_cell_at(s, false, QPoint(230, 5), 0));
    const auto cell = tbar_cell_at(s, false, QPoint(200, 5), 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->position, 7);
    EXPECT_EQ(bar_ltrb(cell->rect), std::make_tuple(196, 0, 224, 28));
    // On a left bar the rows run down from 224: (250 - 224) / 12 is row 2 and 20 / 14 is column 1,
    // so the box is 2 * 2 + 1 = 5.
    const auto box = tbar_cell_at(s, true, QPoint(20, 250), 1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->position, 5);
    EXPECT_EQ(bar_ltrb(box->rect), std::make_tuple(14, 248, 28, 260));
    s.palette = 2;
    // The point lies over a palette box, but a cell of palette 1 is not found while palette 2 is
    // shown.
    EXPECT_FALSE(tbar_cell_at(s, false, QPoint(230, 5), 1));
}

TEST(ToolbarTips, PaletteBoxesAndSixHats) {
    EXPECT_EQ(tbar_palette_tip(1, 5), (std::pair<std::string, std::string>{"Color 5", "Palette 1 : Color 5"}));
    // The second palette counts on from the first one's 16 boxes: 16 + 1 = 17.
    EXPECT_EQ(tbar_palette_tip(2, 1), (std::pair<std::string, std::string>{"Color 17", "Palette 2 : Color 17"}));
    EXPECT_EQ(tbar_palette_tip(3, 0),
              (std::pair<std::string, std::string>{"Controlling", "Control, summarize, manage"}));
    EXPECT_FALSE(tbar_palette_tip(3, 6));
    EXPECT_FALSE(tbar_palette_tip(1, 16));
}

}  // namespace
}  // namespace vp
