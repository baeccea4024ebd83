/*
 * Checks outline numbering: rendering a counter in the style its format character names, filling a
 * whole format, stepping the counters between objects and finding an object's depth. The first
 * tests are tables of plain calls, while the depth tests build objects, links and clusters in the
 * fixture's document and enter sequence positions by hand. Counter lists run in two orders:
 * stepping takes and returns them innermost first, formatting takes them outermost first, so a
 * list must be reversed between the two.
 */
#include <gtest/gtest.h>

#include "sequence/numbering.h"
#include "sequence_fixture.h"

namespace vp {
namespace {

struct CounterCase {
    char style;
    int32_t n;
    std::string text;
};

TEST(OutlineNumbering, EachStyleRendersItsCounter) {
    // Letters are offset from 'A' or 'a' without wrapping: 27 gives 65 + 26 = 91, '['. At 192 the
    // sum is 256, a zero byte, and the text is empty. Roman styles fall back to decimal above 100.
    const std::vector<CounterCase> cases{
        {'1', 7, "7"},      {'1', 123, "123"},  {'A', 1, "A"},    {'A', 26, "Z"},       {'A', 27, "["},
        {'A', 192, ""},     {'a', 1, "a"},      {'a', 26, "z"},   {'a', 27, "{"},       {'I', 4, "IV"},
        {'I', 14, "XIV"},   {'I', 49, "XLIX"},  {'I', 99, "XCIX"}, {'I', 100, "C"},     {'I', 101, "101"},
        {'i', 4, "iv"},     {'i', 58, "lviii"}, {'~', 5, ""},     {'o', 1, "\xB0"},     {'o', 9, "\xB0"},
        {'*', 3, "*"},      {'x', 8, "8"},
    };
    for (const CounterCase& c : cases)
        EXPECT_EQ(export_format_counter(c.style, c.n), c.text) << c.style << " " << c.n;
}

TEST(OutlineNumbering, RomanNumeralsFromZeroToAHundred) {
    const std::vector<std::pair<int32_t, std::string>> cases{
        {0, ""},     {1, "I"},      {3, "III"},    {5, "V"},   {9, "IX"},     {10, "X"},
        {11, "XI"},  {40, "XL"},    {44, "XLIV"},  {50, "L"},  {88, "LXXXVIII"}, {90, "XC"},
        {100, "C"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(seq_roman_numeral(n), text) << n;
}

struct FormatCase {
    std::string format;
    std::vector<int32_t> counters;  // outermost first
    std::string number;
};

TEST(OutlineNumbering, FormatsRenderTheCountersOutermostFirst) {
    // A style character uses up a counter even when it prints nothing: in "~1" the ~ takes 5,
    // leaving 2 for the 1. Counters beyond the format's style characters are dropped, and a dot
    // after the last one rendered is left out, though a closing bracket directly after it stays.
    const std::vector<FormatCase> cases{
        {"1.1.1.1.1", {2}, "2"},
        {"1.1.1.1.1", {2, 3}, "2.3"},
        {"1.1.1.1.1", {1, 2, 3, 4, 5, 6}, "1.2.3.4.5"},
        {"(1)", {4}, "(4)"},
        {"1.", {4}, "4"},
        {"A-1", {3, 7}, "C-7"},
        {"I.a)", {2, 3}, "II.c)"},
        {"~1", {5, 2}, "2"},
        {"o 1", {1, 3}, "\xB0 3"},
        {"1)", {3}, "3)"},
        {"1.)", {3}, "3"},
        {"1>", {3}, "3>"},
        {"i}", {2}, "ii}"},
        {"", {1, 2}, ""},
        {"*.*", {4, 9}, "*.*"},
        // Every style character takes a counter, inside words too.
        {"Chapter 1", {2, 5}, "Chbpter 5"},
        {"I.A)a>i}1-~o*", {2, 3, 1, 4, 5, 6, 7, 8}, "II.C)a>iv}5-\xB0*"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(export_format_number(c.format, c.counters), c.number) << c.format;
}

struct StepCase {
    // -1 when no object came before.
    int32_t prev_depth;
    std::vector<int32_t> prev;  // innermost first
    int32_t depth;
    std::vector<int32_t> next;
};

TEST(OutlineNumbering, CountersStepFromOneObjectToTheNext) {
    // Each result holds depth + 1 counters. Going from depth 2 to 0, {1, 2, 1} loses its two
    // innermost counters and the remaining 1 steps to 2.
    const std::vector<StepCase> cases{
        {-1, {}, 0, {1}},
        {0, {1}, 1, {1, 1}},
        {1, {1, 1}, 1, {2, 1}},
        {1, {2, 1}, 2, {1, 2, 1}},
        {2, {1, 2, 1}, 0, {2}},
        {0, {2}, 1, {1, 2}},
        // Deeper by more than one: a counter 1 for every level opened.
        {0, {3}, 2, {1, 1, 3}},
        {-1, {}, 2, {1, 1, 1}},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(export_next_counters(c.prev_depth, c.depth, c.prev), c.next) << c.prev_depth << "->" << c.depth;
}

class OutlineDepthTest : public test::SequenceTest {
protected:
    // Prepending puts the newest entry first, so ascending calls leave the list in descending
    // order.
    void entry(uint16_t id, int32_t n) { prog().doc.obj_seq.prepend(ObjSeqRec{id, n, " " + std::to_string(n) + " "}); }
};

TEST_F(OutlineDepthTest, OnlyClusterObjectsOpenALevel) {
    // A (cluster) -> B -> C, then D -> E without clusters.
    for (uint16_t id : {1, 2, 3, 4, 5}) object(id, 0, 0);
    link(1, 2);
    link(2, 3);
    link(4, 5);
    doc_set_cluster(prog().doc, 1, 2);
    for (uint16_t id : {1, 2, 3, 4, 5}) entry(id, id);
    const Document& d = prog().doc;
    EXPECT_EQ(export_outline_depth(d, 1, 0), 0);
    EXPECT_EQ(export_outline_depth(d, 2, 0), 1);
    EXPECT_EQ(export_outline_depth(d, 3, 0), 1);
    EXPECT_EQ(export_outline_depth(d, 5, 0), 0);
    // The third argument is added to the levels found: 1 + 2 = 3.
    EXPECT_EQ(export_outline_depth(d, 3, 2), 3);
}

TEST_F(OutlineDepthTest, LinksFromLaterOrUnsequencedObjectsGiveNoDepth) {
    for (uint16_t id : {1, 2, 3}) object(id, 0, 0);
    // Both link sources have clusters, so only their place in the sequence keeps them from opening
    // a level for object 1.
    doc_set_cluster(prog().doc, 2, 3);
    doc_set_cluster(prog().doc, 3, 3);
    link(2, 1);  // 2 comes after 1
    link(3, 1);  // 3 has no entry
    entry(1, 1);
    entry(2, 2);
    EXPECT_EQ(export_outline_depth(prog().doc, 1, 0), 0);
    // An object outside the sequence has depth 0 too.
    EXPECT_EQ(export_outline_depth(prog().doc, 3, 0), 0);
}

TEST_F(OutlineDepthTest, ALoopOfLinksEnds) {
    for (uint16_t id : {1, 2, 3}) object(id, 0, 0);
    for (uint16_t id : {1, 2, 3}) doc_set_cluster(prog().doc, id, 2);
    link(1, 2);
    link(2, 3);
    link(3, 1);
    for (uint16_t id : {1, 2, 3}) entry(id, id);
    // Going back from 3 passes clusters 2 and 1, then stops, because the link into 1 comes from
    // the later object 3.
    EXPECT_EQ(export_outline_depth(prog().doc, 3, 0), 2);
    EXPECT_EQ(export_outline_depth(prog().doc, 1, 0), 0);
}

}  // namespace
}  // namespace vp
