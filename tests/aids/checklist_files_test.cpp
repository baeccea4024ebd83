// The checklists' rules that need no file: line splitting, link lines,
// titles and labels.
#include <gtest/gtest.h>

#include "aids/checklist_files.h"

namespace vp {
namespace {

// A text and the lines it must split into.
struct SplitCase {
    std::string text;
    std::vector<std::string> items;
};

// A line feed ends a line rather than separating two, so "a\nb\n" gives two items and "\n" one
// empty item, while an empty text gives none. Carriage returns vanish wherever they stand:
// "x\r\ry" becomes "xy".
TEST(ChecklistLines, SplitAtLineFeedsDroppingCarriageReturns) {
    const SplitCase cases[] = {
        {"a\r\nb\r\n\r\nc", {"a", "b", "", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"", {}},
        {"single", {"single"}},
        {"\n", {""}},
        {"x\r\ry\n\nz\n", {"xy", "", "z"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(clist_split_lines(c.text), c.items) << c.text;
}

// Brackets inside the text stay, as in "a]b". A lone "[" is a link with an empty description, but
// an empty line is no link at all.
TEST(ChecklistLines, ALinkLineLosesItsFirstCharacterAndTrailingBrackets) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"[Goals]", "Goals"}, {"-Goals", "Goals"}, {"[Goals]]]", "Goals"}, {"[", ""}, {"", std::nullopt},
        {"[a]b]", "a]b"},
    };
    for (const auto& [line, want] : cases) EXPECT_EQ(clist_link_description(line), want) << line;
}

TEST(ChecklistTitles, TheCountFollowsTheCharacterAfterTheFirstPoint) {
    EXPECT_EQ(clist_title(12, "goal.l"), "12 Checklists - goal.l");
    EXPECT_EQ(clist_count_title("12 Checklists - goal.l", 3, 20), "12 Checklists - goal.l Selected 3 of 20 items");
    // A new count replaces the earlier one.
    EXPECT_EQ(clist_count_title("12 Checklists - goal.l Selected 3 of 20 items", 0, 20),
              "12 Checklists - goal.l Selected 0 of 20 items");
    // The title is cut one character after its first point, so "plan.txt" is left as "plan.t".
    EXPECT_EQ(clist_count_title("2 Checklists - plan.txt", 1, 2), "2 Checklists - plan.t Selected 1 of 2 items");
    // No title results without a point, or with nothing after it.
    EXPECT_EQ(clist_count_title("Checklist - none selected", 0, 0), std::nullopt);
    EXPECT_EQ(clist_count_title("1 Checklists - plan.", 0, 0), std::nullopt);
}

TEST(ChecklistTitles, TopicCaptions) {
    EXPECT_EQ(clist_topic_label("", 7), "Topic 7");
    EXPECT_EQ(clist_topic_label("Writing", 2), "Writing");
    EXPECT_EQ(clist_mark_label(true, "Writing"), "*Writing");
    EXPECT_EQ(clist_mark_label(false, "Writing"), "Writing");
    EXPECT_EQ(clist_mark_label(true, ""), "*");
}

// A filter of 0 lets everything pass; otherwise all its bits must be set, so 0b001 fails against
// 0b101.
TEST(ChecklistRules, FilterAndStoredRows) {
    EXPECT_TRUE(clist_passes_filter(0, 0));
    EXPECT_TRUE(clist_passes_filter(0b101, 0b111));
    EXPECT_FALSE(clist_passes_filter(0b101, 0b001));
    // Rows count from 0, so a list of 7 keeps row 6 and drops 9 and -1.
    EXPECT_EQ(clist_rows_within({5, 9}, 7), (std::vector<int32_t>{5}));
    EXPECT_EQ(clist_rows_within({-1, 0, 6}, 7), (std::vector<int32_t>{0, 6}));
}

// The leftmost digit has the lowest place and each digit is multiplied by its place: "12" gives
// 1*1 + 2*2 = 5. The text after the digits adds nothing.
TEST(QuestionCodes, CategoryDigitsGiveBits) {
    EXPECT_EQ(question_category_bits("100000"), 1u);
    EXPECT_EQ(question_category_bits("010001(P)"), 2u + 32u);
    EXPECT_EQ(question_category_bits("111111"), 63u);
    EXPECT_EQ(question_category_bits("12"), 1u + 4u);
}

}  // namespace
}  // namespace vp
