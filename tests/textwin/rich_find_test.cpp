// Searching a rich text window: the range of each origin and direction, the
// caret after a hit, the report of a miss, Find Next and the stored search.
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "rich_fixture.h"
#include "textwin/rich_dialogs.h"
#include "textwin/rich_find.h"

namespace vp::test {
namespace {

// Runs searches over the fixture's QTextEdit and checks the caret, the selection, the message
// boxes and the search kept in the program. The find() helper takes its start and end from the
// editor's current selection, so a test sets the text and the selection before calling it. The
// dialog path instead gets its values from dialog_values() and writes text, direction and flags to
// prog().textwin.find_text0. Find Next reads that same record, so its tests fill it by hand first.
// Misses come back as message texts through boxes_shown().
class RichFindTest : public RichWindowTest {
protected:
    // The selection's start and end are in text order whichever end the caret is on; without a
    // selection both equal the caret.
    bool find(const std::string& text, int32_t origin, int32_t direction, bool case_sensitive = false,
              bool whole_words = false) {
        const QTextCursor c = editor->textCursor();
        return rich_find_text(*editor, c.selectionStart(), c.selectionEnd(), text, origin, direction, case_sensitive,
                              whole_words);
    }
    // The values a Find Text dialog closed with "&Find" gives.
    static DialogValues dialog_values(const std::string& text, int32_t origin, int32_t direction, bool case_sensitive,
                                      bool whole_words) {
        DialogValues v;
        v.fields = {field::editstr(rich_find_text_field, text),
                    field::checkbox(rich_find_case_sensitive, case_sensitive),
                    field::checkbox(rich_find_whole_words, whole_words),
                    field::radiobuttongroup(rich_origin_entire_scope, rich_origin_selected_text, origin),
                    field::radiobuttongroup(rich_direction_forward, rich_direction_backward, direction)};
        return v;
    }
    // The texts pile up over a test in the order shown, so two misses in one test give two
    // entries.
    std::vector<std::string> boxes_shown() { return boxes().texts(); }
};

// The selection is 4 to 9 throughout. An end of -1 leaves the range open to the end of the text.
TEST(RichFindRange, EachOriginAndDirectionSearchesItsRange) {
    struct Case {
        int32_t origin, direction;
        std::optional<RichFindRange> range;
    };
    // From the cursor forward starts at the selection's start, 4, not at its end; backward runs
    // from 0 to the selection's end, 9. An origin or direction of 0 is not one of the choices and
    // gives no range at all.
    const Case cases[] = {
        {rich_origin_entire_scope, rich_direction_forward, RichFindRange{0, -1}},
        {rich_origin_entire_scope, rich_direction_backward, RichFindRange{0, -1}},
        {rich_origin_from_cursor, rich_direction_forward, RichFindRange{4, -1}},
        {rich_origin_from_cursor, rich_direction_backward, RichFindRange{0, 9}},
        {rich_origin_selected_text, rich_direction_forward, RichFindRange{4, 9}},
        {rich_origin_selected_text, rich_direction_backward, RichFindRange{4, 9}},
        {0, rich_direction_forward, std::nullopt},
        {rich_origin_entire_scope, 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(rich_find_range(c.origin, c.direction, 4, 9), c.range) << c.origin;
}

TEST_F(RichFindTest, EntireScopeFindsTheFirstOccurrenceEvenBehindTheCaret) {
    // "dog" stands at 4 and at 12. The caret is on the second, so a search that began at the caret
    // would report 12 instead of 4.
    set_text("cat dog cat dog", 12);
    EXPECT_TRUE(find("dog", rich_origin_entire_scope, rich_direction_forward));
    EXPECT_EQ(caret(), 4);
    EXPECT_FALSE(has_selection());
}

// Backward limits the range but does not look for the nearest match. With "dog" at 0, 8 and 16 and
// the range 0 to 15, both 0 and 8 qualify and the result is 0.
TEST_F(RichFindTest, FromCursorBackwardGoesToTheFirstMatchUpToTheSelectionsEnd) {
    set_text("dog cat dog cat dog");
    select(6, 15);
    EXPECT_TRUE(find("dog", rich_origin_from_cursor, rich_direction_backward));
    EXPECT_EQ(caret(), 0);
    // A match that reaches past the selection's end is outside the range.
    set_text("cat dog", 0);
    // "dog" takes up 4 to 7, so a range ending at 5 holds just its first letter.
    select(0, 5);
    EXPECT_FALSE(find("dog", rich_origin_from_cursor, rich_direction_backward));
    EXPECT_EQ(boxes_shown(), std::vector<std::string>{"Text not found: dog"});
}

TEST_F(RichFindTest, AHitLeavesTheCaretAtItsStartSoTheSameSearchFindsItAgain) {
    set_text("one two three two", 1);
    ASSERT_TRUE(find("two", rich_origin_from_cursor, rich_direction_forward));
    EXPECT_EQ(caret(), 4);
    EXPECT_FALSE(has_selection());
    // The range includes the caret's own position, 4, so the match that begins there counts again
    // and the one at 14 is not reached.
    ASSERT_TRUE(find("two", rich_origin_from_cursor, rich_direction_forward));
    EXPECT_EQ(caret(), 4);
}

TEST_F(RichFindTest, NoSearchWrapsAroundToTheStart) {
    // The one "two" is at 0, before the selection 4 to 7, so either search could reach it only by
    // wrapping.
    set_text("two one one", 4);
    select(4, 7);
    EXPECT_FALSE(find("two", rich_origin_from_cursor, rich_direction_forward));
    EXPECT_FALSE(find("two", rich_origin_selected_text, rich_direction_forward));
    EXPECT_EQ(boxes_shown(), (std::vector<std::string>{"Text not found: two", "Text not found: two"}));
    // The selection stays.
    EXPECT_EQ(editor->textCursor().selectionStart(), 4);
    EXPECT_EQ(editor->textCursor().selectionEnd(), 7);
}

TEST_F(RichFindTest, SelectedTextSearchesTheSelectionOnly) {
    set_text("red green red blue red");
    // The words "red" begin at 0, 10 and 19; only the one at 10 lies whole between 5 and 18.
    select(5, 18);
    ASSERT_TRUE(find("red", rich_origin_selected_text, rich_direction_backward));
    EXPECT_EQ(caret(), 10);
}

// In the text, "word" occurs inside "Wordy" at 0 and inside "sword" at 13, as "WORD" at 19 and as
// "word" at 24. Each option drops some of these, and the first one left is the hit.
TEST_F(RichFindTest, MatchCaseAndWholeWordsNarrowTheSearch) {
    struct Case {
        std::string text;
        bool case_sensitive, whole_words;
        std::optional<int> at;
    };
    const Case cases[] = {
        {"word", false, false, 0},  // "Wordy"
        {"word", true, false, 13},  // "sword"
        {"word", false, true, 19},  // "WORD"
        {"word", true, true, 24},   // "word"
        {"Words", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        set_text("Wordy text, sword, WORD word");
        EXPECT_EQ(find(c.text, rich_origin_entire_scope, rich_direction_forward, c.case_sensitive, c.whole_words),
                  c.at.has_value())
            << c.text << c.case_sensitive << c.whole_words;
        // The case without a position checks only the returned false.
        if (c.at) {
            EXPECT_EQ(caret(), *c.at);
        }
    }
}

TEST_F(RichFindTest, TheDialogsSearchIsStoredWhetherFoundOrNot) {
    // A fresh program holds an empty text, the forward direction and both flags off.
    EXPECT_EQ(prog().textwin.find_text0, (FindText0{"", rich_direction_forward, 0, 0}));
    set_text("alpha beta", 0);
    EXPECT_FALSE(rich_find_from_dialog(
        prog(), dialog_values("gamma", rich_origin_entire_scope, rich_direction_backward, true, true), *editor, 0, 0));
    // "gamma" is not in the text, yet the record has changed. The flags are kept as 1 and 0, and
    // the origin is not part of it.
    EXPECT_EQ(prog().textwin.find_text0, (FindText0{"gamma", rich_direction_backward, 1, 1}));
    EXPECT_TRUE(rich_find_from_dialog(
        prog(), dialog_values("beta", rich_origin_from_cursor, rich_direction_forward, false, false), *editor, 0, 0));
    EXPECT_EQ(caret(), 6);
    EXPECT_EQ(prog().textwin.find_text0, (FindText0{"beta", rich_direction_forward, 0, 0}));
}

TEST_F(RichFindTest, FindNextStartsOneCharacterPastTheCaretAndNeverWraps) {
    set_text("xx ab ab ab", 0);
    prog().textwin.find_text0 = FindText0{"ab", rich_direction_forward, 0, 0};
    // The caret stands on the match at 3. The search starts at 4 and so finds 6, then from 7 finds
    // 9.
    select(3, 3);
    ASSERT_TRUE(rich_find_next(prog(), *editor));
    EXPECT_EQ(caret(), 6);
    ASSERT_TRUE(rich_find_next(prog(), *editor));
    EXPECT_EQ(caret(), 9);
    // From 10 only the last "b" is left, so this misses; the caret and the stored search stay as
    // they were.
    EXPECT_FALSE(rich_find_next(prog(), *editor));
    EXPECT_EQ(caret(), 9);
    EXPECT_EQ(boxes_shown(), std::vector<std::string>{"Text not found: ab"});
    EXPECT_EQ(prog().textwin.find_text0, (FindText0{"ab", rich_direction_forward, 0, 0}));
}

TEST_F(RichFindTest, FindNextBackwardFromTheStartSearchesTheWholeText) {
    set_text("ab xx ab", 0);
    // With the caret at 0 there is nothing before it to search, and the range becomes the whole
    // text. Of the matches at 0 and 6 the first is taken.
    prog().textwin.find_text0 = FindText0{"ab", rich_direction_backward, 0, 0};
    ASSERT_TRUE(rich_find_next(prog(), *editor));
    EXPECT_EQ(caret(), 0);
    // From the caret at 6 it searches up to position 5: the first match.
    select(6, 6);
    ASSERT_TRUE(rich_find_next(prog(), *editor));
    EXPECT_EQ(caret(), 0);
}

}  // namespace
}  // namespace vp::test
