/*
 * Tests the text helpers, from cutting, stripping, replacing, splitting and joining up to the
 * search queries and the object lines built on fixed columns. The helpers are called directly on
 * literal texts, without a fixture or any shared state. Two pairs belong together: a query is
 * parsed into an operator code and two search texts, which is the form the matcher takes, and an
 * object line is written with its id behind a label of fixed width, where the reader looks for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/strings.h"
#include "formats/codec.h"

namespace vp {
namespace {

using Strings = std::vector<std::string>;

TEST(Strings, ConcatAndSplitAt) {
    EXPECT_EQ(util_concat3("a", "", "c"), "ac");
    EXPECT_EQ(util_split_at(3, "abcdef"), (UtilSplitAt{"abc", "def"}));
    EXPECT_EQ(util_split_at(0, "ab"), (UtilSplitAt{"", "ab"}));
    EXPECT_EQ(util_split_at(2, "ab"), (UtilSplitAt{"ab", ""}));
    // A count past the end and a negative count both leave the whole text on the left, so neither
    // is an error and nothing is lost.
    EXPECT_EQ(util_split_at(9, "ab"), (UtilSplitAt{"ab", ""}));
    EXPECT_EQ(util_split_at(-1, "ab"), (UtilSplitAt{"ab", ""}));
}

TEST(Strings, AsciiLowerChangesOnlyTheLettersAToZ) {
    EXPECT_EQ(ascii_lower("Plan.VRN"), "plan.vrn");
    // "@" and "[" are the neighbours of "A" and "Z" in ASCII, so a range that is off by one at
    // either end fails here.
    EXPECT_EQ(ascii_lower("HTTP://X/Y_Z@[1]"), "http://x/y_z@[1]");
    // Bytes beyond ASCII (a capital E with an acute accent) stay as they are.
    EXPECT_EQ(ascii_lower("\xC9T\xC9"), "\xC9t\xC9");
    EXPECT_EQ(ascii_lower(""), "");
}

TEST(Strings, StripRepeatedPrefixAndSuffix) {
    EXPECT_EQ(util_strip_prefix("   x", " "), "x");
    EXPECT_EQ(util_strip_prefix("x  ", " "), "x  ");
    // The prefix is taken off as often as it repeats: "ababc" loses "ab" twice and leaves "c".
    EXPECT_EQ(util_strip_prefix("ababc", "ab"), "c");
    EXPECT_EQ(util_strip_suffix("a]]", "]"), "a");
    EXPECT_EQ(util_strip_suffix("]a", "]"), "]a");
    EXPECT_EQ(util_strip_suffix("]]", "]"), "");
    // An empty prefix matches everywhere without shortening the text, so it must strip nothing
    // instead of repeating for ever.
    EXPECT_EQ(util_strip_prefix("abc", ""), "abc");
}

TEST(Strings, ReplaceCharInPlace) {
    std::string s = "a-b-c";
    util_replace_char(s, '-', '+');
    EXPECT_EQ(s, "a+b+c");
    std::string none = "abc";
    util_replace_char(none, 'x', 'y');
    EXPECT_EQ(none, "abc");
    std::string empty;
    util_replace_char(empty, 'x', 'y');
    EXPECT_EQ(empty, "");
}

TEST(Strings, ReplaceAll) {
    // old_len is the number of characters removed at each occurrence and may be smaller than
    // old_text; acc is text that goes in front of the result.
    struct Case { const char* s; const char* old_text; int32_t old_len; const char* new_text; const char* acc; const char* out; };
    const Case cases[] = {
        {"a, b, c", ", ", 2, ";", "", "a;b;c"},
        {"a, b", ", ", 2, ";", "x", "xa;b"},
        {"abc", "z", 1, "y", "x", "xabc"},
        // Fewer characters removed than the occurrence holds: the rest stays.
        {"- a- b", "- ", 1, ",\n    -", "", ",\n    - a,\n    - b"},
        {"a\nb\n", "\n", 1, "\\par ", "", "a\\par b\\par "},
        {"x[]y[]", "[]", 2, "", "", "xy"},
        // Replaced text is not searched again.
        {"aa", "a", 1, "aa", "", "aaaa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(util_replace_all(c.s, c.old_text, c.old_len, c.new_text, c.acc), c.out) << c.s;
    // Neither an empty search text nor a removal length of 0 would move the search forward, so
    // both return the text unchanged.
    EXPECT_EQ(util_replace_all("abc", "", 1, "x"), "abc");
    EXPECT_EQ(util_replace_all("abc", "b", 0, "x"), "abc");
}

TEST(Strings, SplitGivesLastPieceFirst) {
    // There is one piece more than there are separators, so "a," gives an empty piece and "a", and
    // an empty text gives one empty piece. When splitting at line feeds, all carriage returns at
    // the end of a piece go too: "x\r\r" becomes "x".
    struct Case { std::string s; char sep; Strings parts; };
    const Case cases[] = {
        {"a,b,c", ',', {"c", "b", "a"}},
        {"a,", ',', {"", "a"}},
        {"", ',', {""}},
        {"a,,b", ',', {"b", "", "a"}},
        {"one\r\ntwo", '\n', {"two", "one"}},
        {"x\r\r\ny\r", '\n', {"y", "x"}},
        {"\r", '\n', {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(util_split(c.s, c.sep), c.parts) << c.s;
}

TEST(Strings, Join) {
    EXPECT_EQ(util_join({"a", "b", "c"}, "", ", "), "a, b, c");
    // The second argument goes in front with no separator after it, and it is all that comes back
    // for an empty list.
    EXPECT_EQ(util_join({}, "x", ", "), "x");
    EXPECT_EQ(util_join({"a"}, "x", ", "), "xa");
}

TEST(Strings, CutAround) {
    // The position counts from 1: starting at character 4 and dropping 5 characters removes " and
    // ", which leaves "cat" and "dog". A length that runs past the end, as in the last case, is
    // cut off there.
    EXPECT_EQ(util_cut_around("cat and dog", 4, 5), (UtilCut{"cat", "dog"}));
    EXPECT_EQ(util_cut_around("abc", 1, 1), (UtilCut{"", "bc"}));
    EXPECT_EQ(util_cut_around("abc", 3, 5), (UtilCut{"ab", ""}));
}

TEST(Queries, ParseOneOperator) {
    struct Case { const char* expr; UtilQuery q; };
    // The codes are 0 for no operator, 1 for and, 2 for or, 3 for not. Only one operator is split
    // off; a further one stays as plain text on its side, as in "dog not fish".
    const Case cases[] = {
        {"", {0, "", ""}},
        {"cat", {0, "cat", ""}},
        {"cat and dog", {1, "cat", "dog"}},
        {"cat or dog", {2, "cat", "dog"}},
        {"cat not dog", {3, "cat", "dog"}},
        {"cat or dog not fish", {2, "cat", "dog not fish"}},
        // " and " is looked for first in the whole text.
        {"red or blue and green", {1, "red or blue", "green"}},
        {"a and b and c", {1, "a", "b and c"}},
        // An operator needs its blanks.
        {"band", {0, "band", ""}},
        {"and dog", {0, "and dog", ""}},
        {"cat and ", {1, "cat", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(util_parse_query(c.expr), c.q) << c.expr;
}

TEST(Queries, Match) {
    struct Case { int32_t op; const char* left; const char* right; const char* text; bool match; };
    // Matching is a case-sensitive search for a part of the text, so "dog" is found in "hotdog".
    // An empty search text would be found in every text, making each "or" true and each "not"
    // false, which is why it has to drop out. The codes 4 and -1 match nothing.
    const Case cases[] = {
        {0, "", "", "anything", true},
        {0, "cat", "", "a cat", true},
        {0, "Cat", "", "a cat", false},
        {1, "cat", "dog", "cat and dog", true},
        {1, "cat", "dog", "cat food", false},
        {2, "x", "dog", "hotdog", true},
        {2, "x", "dog", "hotcat", false},
        {3, "cat", "dog", "cat food", true},
        {3, "cat", "dog", "cat and dog", false},
        // An empty search text drops out of the query.
        {1, "cat", "", "cat food", true},
        {2, "cat", "", "dog food", false},
        {3, "cat", "", "cat food", true},
        {3, "", "dog", "cat food", true},
        {3, "", "dog", "dog food", false},
        {4, "cat", "", "cat", false},
        {-1, "", "", "cat", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(util_match_query(c.op, c.left, c.right, c.text), c.match)
            << c.op << " '" << c.left << "' '" << c.right << "' on '" << c.text << "'";
}

TEST(ObjectLines, LabelCutOrFilledToTwentyThenId) {
    // "Start" has 5 characters, so 15 blanks fill the label to 20 and the id begins at character
    // 21.
    EXPECT_EQ(util_object_line_of("Start", 7), "Start" + std::string(15, ' ') + "7");
    EXPECT_EQ(util_object_line_of("", 65535), std::string(20, ' ') + "65535");
    // A label of exactly 20 characters leaves no blank before the id, so only the column tells the
    // two apart.
    EXPECT_EQ(util_object_line_of("abcdefghijklmnopqrst", 12), "abcdefghijklmnopqrst12");
    EXPECT_EQ(util_object_line_of("abcdefghijklmnopqrstuvwxyz", 3), "abcdefghijklmnopqrst3");
}

TEST(ObjectLines, ReaderTakesIdFromCharacterTwentyOne) {
    EXPECT_EQ(util_object_line_id(util_object_line_of("Start", 7)), 7);
    // Digits in the label do not count.
    EXPECT_EQ(util_object_line_id(util_object_line_of("12345678901234567890", 42)), 42);
    EXPECT_EQ(util_object_line_id(util_object_line_of("abcdefghijklmnopqrstuvwxyz", 300)), 300);
    EXPECT_EQ(util_object_line_id("Start"), 0);
    EXPECT_EQ(util_object_line_id(std::string(20, ' ') + "x"), 0);
    // 70000 does not fit a 16-bit id and gives 0; cut down to 16 bits it would become 4464, the id
    // of some other object.
    EXPECT_EQ(util_object_line_id(std::string(20, ' ') + "70000"), 0);
}

}  // namespace
}  // namespace vp
