// The hypertext editor keeps the stored bytes, shows fields underlined with
// their hidden part invisible, and edits them by stored positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

#include "formats/codec.h"
#include "textwin/hyper_editor.h"
#include "textwin/keyword_colouring.h"

namespace vp {
namespace {

const std::string plan_field = std::string("see \x0bplan\x0e") + "Budget\x0f now";

TEST(HyperEditor, ShowsOnlyTheVisibleTextUnderlined) {
    HyperEditor ed(true);
    EXPECT_FALSE(ed.set_stored_text(plan_field));
    EXPECT_EQ(ed.toPlainText(), QStringLiteral("see plan now"));
    const QTextBlock b = ed.document()->firstBlock();
    bool underlined_plan = false, plain_rest = true;
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.text() == QStringLiteral("plan")) underlined_plan = f.charFormat().fontUnderline();
        else plain_rest = plain_rest && !f.charFormat().fontUnderline();
    }
    EXPECT_TRUE(underlined_plan);
    EXPECT_TRUE(plain_rest);
    EXPECT_EQ(ed.stored_text(), plan_field);
}

TEST(HyperEditor, KeepsEveryByteOfAWellFormedText) {
    std::string bytes = "first line\twith tab\n\xe9t\xe9 \x81\x8d\x8f\x90\x9d \xff\n\n" + plan_field + "\n";
    bytes += std::string(100000, 'x') + "\n\x0b\x0e" "empty\x0f end";
    HyperEditor ed(true);
    EXPECT_FALSE(ed.set_stored_text(bytes));
    EXPECT_EQ(ed.stored_text(), bytes);
    EXPECT_FALSE(ed.is_modified());
}

TEST(HyperEditor, BadBytesBecomeBlanksAndEverythingElseStays) {
    const std::string bytes = std::string("a\0b ", 4) + "\x0bopen" + "\n" + plan_field + "\x0f";
    HyperEditor ed(true);
    EXPECT_TRUE(ed.set_stored_text(bytes));
    EXPECT_EQ(ed.stored_text(), "a b  open\n" + plan_field + " ");
}

TEST(HyperEditor, PositionsAreStoredPositions) {
    HyperEditor ed(true);
    ed.set_stored_text(plan_field);
    ed.go_to(7);  // before the "l" of plan
    EXPECT_EQ(ed.textCursor().position(), 5);
    EXPECT_EQ(ed.caret(), 7);
    ed.go_to(13);  // inside the hidden text: after the field
    EXPECT_EQ(ed.caret(), 18);
    ed.select(6, 10);  // "plan"
    EXPECT_EQ(ed.textCursor().selectedText(), QStringLiteral("plan"));
    EXPECT_EQ(ed.selection(), (std::pair<int32_t, int32_t>(5, 18)));
    EXPECT_EQ(ed.range_text(1, 5), "see ");
    EXPECT_EQ(ed.line_col(), (std::pair<int32_t, int32_t>(1, 9)));
}

TEST(HyperEditor, AFieldMadeOfASelectedWordIsStoredWithItsMarkers) {
    HyperEditor ed(true);
    ed.set_stored_text("the plan works");
    ed.select(5, 9);
    ASSERT_TRUE(ed.make_field("Budget"));
    EXPECT_EQ(ed.stored_text(), "the \x0bplan\x0e" "Budget\x0f works");
    EXPECT_FALSE(ed.textCursor().hasSelection());
    // Not across lines, not over a field, not without a selection.
    ed.set_stored_text("ab\ncd " + plan_field);
    ed.select(2, 5);
    EXPECT_FALSE(ed.make_field("x"));
    ed.select(7, 13);
    EXPECT_FALSE(ed.make_field("x"));
    ed.go_to(1);
    EXPECT_FALSE(ed.make_field("x"));
    EXPECT_EQ(ed.stored_text(), "ab\ncd " + plan_field);
}

TEST(HyperEditor, RemovingAFieldKeepsItsVisibleText) {
    HyperEditor ed(true);
    ed.set_stored_text(plan_field + " \x0b\x0eonly hidden\x0f.");
    ed.go_to(5);  // before the field's first visible character
    ASSERT_TRUE(ed.remove_field());
    EXPECT_EQ(ed.stored_text(), "see plan now \x0b\x0eonly hidden\x0f.");
    ed.go_to(14);
    ASSERT_TRUE(ed.remove_field());
    EXPECT_EQ(ed.stored_text(), "see plan now .");
    ed.go_to(2);
    EXPECT_FALSE(ed.remove_field());
}

TEST(HyperEditor, TypingAfterAFieldDoesNotLengthenIt) {
    HyperEditor ed(true);
    ed.set_stored_text(plan_field);
    ed.go_to(18);  // just after "plan"
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QApplication::sendEvent(&ed, &press);
    EXPECT_EQ(ed.stored_text(), "see \x0bplan\x0e" "Budget\x0fs now");
    ed.go_to(8);  // inside: the field grows
    QApplication::sendEvent(&ed, &press);
    EXPECT_EQ(ed.stored_text(), "see \x0bplsan\x0e" "Budget\x0fs now");
}

TEST(HyperEditor, PastingStoredTextMakesItsFieldsAndRepairsTheRest) {
    HyperEditor ed(true);
    ed.set_stored_text("ab");
    ASSERT_TRUE(ed.paste_at(2, "\x0bx\x0eh\x0f\x0e"));
    EXPECT_EQ(ed.stored_text(), "a\x0bx\x0eh\x0f b");
}

TEST(HyperEditor, CaseChangesKeepFieldsAndLength) {
    HyperEditor ed(true);
    ed.set_stored_text(plan_field + " \xe9\xdf");
    ed.select(1, 26);
    ASSERT_TRUE(ed.upper_case());
    EXPECT_EQ(ed.stored_text(), "SEE \x0bPLAN\x0e" "Budget\x0f NOW \xc9\xdf");
}

TEST(HyperEditor, AReadOnlyEditorRefusesChanges) {
    HyperEditor ed(true);
    ed.set_stored_text(plan_field);
    ed.setReadOnly(true);
    ed.select(1, 4);
    EXPECT_FALSE(ed.make_field("x"));
    EXPECT_FALSE(ed.paste_at(1, "y"));
    EXPECT_FALSE(ed.delete_selection());
    EXPECT_FALSE(ed.upper_case());
    ed.go_to(5);
    EXPECT_FALSE(ed.remove_field());
    EXPECT_EQ(ed.stored_text(), plan_field);
}

TEST(HyperEditor, APlainEditorShowsMarkersAsBlanks) {
    HyperEditor ed(false);
    EXPECT_TRUE(ed.set_stored_text(plan_field));
    EXPECT_EQ(ed.stored_text(), "see  plan Budget  now");
}

TEST(HyperEditor, KeywordColouringLeavesTheTextAsItIs) {
    HyperEditor ed(false);
    tw_colour_keywords(ed.document());
    const std::string source = "if (x) return 1; // done\nwhile \"if\" end";
    ed.set_stored_text(source);
    ed.document()->firstBlock().layout();
    EXPECT_EQ(ed.stored_text(), source);
    bool keyword_bold = false;
    for (const QTextLayout::FormatRange& r : ed.document()->firstBlock().layout()->formats())
        if (r.start == 0 && r.length == 2) keyword_bold = r.format.fontWeight() == QFont::Bold;
    EXPECT_TRUE(keyword_bold);
}

}  // namespace
}  // namespace vp
