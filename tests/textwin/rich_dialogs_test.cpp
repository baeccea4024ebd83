// The Richtext Format and Find Text dialogs of a rich text window, run
// through the dialog service and driven as the user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "dialog_driver.h"
#include "rich_fixture.h"
#include "textwin/rich_dialogs.h"
#include "textwin/rich_find.h"

namespace vp::test {
namespace {

// Drives the Richtext Format and Find Text dialogs over a text of two paragraphs and checks what
// reaches the editor, the stored search and the message boxes. A test sets up a format or
// selection, then passes a callback to format_dialog or find_dialog, which runs while the dialog
// is up and ends it by clicking button 1 or 2. The helpers return true after button 1 and false
// after button 2. The tests then read the editor again, since true tells only how the dialog
// ended, not that anything changed.
class RichDialogsTest : public RichWindowTest {
protected:
    void SetUp() override {
        RichWindowTest::SetUp();
        // The offsets in the tests rest on this text: the first paragraph fills 0 to 14, its line
        // break is 15, the second paragraph starts at 16, and "paragraph" begins at 6 and at 23.
        set_text("first paragraph\nsecond paragraph", 3);
    }
    // Formats the first paragraph only and leaves the caret at 0, so a test that wants another
    // caret or selection must select after this call.
    void set_format(const RtfParagraphFormat& f) {
        select(0, 0);
        rich_set_paraformat(*editor, f, rtf_para_all);
    }
    // Reads the first paragraph only, and moves the caret to 0 to do so: check the caret or
    // selection before calling this.
    RtfParagraphFormat format() {
        select(0, 0);
        return rich_paraformat(*editor);
    }
    // Opens the Richtext Format dialog and acts on it while it is up.
    bool format_dialog(std::function<void(Dialog&)> act) {
        return while_modal(std::move(act), [&] { return rich_format_dialog(prog(), *editor); });
    }
    bool find_dialog(std::function<void(Dialog&)> act) {
        return while_modal(std::move(act), [&] { return rich_find_text_dialog(prog(), *editor); });
    }
    // Erases first, because a field may open already filled. Static, so that callbacks without a
    // capture can call it.
    static void retype(Dialog& d, int id, const std::string& text) {
        erase_all(d, id);
        type(d, id, text);
    }
};

RtfParagraphFormat para(int start, int right, int offset, int alignment, int numbering = 0) {
    RtfParagraphFormat f;
    f.start_indent = start;
    f.right_indent = right;
    f.offset = offset;
    f.alignment = alignment;
    f.numbering = numbering;
    return f;
}

TEST(RichDialogTemplates, TheTwoDialogsHoldTheirCaptionsAndControls) {
    struct Control {
        int id;
        std::string text;
    };
    struct Case {
        int resource;
        std::string caption;
        std::vector<Control> controls;
    };
    const Case cases[] = {
        {10000,
         "Richtext Format",
         {{1, "&OK"},
          {2, "&Cancel"},
          {10004, "Bulleted List"},
          {10001, "Left"},
          {10002, "Right"},
          {10003, "First line"},
          {10008, "Indent (inch)"},
          {10010, "Left"},
          {10011, "Center"},
          {10012, "Right"},
          {10009, "Align"},
          {10005, ""},
          {10006, ""},
          {10007, ""}}},
        {10042,
         "Find Text",
         {{1, "&Find"},
          {2, "&Close"},
          {10043, "Text to Find"},
          {10044, ""},
          {10045, "Origin"},
          {10046, "Entire Scope"},
          {10047, "From Cursor"},
          {10048, "Selected Text"},
          {10049, "Direction"},
          {10050, "Forward"},
          {10051, "Backward"},
          {10052, "Option"},
          {10053, "Case Sensitive"},
          {10054, "Whole Words only"}}},
    };
    for (const Case& c : cases) {
        const DialogTemplate t = load_dialog_template(c.resource);
        EXPECT_EQ(t.caption, c.caption);
        EXPECT_FALSE(t.modeless);
        // The lookups below would pass over a control that the table doesn't list; the count
        // catches it.
        EXPECT_EQ(t.controls.size(), c.controls.size()) << c.resource;
        for (const Control& k : c.controls) {
            const ControlTemplate* got = t.find(k.id);
            // Stops the test here if the control is absent, as the next line dereferences the
            // pointer.
            ASSERT_TRUE(got) << c.resource << " lacks " << k.id;
            EXPECT_EQ(got->text, k.text) << k.id;
        }
    }
}

// The button ids and the alignment values run in different orders: Center is the middle id, 10011,
// but has the value 3, so neither can be computed from the other by a fixed difference.
TEST(RichParagraphTables, AlignmentButtonsAndTwips) {
    EXPECT_EQ(rich_alignment_of_button(10010), 1);
    EXPECT_EQ(rich_alignment_of_button(10012), 2);
    EXPECT_EQ(rich_alignment_of_button(10011), 3);
    EXPECT_EQ(rich_alignment_of_button(10004), std::nullopt);
    EXPECT_EQ(rich_button_of_alignment(3), 10011);
    EXPECT_EQ(rich_button_of_alignment(4), std::nullopt);  // justified has no button
    struct Case {
        double inches;
        std::optional<int32_t> twips;
    };
    // The limit is that of a signed 32-bit number, 2147483647: 1e6 inches give 1440000000 twips
    // and fit, 1.5e6 would give 2160000000 and yield no value. 0.0007 inches are 1.008 twips,
    // hence 1.
    const Case cases[] = {{1.5, 2160},           {-0.25, -360},         {0.0007, 1},
                          {-0.0007, -1},         {1e6, 1440000000},     {1.5e6, std::nullopt},
                          {-1.5e6, std::nullopt}, {1e300, std::nullopt}, {-0.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(rich_inches_to_twips(c.inches), c.twips) << c.inches;
}

TEST_F(RichDialogsTest, TheFormatDialogShowsTheParagraphsIndentsInInchesAndCancelChangesNothing) {
    set_format(para(1080, 0, -360, 2));
    select(3, 3);
    EXPECT_FALSE(format_dialog([](Dialog& d) {
        EXPECT_EQ(d.text(rich_fmt_left), "0.5");
        EXPECT_EQ(d.text(rich_fmt_first_line), "0.25");
        EXPECT_EQ(d.text(rich_fmt_right), "0");
        EXPECT_FALSE(d.is_checked(rich_fmt_bullet));
        EXPECT_TRUE(d.is_checked(rich_fmt_align_right));
        // An edit that Cancel has to discard; without it the unchanged format below would prove
        // little.
        retype(d, rich_fmt_left, "2");
        click(d, 2);
    }));
    EXPECT_EQ(format(), para(1080, 0, -360, 2));
}

TEST_F(RichDialogsTest, CheckingBulletedListFillsAQuarterInchHangingIndent) {
    EXPECT_TRUE(format_dialog([](Dialog& d) {
        click(d, rich_fmt_bullet);
        EXPECT_EQ(d.text(rich_fmt_left), "0.25");
        EXPECT_EQ(d.text(rich_fmt_first_line), "-0.25");
        // Unchecking leaves the fields as they are.
        retype(d, rich_fmt_left, "1");
        click(d, rich_fmt_bullet);
        EXPECT_EQ(d.text(rich_fmt_left), "1");
        // The second check fills the fields anew, so the typed 1 gives way to 0.25.
        click(d, rich_fmt_bullet);
        EXPECT_EQ(d.text(rich_fmt_left), "0.25");
        click(d, 1);
    }));
    const RtfParagraphFormat got = format();
    // Left 0.25 with First line -0.25 puts the first line at 0 and the lines after it 360 twips
    // further in.
    EXPECT_EQ(got.start_indent, 0);
    EXPECT_EQ(got.offset, 360);
    EXPECT_EQ(got.numbering, 1);
}

TEST_F(RichDialogsTest, OkSendsTheIndentsInTwipsAndTheChosenAlignment) {
    struct Case {
        std::string left, right, first;
        int button;
        RtfParagraphFormat expected;
    };
    // The start indent sent is Left plus First line, and the offset is First line negated. In the
    // first case (1.5 + 0.5) * 1440 = 2880 and -0.5 * 1440 = -720; in the last, (1 - 0.5) * 1440 =
    // 720 and the offset is +720.
    const Case cases[] = {
        {"1.5", "0", "0.5", rich_fmt_align_left, para(2880, 0, -720, 1)},
        {"0.5", "0.25", "0", rich_fmt_align_center, para(720, 360, 0, 3)},
        {"1", "1", "-0.5", rich_fmt_align_right, para(720, 1440, 720, 2)},
    };
    for (const Case& c : cases) {
        // Each case starts from the same plain format, so that nothing carries over from the case
        // before.
        set_format(para(0, 0, 0, 1));
        select(3, 3);
        EXPECT_TRUE(format_dialog([&](Dialog& d) {
            retype(d, rich_fmt_left, c.left);
            retype(d, rich_fmt_right, c.right);
            retype(d, rich_fmt_first_line, c.first);
            click(d, c.button);
            click(d, 1);
        }));
        EXPECT_EQ(format(), c.expected) << c.left << " " << c.right << " " << c.first;
    }
}

TEST_F(RichDialogsTest, OkAppliesToEveryParagraphOfTheSelectionAndClearsTabStops) {
    RtfParagraphFormat tabbed = para(0, 0, 0, 1);
    tabbed.tabs = {720, 2160};
    select(0, 20);
    rich_set_paraformat(*editor, tabbed, rtf_para_all);
    // Makes sure the tab stops were really set, or their absence at the end would show nothing.
    ASSERT_EQ(rich_paraformat(*editor).tabs.size(), 2u);
    // The selection starts and ends in mid-paragraph, yet both paragraphs must change as a whole.
    select(2, 20);
    EXPECT_TRUE(format_dialog([&](Dialog& d) {
        retype(d, rich_fmt_left, "0.5");
        click(d, 1);
    }));
    for (int at : {0, 18}) {
        select(at, at);
        EXPECT_EQ(rich_paraformat(*editor), para(720, 0, 0, 1)) << at;
    }
}

TEST_F(RichDialogsTest, AnEmptyIndentOrOneBeyond32BitsChangesNothing) {
    set_format(para(1440, 0, 0, 1));
    select(3, 3);
    // An empty Right field is passed over without a message, although OK ends the dialog.
    EXPECT_TRUE(format_dialog([&](Dialog& d) {
        erase_all(d, rich_fmt_right);
        click(d, 1);
    }));
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_EQ(format(), para(1440, 0, 0, 1));
    select(3, 3);
    EXPECT_TRUE(format_dialog([&](Dialog& d) {
        // 2000000 inches would be 2880000000 twips, beyond 32 bits. The centring chosen next is
        // valid by itself but must be dropped as well: the format is applied whole or not at all.
        retype(d, rich_fmt_left, "2000000");
        click(d, rich_fmt_align_center);
        click(d, 1);
    }));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Run-time error 1031: value out of range"});
    EXPECT_EQ(format(), para(1440, 0, 0, 1));
}

// Calls the apply step directly, with no dialog up. Its second argument is the button that ended
// the dialog. Two conditions are tried one at a time: a focused window of another kind with button
// 1, then a rich window with button 2. Only when both hold does the one-inch indent arrive, as
// 1440 twips.
TEST_F(RichDialogsTest, TheFormatGoesToTheFocusedRichWindowOnly) {
    DialogValues v;
    v.fields = {field::checkbox(rich_fmt_bullet, false), field::editreal(rich_fmt_left, 1),
                field::editreal(rich_fmt_right, 0), field::editreal(rich_fmt_first_line, 0),
                field::radiobuttongroup(rich_fmt_align_left, rich_fmt_align_right, rich_fmt_align_left)};
    select(0, 0);
    prog().registry.focused_tw.clear();
    prog().registry.focused_tw.append(FocusedTwRec{window.get(), 1});  // a plain editor
    rich_apply_paragraph_format(prog(), 1, v);
    EXPECT_EQ(format(), para(0, 0, 0, 1));
    prog().registry.focused_tw.clear();
    prog().registry.focused_tw.append(FocusedTwRec{window.get(), tw_kind_rich_text});
    rich_apply_paragraph_format(prog(), 2, v);
    EXPECT_EQ(format(), para(0, 0, 0, 1));
    rich_apply_paragraph_format(prog(), 1, v);
    EXPECT_EQ(format(), para(1440, 0, 0, 1));
}

TEST_F(RichDialogsTest, AJustifiedParagraphOpensNoDialog) {
    set_format(para(0, 0, 0, rtf_align_justify));
    int opened = 0;
    QTimer closer;
    // Should a dialog open after all, its modal loop would hold the test up; the timer fires
    // within that loop, counts the dialog and destroys it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        while (Dialog* d = running_modal()) {
            ++opened;
            d->destroy();
        }
    });
    closer.start(0);
    EXPECT_FALSE(rich_format_dialog(prog(), *editor));
    // Gives the timer a turn after the call has returned, so that a dialog left open is counted
    // too.
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);
}

TEST_F(RichDialogsTest, FindTextOpensEmptyForwardFromCursorAtFirstAndCloseChangesNothing) {
    select(4, 4);
    EXPECT_FALSE(find_dialog([](Dialog& d) {
        EXPECT_EQ(d.text(rich_find_text_field), "");
        EXPECT_TRUE(d.is_checked(rich_origin_from_cursor));
        EXPECT_TRUE(d.is_checked(rich_direction_forward));
        EXPECT_FALSE(d.is_checked(rich_find_case_sensitive));
        EXPECT_FALSE(d.is_checked(rich_find_whole_words));
        type(d, rich_find_text_field, "para");
        click(d, 2);
    }));
    EXPECT_EQ(prog().textwin.find_text0, FindText0{});
    EXPECT_EQ(caret(), 4);
}

TEST_F(RichDialogsTest, FindTextOpensWithTheLastSearchNotTheSelection) {
    // The stored search holds the text, the direction, and the flags for case and whole words, but
    // no origin. The origin follows the selection at opening: "first" is selected here, so
    // Selected Text is checked, while the search text stays "second".
    prog().textwin.find_text0 = FindText0{"second", rich_direction_backward, 1, 0};
    select(0, 5);
    EXPECT_FALSE(find_dialog([](Dialog& d) {
        EXPECT_EQ(d.text(rich_find_text_field), "second");
        EXPECT_TRUE(d.is_checked(rich_origin_selected_text));
        EXPECT_TRUE(d.is_checked(rich_direction_backward));
        EXPECT_TRUE(d.is_checked(rich_find_case_sensitive));
        EXPECT_FALSE(d.is_checked(rich_find_whole_words));
        click(d, 2);
    }));
}

TEST_F(RichDialogsTest, FindSearchesFromTheSelectionAtOpeningAndStoresTheSearch) {
    select(5, 5);
    EXPECT_TRUE(find_dialog([](Dialog& d) {
        retype(d, rich_find_text_field, "paragraph");
        click(d, rich_find_whole_words);
        click(d, 1);
    }));
    // The search starts at the blank at 5 and leaves the caret at the start of the match, without
    // selecting it.
    EXPECT_EQ(caret(), 6);
    EXPECT_FALSE(has_selection());
    EXPECT_EQ(prog().textwin.find_text0, (FindText0{"paragraph", rich_direction_forward, 0, 1}));
    // Find Next goes on to the second paragraph's word.
    ASSERT_TRUE(rich_find_next(prog(), *editor));
    EXPECT_EQ(caret(), 23);
    // A search that fails is stored too.
    EXPECT_TRUE(find_dialog([](Dialog& d) {
        retype(d, rich_find_text_field, "third");
        click(d, rich_origin_entire_scope);
        click(d, 1);
    }));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Text not found: third"});
    // The whole-words flag is 1 though this callback never clicked it: the dialog opened with the
    // flags of the search before.
    EXPECT_EQ(prog().textwin.find_text0, (FindText0{"third", rich_direction_forward, 0, 1}));
    EXPECT_EQ(caret(), 23);
}

TEST_F(RichDialogsTest, FindWithoutATextIsRefusedAndTheDialogStaysOpen) {
    EXPECT_FALSE(find_dialog([&](Dialog& d) {
        click(d, 1);
        EXPECT_FALSE(d.ended());
        // Checked while the dialog is still up, since the refusal must come from the click on Find
        // and not from closing.
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{dialog_mandatory_message});
        click(d, 2);
    }));
    EXPECT_EQ(prog().textwin.find_text0, FindText0{});
}

}  // namespace
}  // namespace vp::test
