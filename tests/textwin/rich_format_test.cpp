// Character formats, fonts, the background colour and the menu state of a
// rich text window's editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFont>

#include "furniture/toolbar_model.h"
#include "rich_fixture.h"
#include "store/params.h"
#include "textwin/rich_format.h"

namespace vp::test {
namespace {

using RichFormatTest = RichWindowTest;

// Checks what the rich text functions do to the characters of an editor and to the menu of its
// window. A format is applied to a selection and read back from the document with format_at(). A
// FontDesc gives its height in pixels, which becomes points by the resolution passed along, while
// a QFont keeps its own point size. The menu tests change the selection, the clipboard or the
// window records, call rich_update_menu and then read the menu's actions.
FontDesc font(int32_t height, int32_t weight, std::string face = "Arial") {
    FontDesc f;
    f.height = height;
    f.weight = weight;
    f.face = std::move(face);
    return f;
}

// The limit lies between 500 and 501: QFont::Medium is 500, and a weight counts as bold only when
// it is greater.
TEST_F(RichFormatTest, AFontIsBoldOnlyAboveWeight500) {
    struct Case {
        int32_t weight;
        bool bold;
    };
    for (const Case c : {Case{400, false}, Case{500, false}, Case{501, true}, Case{600, true}, Case{700, true}}) {
        set_text("some text");
        select(0, 4);
        rich_apply_font(*editor, font(-16, c.weight), 96);
        EXPECT_EQ(format_at(0).fontWeight() > QFont::Medium, c.bold) << c.weight;
        // Only "some", 0 to 4, was selected; position 5 is the first letter of "text".
        EXPECT_EQ(format_at(5).fontWeight() > QFont::Medium, false) << "outside the selection";
    }
}

// Points are the height without its sign times 72 over the resolution: 13 pixels at 96 give 9.75,
// and 20 at 120 give 12. The last case shows that 16 and -16 come out the same.
TEST_F(RichFormatTest, TheHeightInPixelsBecomesTwipsAtTheScreensResolution) {
    struct Case {
        int32_t height;
        int dpi;
        double points;  // twips / 20
    };
    for (const Case c : {Case{-16, 96, 12.0}, Case{-20, 120, 12.0}, Case{-13, 96, 9.75}, Case{-11, 96, 8.25},
                         Case{16, 96, 12.0}}) {
        set_text("some text");
        select(0, 4);
        rich_apply_font(*editor, font(c.height, 400), c.dpi);
        EXPECT_DOUBLE_EQ(format_at(0).fontPointSize(), c.points) << c.height << " at " << c.dpi;
    }
}

TEST_F(RichFormatTest, ApplyingAFontMakesTheTextBlackPlainOnTheBaseLineWithTheFontsFlags) {
    set_text("coloured words");
    select(0, 8);
    // The selection first gets the opposite of what is expected, so the checks below cannot pass
    // on an untouched default format.
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    red.setFontUnderline(true);
    editor->mergeCurrentCharFormat(red);
    FontDesc f = font(-16, 400, "Liberation Serif");
    f.italic = true;
    f.strike_out = true;
    rich_apply_font(*editor, f, 96);
    const QTextCharFormat got = format_at(2);
    EXPECT_EQ(got.foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(got.verticalAlignment(), QTextCharFormat::AlignNormal);
    // The FontDesc does not ask for underline, so applying it takes the earlier underline away.
    EXPECT_FALSE(got.fontUnderline());
    EXPECT_TRUE(got.fontItalic());
    EXPECT_TRUE(got.fontStrikeOut());
    EXPECT_EQ(got.fontFamilies().toStringList(), QStringList{"Liberation Serif"});
}

// The size does not pass through whole pixels. At 96 per inch, 11 points are 14.67 pixels; rounded
// to 15 they would come back as 11.25.
TEST_F(RichFormatTest, AQtFontInPointsIsAppliedAtItsExactSize) {
    set_text("some text");
    select(0, 4);
    QFont f("Liberation Sans");
    f.setPointSizeF(11);
    f.setBold(true);
    rich_apply_font(*editor, f, 96);
    EXPECT_DOUBLE_EQ(format_at(0).fontPointSize(), 11.0);
    EXPECT_GT(format_at(0).fontWeight(), QFont::Medium);
    // The font dialog starts from the selection's font, never underlined.
    QTextCharFormat u;
    u.setFontUnderline(true);
    editor->mergeCurrentCharFormat(u);
    // The selection has just been underlined, yet the font returned for the dialog is not.
    const QFont shown = rich_selection_font(*editor);
    EXPECT_EQ(shown.family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(shown.pointSizeF(), 11.0);
    EXPECT_EQ(shown.weight(), QFont::Bold);
    EXPECT_FALSE(shown.underline());
}

// The mask says which properties are touched and the effects give their new state: in the mask and
// not in the effects means off, outside the mask means left alone.
TEST_F(RichFormatTest, AFormatChangesOnlyWhatItsMaskNames) {
    set_text("styled text");
    select(0, 6);
    QTextCharFormat start;
    start.setFontItalic(true);
    start.setFontUnderline(true);
    start.setFontPointSize(14);
    start.setForeground(QColor(0, 0, 255));
    editor->mergeCurrentCharFormat(start);
    // Bold on: the rest stays.
    rich_set_charformat(*editor, rich_charformat(rich_cfm_bold, rich_cfe_bold));
    QTextCharFormat got = format_at(1);
    EXPECT_GT(got.fontWeight(), QFont::Medium);
    EXPECT_TRUE(got.fontItalic());
    EXPECT_TRUE(got.fontUnderline());
    // Plain: the four effects off, size and colour kept.
    rich_set_charformat(*editor, rich_charformat(15, 0));
    // Mask 15 with effects 0 names bold, italic, underline and strike out and sets none of them.
    got = format_at(1);
    EXPECT_LE(got.fontWeight(), QFont::Normal);
    EXPECT_FALSE(got.fontItalic());
    EXPECT_FALSE(got.fontUnderline());
    EXPECT_FALSE(got.fontStrikeOut());
    EXPECT_DOUBLE_EQ(got.fontPointSize(), 14.0);
    EXPECT_EQ(got.foreground().color(), QColor(0, 0, 255));
    // The colour alone.
    rich_set_charformat(*editor, rich_charformat(rich_cfm_colour, 0, 0, 0, rgb_value(0, 128, 0)));
    EXPECT_EQ(format_at(1).foreground().color(), QColor(0, 128, 0));
    // The zeros passed along with the colour are not applied, because the mask names the colour
    // alone.
    EXPECT_DOUBLE_EQ(format_at(1).fontPointSize(), 14.0);
}

// A value other than 0 counts as set, negative ones included: -3 and 255 both become 1, and a
// weight flag of -1 gives 700.
TEST(RichFlags, FlagsAndWeightsAreZeroOrOneAndNormalOrBold) {
    EXPECT_EQ(rich_flag(0), 0);
    EXPECT_EQ(rich_flag(1), 1);
    EXPECT_EQ(rich_flag(-3), 1);
    EXPECT_EQ(rich_flag(255), 1);
    EXPECT_EQ(rich_font_weight(0), 400);
    EXPECT_EQ(rich_font_weight(1), 700);
    EXPECT_EQ(rich_font_weight(-1), 700);
}

TEST_F(RichFormatTest, TheBackgroundComesFromTheChoiceTheObjectOrTheDocumentsBackgroundIndex) {
    ToolbarState palette;
    // Entry i is i repeated in its three bytes, so a colour in the results tells which entry it
    // came from: 0x111111 is entry 17.
    for (int i = 0; i < palette_size; ++i) palette.colours[size_t(i)] = ColourValue(0x010101 * i);
    // Three different values show which parameter each background choice reads.
    doc_set_param(prog(), 1, 4);
    doc_set_param(prog(), 3, 9);
    doc_set_param(prog(), 5, 17);
    struct Case {
        int32_t choice;
        int32_t object_colour;
        std::optional<ColourValue> colour;
    };
    const Case cases[] = {
        {0, 5, ColourValue(0xFFFFFF)},   // "White"
        {1, 5, ColourValue(0x050505)},   // "Object"
        {2, 5, ColourValue(0x040404)},   // "Backgrd1": parameter 1
        {3, 5, ColourValue(0x090909)},   // "Backgrd2": parameter 3
        {4, 5, ColourValue(0x111111)},   // "Backgrd3": parameter 5
        {1, 33, std::nullopt},           // a Six Hats colour has no palette entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(rich_background_colour(c.choice, c.object_colour, prog().doc, palette), c.colour) << c.choice;
    // The lowest byte of a colour value is red, so 0x0000FF shows as QColor(255, 0, 0).
    rich_set_background(*editor, 0x0000FF);
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(RichFormatTest, SaveAndSaveAsAreEnabledInAFileWindowOnly) {
    struct Case {
        uint16_t obj_id;
        bool enabled;
    };
    // Object id 0 marks a file window. Object 7 belongs to a window whose text goes back to the
    // document, not to a file.
    for (const Case c : {Case{7, false}, Case{0, true}}) {
        open_window(c.obj_id);
        rich_update_menu(prog(), *editor);
        EXPECT_EQ(enabled(mid_save), c.enabled) << c.obj_id;
        EXPECT_EQ(enabled(mid_save_as), c.enabled) << c.obj_id;
    }
}

TEST_F(RichFormatTest, CutAndCopyFollowTheSelectionUndoTheEditorAndAlignIsEnabled) {
    set_text("one two");
    // These start disabled so that the update itself must enable the alignment commands.
    for (int32_t id : {mid_align_left, mid_align_left + 1, mid_align_left + 2, mid_cut, mid_copy})
        menus->menu_enable(id, false);
    // Setting up the text must not leave a step behind, or Undo would be enabled before the edit
    // below.
    editor->document()->clearUndoRedoStacks();
    rich_update_menu(prog(), *editor);
    EXPECT_FALSE(enabled(mid_cut));
    EXPECT_FALSE(enabled(mid_copy));
    EXPECT_FALSE(enabled(mid_undo));
    for (int32_t id : {mid_align_left, mid_align_left + 1, mid_align_left + 2}) EXPECT_TRUE(enabled(id)) << id;
    select(0, 3);
    editor->textCursor().insertText("ONE");
    // Replacing the selected word removed the selection, so it is made again for Cut and Copy.
    select(0, 3);
    rich_update_menu(prog(), *editor);
    EXPECT_TRUE(enabled(mid_cut));
    EXPECT_TRUE(enabled(mid_copy));
    EXPECT_TRUE(enabled(mid_undo));
    // Delete is left as it stands.
    menus->menu_enable(mid_delete, false);
    // The selection still stands here, so Delete stays off although Cut and Copy are on.
    rich_update_menu(prog(), *editor);
    EXPECT_FALSE(enabled(mid_delete));
}

TEST_F(RichFormatTest, PasteFollowsTheClipboard) {
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    rich_update_menu(prog(), *editor);
    EXPECT_TRUE(enabled(mid_paste));
    // The clipboard belongs to the whole application; clearing it also leaves nothing behind for
    // later tests.
    QApplication::clipboard()->clear();
    rich_update_menu(prog(), *editor);
    EXPECT_FALSE(enabled(mid_paste));
}

TEST_F(RichFormatTest, TheMenuOfTheFocusedWindowIsTheOneChanged) {
    // Without a focused text window no menu changes.
    prog().registry.focused_tw.clear();
    // With a focused record the update would enable this action. The editor passed in does not
    // help: the menu is reached through the record.
    menus->menu_enable(mid_align_left, false);
    rich_update_menu(prog(), *editor);
    EXPECT_FALSE(enabled(mid_align_left));
}

}  // namespace
}  // namespace vp::test
