// The hypertext editor keeps the stored bytes, shows fields underlined with
// their hidden part invisible, and edits them by stored positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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

// Only characters whose other case the 8-bit set holds change (not the
// sharp s, the micro sign or a Polish l); fields keep their hidden text;
// a partial selection changes only what it holds; the change is one undo
// step and the selection stays.
struct CaseCase {
    bool utf8;
    std::string stored;
    int32_t start, end;  // the selection; 0 for the whole text
    bool upper;
    std::string changed;
};

TEST(HyperEditor, CaseChangesOnlyWhatTheCharacterSetHoldsAsOneUndoStep) {
    const std::vector<CaseCase> cases = {
        {false, plan_field + " \xb5\xdf\xff\xe9\nnext line", 0, 0, true,
         "SEE \x0bPLAN\x0e" "Budget\x0f NOW \xb5\xdf\x9f\xc9\nNEXT LINE"},
        {false, "ABC \x0bPLAN\x0eHid\x0f \x9f\xc9 X\n\x0b\x0e" "E\x0f", 0, 0, false,
         "abc \x0bplan\x0eHid\x0f \xff\xe9 x\n\x0b\x0e" "E\x0f"},
        {false, "Hello World", 3, 9, true, "HeLLO WOrld"},
        {false, plan_field, 3, 9, true, "seE \x0bPLAn\x0e" "Budget\x0f now"},
        {true, "stra\xc3\x9f" "e \xc2\xb5 \xc3\xbf \xc5\x82 \xc3\xa9", 0, 0, true,
         "STRA\xc3\x9f" "E \xc2\xb5 \xc5\xb8 \xc5\x82 \xc3\x89"},
    };
    for (const CaseCase& c : cases) {
        SCOPED_TRACE(c.stored);
        HyperEditor ed(true);
        ed.set_utf8(c.utf8);
        ed.set_stored_text(c.stored);
        if (c.start) ed.select(c.start, c.end);
        else ed.select(1, int32_t(c.stored.size()) + 1);
        const std::pair<int32_t, int32_t> selected = ed.selection();
        ASSERT_TRUE(c.upper ? ed.upper_case() : ed.lower_case());
        EXPECT_EQ(ed.stored_text(), c.changed);
        EXPECT_EQ(ed.selection(), selected);
        ed.undo();
        EXPECT_EQ(ed.stored_text(), c.stored);
        EXPECT_FALSE(ed.document()->isUndoAvailable());
    }
}

TEST(HyperEditor, ACaseChangeThatChangesNothingIsNoUndoStep) {
    HyperEditor ed(true);
    ed.set_stored_text("12 \xdf\xb5 ?");
    ed.select(1, 8);
    ASSERT_TRUE(ed.upper_case());
    EXPECT_EQ(ed.stored_text(), "12 \xdf\xb5 ?");
    EXPECT_FALSE(ed.document()->isUndoAvailable());
}

// Selecting the whole text selects what the stored positions of its first
// and past its last byte select, fields at either end included.
TEST(HyperEditor, SelectingTheWholeTextSelectsFromTheFirstToPastTheLastByte) {
    const std::vector<std::pair<bool, std::string>> texts = {
        {false, ""},
        {false, plan_field},
        {false, "\x0b\x0e" "mark\x0f" "a\nb\n" + plan_field + "\n\x0bx\x0eh\x0f"},
        {true, "\xc3\xa9t\xc3\xa9\n\xf0\x9f\x98\x80 \x0b\xc3\xa9\x0eh\x0f"},
    };
    for (const auto& [utf8, stored] : texts) {
        SCOPED_TRACE(stored);
        HyperEditor ed(true);
        ed.set_utf8(utf8);
        ed.set_stored_text(stored);
        ed.select(1, int32_t(ed.stored_view().size()) + 1);
        const QTextCursor by_positions = ed.textCursor();
        ed.go_to(1);
        ed.select_whole_text();
        EXPECT_EQ(ed.textCursor().anchor(), by_positions.anchor());
        EXPECT_EQ(ed.textCursor().position(), by_positions.position());
    }
}

// Whether the caret stands inside a field, read from the shown text, is
// what the stored text around the caret tells, at every position.
TEST(HyperEditor, TheCaretIsInsideAFieldWhereTheStoredTextSaysSo) {
    const std::string stored = "\x0b" "ab\x0eh\x0f\x0b" "cd\x0ei\x0f x \x0b\x0e" "e\x0f\x0b" "f\x0eg\x0f\n" + plan_field +
                               "\n\x0blast\x0eh\x0f";
    HyperEditor ed(true);
    ed.set_stored_text(stored);
    int inside = 0;
    for (int d = 0; d <= ed.shown_end(); ++d) {
        QTextCursor c = ed.textCursor();
        c.setPosition(d);
        ed.setTextCursor(c);
        SCOPED_TRACE(d);
        const bool by_stored = tw_field_last_pos(ed.stored_view(), ed.caret()) != 0;
        EXPECT_EQ(ed.caret_inside_field(), by_stored);
        inside += by_stored;
    }
    EXPECT_EQ(inside, 1 + 1 + 3 + 3);  // ab, cd, plan, last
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

// Lines of a long text share blocks (Qt's document would keep a block, and
// once the width changes a layout, for every line); wherever the text is
// read, each joined line break is a line feed again.
TEST(HyperEditor, LinesShareBlocksAndReadBackAsLines) {
    std::string text;
    for (int line = 1; line <= 3000; ++line) text += "line " + std::to_string(line) + " of the text\n";
    text += "last";
    HyperEditor ed(true);
    ed.set_stored_text(text);
    EXPECT_EQ(ed.stored_text(), text);
    EXPECT_EQ(ed.toPlainText(), to_qstring(text));
    EXPECT_LT(ed.document()->blockCount(), 3001 / 10);
    // Line 2000 begins at the byte after the 1999th line feed.
    size_t start = 0;
    for (int line = 1; line < 2000; ++line) start = text.find('\n', start) + 1;
    ed.go_to(int32_t(start) + 1 + 3);
    EXPECT_EQ(ed.line_col(), (std::pair<int32_t, int32_t>(2000, 4)));
    ed.caret_to_end();
    EXPECT_EQ(ed.caret(), int32_t(text.size() - 4) + 1);
    // A field stays within its line.
    ed.select(int32_t(start) - 3, int32_t(start) + 4);
    EXPECT_FALSE(ed.make_field("across"));
    ed.select(int32_t(start) + 1, int32_t(start) + 5);
    EXPECT_TRUE(ed.make_field("Line"));
    EXPECT_EQ(ed.range_text(int32_t(start) + 1, int32_t(start) + 1 + 16), "\x0bline\x0eLine\x0f 2000");
}

// A third click selects the line under it with its line break, as in a
// text of a block per line.
TEST(HyperEditor, AThirdClickSelectsOneLineOfAJoinedBlock) {
    HyperEditor ed(true);
    ed.resize(400, 300);
    ed.show();
    ed.set_stored_text("first line\nsecond line\nthird line\n");
    ASSERT_EQ(ed.document()->blockCount(), 1);
    QTextCursor second = ed.textCursor();
    second.setPosition(14);
    const QPoint at = ed.cursorRect(second).center();
    const auto click = [&](QEvent::Type type) {
        QMouseEvent e(type, QPointF(at), ed.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(ed.viewport(), &e);
    };
    click(QEvent::MouseButtonPress);
    click(QEvent::MouseButtonRelease);
    click(QEvent::MouseButtonDblClick);
    click(QEvent::MouseButtonRelease);
    click(QEvent::MouseButtonPress);
    click(QEvent::MouseButtonRelease);
    EXPECT_EQ(ed.selection(), (std::pair<int32_t, int32_t>(12, 24)));
}

// Keyword colouring reads each line of a joined block as its own: a
// comment ends with its line.
TEST(HyperEditor, AKeywordColouringCommentEndsWithItsLine) {
    HyperEditor ed(false);
    tw_colour_keywords(ed.document());
    ed.set_stored_text("x = 1 // note\nif y");
    ASSERT_EQ(ed.document()->blockCount(), 1);
    bool keyword_bold = false;
    for (const QTextLayout::FormatRange& r : ed.document()->firstBlock().layout()->formats()) {
        if (r.format.foreground().color() == QColor(Qt::darkGreen)) EXPECT_EQ(r.start + r.length, 13);
        if (r.start == 14 && r.length == 2) keyword_bold = r.format.fontWeight() == QFont::Bold;
    }
    EXPECT_TRUE(keyword_bold);
}

// A UTF-8 text's own line separators are kept as they are, byte for byte,
// beside its line feeds; where lines are joined, a line separator typed or
// pasted is refused, so that no line feed is read where none was.
TEST(HyperEditor, AUtf8TextKeepsItsOwnLineSeparators) {
    const std::string own = "one\xe2\x80\xa8two\nthree\nfour";
    HyperEditor kept(true);
    kept.set_utf8(true);
    kept.set_stored_text(own);
    EXPECT_EQ(kept.stored_text(), own);
    HyperEditor joined(true);
    joined.set_utf8(true);
    joined.set_stored_text("one\ntwo\nthree");
    ASSERT_EQ(joined.document()->blockCount(), 1);
    EXPECT_FALSE(joined.paste_at(1, "\xe2\x80\xa8"));
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(QChar::LineSeparator)));
    QCoreApplication::sendEvent(&joined, &typed);
    EXPECT_EQ(joined.stored_text(), "one\ntwo\nthree");
}

}  // namespace
}  // namespace vp
