// The field encoding, its repair, and the one mapping between stored and
// screen positions.
#include <gtest/gtest.h>

#include <random>

#include "textwin/hypertext.h"
#include "textwin/insert_dialog.h"
#include "util/lists.h"
#include "util/strings.h"

namespace vp {
namespace {

// "\x0b" opens a field, "\x0e" separates its hidden text, "\x0f" closes it.
const std::string ht_plan_field = std::string("see \x0bplan\x0e") + "Budget\x0f now";

TEST(HyperText, AWellFormedTextKeepsEveryByte) {
    const std::string text = "a\tb\n" + ht_plan_field + "\n\x0b" "x\x0e\x0f" "end \xe9\x81\xff";
    EXPECT_TRUE(hyper_is_valid(text));
    const HyperText t = hyper_parse(text);
    EXPECT_FALSE(t.repaired);
    EXPECT_EQ(hyper_stored(t.runs), text);
}

TEST(HyperText, FieldsBecomeRunsWithTheirHiddenTexts) {
    const HyperText t = hyper_parse(ht_plan_field);
    ASSERT_EQ(t.runs.size(), 3u);
    EXPECT_EQ(t.runs[0], (HyperRun{"see ", false, ""}));
    EXPECT_EQ(t.runs[1], (HyperRun{"plan", true, "Budget"}));
    EXPECT_EQ(t.runs[2], (HyperRun{" now", false, ""}));
}

struct Repair {
    const char* what;
    std::string in;
    std::string out;
};

class HyperRepair : public ::testing::TestWithParam<Repair> {};

TEST_P(HyperRepair, BrokenMarkersAndControlCharactersBecomeBlanksAndNothingElseChanges) {
    const Repair& r = GetParam();
    const HyperText t = hyper_parse(r.in);
    EXPECT_TRUE(t.repaired) << r.what;
    EXPECT_EQ(hyper_stored(t.runs), r.out) << r.what;
    EXPECT_TRUE(hyper_is_valid(hyper_stored(t.runs))) << r.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HyperRepair,
    ::testing::Values(
        Repair{"a NUL byte", std::string("a\0b", 3), "a b"},
        Repair{"a bell and a carriage return", "a\x07" "b\rc", "a b c"},
        Repair{"a field left open", "ab\x0b" "cd", "ab cd"},
        Repair{"a field without its end", "ab\x0b" "cd\x0ehid", "ab cd hid"},
        Repair{"a field across lines", "\x0b" "a\nb\x0eh\x0f", " a\nb h "},
        Repair{"a field inside a field", "\x0b" "a\x0b" "b\x0eh\x0f", " a\x0b" "b\x0eh\x0f"},
        Repair{"a stray separator and end", "x\x0ey\x0fz", "x y z"},
        Repair{"a control character in a field's visible text", "\x0b" "a\x01" "b\x0eh\x0f", "\x0b" "a b\x0eh\x0f"}));

struct FieldMapping {
    int32_t shown;
    int32_t stored;
};

// "see plan now": s e e _ p l a n _ n o w at screen 1..12; stored:
// 1..4 "see ", 5 opening marker, 6..9 "plan", 10 separator, 11..16
// "Budget", 17 closing marker, 18..21 " now".
// The stored form of a parse with neighbouring plain runs joined, as
// pieces parsed one after another give them.
std::vector<HyperRun> joined(const std::vector<HyperRun>& runs) {
    std::vector<HyperRun> out;
    for (const HyperRun& r : runs) {
        if (!r.field && !out.empty() && !out.back().field) out.back().visible += r.visible;
        else out.push_back(r);
    }
    return out;
}

// Random texts of letters, line feeds, markers and characters of two to
// four UTF-8 bytes, cut where hyper_cut cuts at random wishes: the pieces
// read as the whole reads, and no cut falls inside a character.
TEST(HyperText, APieceCutWhereHyperCutCutsReadsAsTheWholeReads) {
    const std::vector<std::string> tokens = {"a", "bc", " ", "\n", "\x0b", "\x0e", "\x0f", "\xc3\xa9",
                                             "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\x01"};
    std::mt19937 random(20240917);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i) text += tokens[random() % tokens.size()];
        const HyperText whole = hyper_parse(text);
        std::vector<HyperRun> pieces;
        bool repaired = false;
        for (size_t at = 0; at < text.size();) {
            const size_t end = hyper_cut(text, at, at + random() % 8, true);
            ASSERT_GT(end, at);
            ASSERT_TRUE(end == text.size() || (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) << text;
            const HyperText piece = hyper_parse(std::string_view(text).substr(at, end - at));
            pieces.insert(pieces.end(), piece.runs.begin(), piece.runs.end());
            repaired = repaired || piece.repaired;
            at = end;
        }
        EXPECT_EQ(joined(pieces), joined(whole.runs)) << text;
        EXPECT_EQ(repaired, whole.repaired) << text;
    }
}

TEST(HyperPositions, ScreenToStoredFollowsTheCaretRule) {
    const HyperPositions pos(hyper_parse(ht_plan_field).runs);
    EXPECT_EQ(pos.shown_length(), 12);
    EXPECT_EQ(pos.stored_length(), 21);
    const FieldMapping table[] = {
        {1, 1}, {4, 4},
        {5, 5},    // before the field's first visible character: its marker
        {6, 7}, {8, 9},
        {9, 18},   // after the field's last visible character
        {12, 21}, {13, 22}, {40, 22}, {0, 1},
    };
    for (const FieldMapping& m : table) EXPECT_EQ(pos.stored_of_shown(m.shown), m.stored) << "screen " << m.shown;
}

TEST(HyperPositions, StoredToScreenPutsHiddenBytesAfterTheField) {
    const HyperPositions pos(hyper_parse(ht_plan_field).runs);
    const FieldMapping table[] = {
        {1, 1}, {4, 4},
        {5, 5},   // the opening marker
        {5, 6}, {8, 9},
        {9, 10}, {9, 13}, {9, 17},  // separator, hidden text, closing marker
        {9, 18}, {12, 21}, {13, 22}, {13, 99},
    };
    for (const FieldMapping& m : table) EXPECT_EQ(pos.shown_of_stored(m.stored), m.shown) << "stored " << m.stored;
}

TEST(HyperPositions, AFieldWithoutVisibleTextKeepsOnePlaceOnTheScreen) {
    const HyperPositions pos(hyper_parse("a\x0b\x0ehid\x0f" "b").runs);
    EXPECT_EQ(pos.shown_length(), 3);
    EXPECT_EQ(pos.stored_of_shown(2), 2);
    EXPECT_EQ(pos.stored_of_shown(3), 8);
    EXPECT_EQ(pos.shown_of_stored(4), 3);
}

TEST(HyperFields, TheFieldAtTheCaretNeedsTheCaretBetweenTwoVisibleCharacters) {
    // Stored positions of ht_plan_field as above.
    const FieldMapping table[] = {
        {0, 4},  // before the field
        {0, 5},  // at its opening marker: before its first visible character
        {9, 7}, {9, 8}, {9, 9},
        {0, 18},  // after the field
    };
    for (const FieldMapping& m : table) EXPECT_EQ(tw_field_last_pos(ht_plan_field, m.stored), m.shown) << m.stored;
    EXPECT_EQ(tw_field_hidden(ht_plan_field, 7), "Budget");
    EXPECT_EQ(tw_field_hidden(ht_plan_field, 5), "");
    const FieldVisible v = tw_field_visible(ht_plan_field, 8);
    EXPECT_EQ(v.visible, "plan");
    EXPECT_EQ(v.start, 5);
    // A field of one visible character is never the field at the caret.
    EXPECT_EQ(tw_field_last_pos("\x0bx\x0eh\x0f", 1), 0);
    EXPECT_EQ(tw_field_last_pos("\x0bx\x0eh\x0f", 6), 0);
}

TEST(HyperFields, StrippingKeepsTheVisibleTexts) {
    EXPECT_EQ(tw_strip_hyperfields("plain text"), "plain text");
    EXPECT_EQ(tw_strip_hyperfields(ht_plan_field + " \x0bmore\x0e\x0f"), "see plan now more");
}

TEST(TextCommands, DatesExpandWithoutLeadingZeros) {
    const LocalTime t{2026, 7, 4, 9, 8, 5};
    EXPECT_EQ(tw_expand_date("DATE", t), "2026-7-4");
    EXPECT_EQ(tw_expand_date("DATE/TIME", t), "2026-7-4  9:8:5");
    EXPECT_EQ(tw_expand_date("date", t), "date");
    EXPECT_EQ(tw_expand_date("DATES", t), "DATES");
}

TEST(TextCommands, SortedLinesOfASelectionEndingInALineFeed) {
    const std::vector<std::string> pieces = util_split("pear\nApple\nbanana\n", '\n');
    EXPECT_EQ(tw_join_lines(util_sort_strings(pieces)), "\nApple\nbanana\npear\n");
}

TEST(InsertText, ItemsInsertTheTextBeforeTheirFirstBlank) {
    const LocalTime t{2026, 12, 15, 1, 2, 3};
    EXPECT_EQ(tw_insert_item_text("+ plus", t), "+");
    EXPECT_EQ(tw_insert_item_text("DATE the date", t), "2026-12-15");
    EXPECT_EQ(tw_insert_item_text("nothing", t), std::nullopt);
    const std::vector<InsertItem> ansi = tw_ansi_items();
    ASSERT_EQ(ansi.size(), 224u);
    EXPECT_EQ(ansi[65 - 32].text, "A  (65)");
    // The blank's own item inserts nothing.
    EXPECT_EQ(tw_insert_item_text(ansi[0].text, t), "");
}

}  // namespace
}  // namespace vp
