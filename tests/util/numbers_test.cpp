/*
 * Tests the integer helpers, from counting loops and comparisons to bits, grid snapping and
 * conversions between numbers and text. Most tests run a table of cases, many of them at the
 * edges: crossed bounds, a zero grid, ties, and the ends of the 32-bit range, where plain integer
 * arithmetic would overflow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formats/rounding.h"
#include "util/numbers.h"

namespace vp {
namespace {

// The limit keeps a sequence without an end, such as util_repeat(), from running forever. It is
// checked after the value is stored, so at least one value is collected even with a limit of 0.
std::vector<int32_t> collect(const UtilCount& seq, size_t limit = 100) {
    std::vector<int32_t> out;
    for (int32_t i : seq) {
        out.push_back(i);
        if (out.size() >= limit) break;
    }
    return out;
}

TEST(CountingLoops, DeliverTheirSequences) {
    struct Case {
        UtilCount seq;
        std::vector<int32_t> expected;
    };
    // The start value is delivered even when it is already past the end, so util_for(3, 1) gives
    // 3. A stepped loop goes on until it reaches or passes the end: 0 to 10 by 3 finishes with 12.
    // At the ends of the integer range the loop must stop without stepping beyond them.
    const Case cases[] = {
        {util_for(1, 3), {1, 2, 3}},
        {util_for(2, 2), {2}},
        {util_for(3, 1), {3}},
        {util_for_down(3, 1), {3, 2, 1}},
        {util_for_down(1, 3), {1}},
        {util_for_step(0, 10, 3), {0, 3, 6, 9, 12}},
        {util_for_step(0, 9, 3), {0, 3, 6, 9}},
        {util_for_step(5, 0, 2), {5}},
        {util_for(2147483646, 2147483647), {2147483646, 2147483647}},
        {util_for_down(-2147483647 - 1 + 1, -2147483647 - 1), {-2147483647, -2147483647 - 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(collect(c.seq), c.expected);
}

TEST(CountingLoops, StopWhenTheCallerStops) {
    EXPECT_EQ(collect(util_repeat(), 5).size(), 5u);
    std::vector<int32_t> seen;
    for (int32_t i : util_for(1, 1000)) {
        if (i == 4) break;
        seen.push_back(i);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
}

TEST(Comparisons, MinMaxClamp) {
    EXPECT_EQ(util_min(3, -2), -2);
    EXPECT_EQ(util_max(3, -2), 3);
    // The bounds are crossed here, and the lower one wins: 5 is below 10, so the result is 10.
    EXPECT_EQ(util_clamp(5, 10, 0), 10);
    EXPECT_EQ(util_clamp(-3, 0, 8), 0);
    EXPECT_EQ(util_clamp(12, 0, 8), 8);
    EXPECT_EQ(util_clamp(4, 0, 8), 4);
}

TEST(Comparisons, BetweenTakesEitherOrder) {
    struct Case { int32_t x, a, b; bool inside; };
    const Case cases[] = {{5, 9, 1, true}, {5, 1, 9, true}, {0, 1, 9, false}, {1, 1, 1, true}, {10, 9, 1, false}};
    for (const Case& c : cases) EXPECT_EQ(util_between(c.x, c.a, c.b), c.inside) << c.x << " " << c.a << " " << c.b;
}

TEST(Comparisons, IsNearIsStrict) {
    EXPECT_TRUE(util_is_near(10, 12, 3));
    EXPECT_TRUE(util_is_near(13, 10, 4));
    EXPECT_FALSE(util_is_near(10, 13, 3));
    EXPECT_FALSE(util_is_near(5, 5, 0));
    EXPECT_FALSE(util_is_near(5, 5, -1));
    // The true difference is 4294967295. Taken in 32 bits it would wrap to 1 and the two would
    // seem near.
    EXPECT_FALSE(util_is_near(-2147483647 - 1, 2147483647, 2147483647));
}

TEST(Numbers, SignAndSigned16) {
    EXPECT_EQ(util_sign(0), (UtilSign{1, 1, 0}));
    EXPECT_EQ(util_sign(-7), (UtilSign{-1, 0, 1}));
    EXPECT_EQ(signed16(32767), 32767);
    EXPECT_EQ(signed16(32768), -32768);
    EXPECT_EQ(signed16(65535), -1);
}

TEST(Numbers, Distance) {
    UtilDistance d = util_distance(0, 0, 3, 4);
    EXPECT_DOUBLE_EQ(d.d, 5.0);
    // The inverse is 1 / (d + 0.01), so two equal points give 100 instead of a division by zero.
    EXPECT_DOUBLE_EQ(d.inv, 1.0 / 5.01);
    UtilDistance same = util_distance(7, -2, 7, -2);
    EXPECT_DOUBLE_EQ(same.d, 0.0);
    EXPECT_DOUBLE_EQ(same.inv, 100.0);
}

TEST(Bits, TestAnySet) {
    EXPECT_EQ(util_test_bit(3, 8), 1);
    EXPECT_EQ(util_test_bit(2, 8), 0);
    EXPECT_EQ(util_test_bit(31, int32_t(0x80000000u)), 1);
    EXPECT_EQ(util_any_bits(6, 9), 0);
    EXPECT_EQ(util_any_bits(6, 10), 1);
    EXPECT_EQ(util_set_bits(4, 1, 3), 7);
    // With 0 as the second argument the mask is not cleared but flipped: 4 XOR 65535 is 65531,
    // which turns on bits that were off. With 1 the mask is added by OR, so setting a bit twice
    // changes nothing.
    EXPECT_EQ(util_set_bits(4, 0, 65535), 65531);
    EXPECT_EQ(util_set_bits(4, 1, 4), 4);
    EXPECT_EQ(util_set_bits(0x8000, 0, 0x8001), 0x0001);
}

TEST(GridSnapping, RoundsToNearestAwayFromZeroAtHalf) {
    struct Case { int32_t v, grid, expected; };
    const Case cases[] = {
        {14, 10, 10}, {15, 10, 20}, {-14, 10, -10}, {-15, 10, -20}, {0, 10, 0},
        {2, 5, 0},    {3, 5, 5},    {-3, 5, -5},    {7, 1, 7},      {-7, 1, -7},
    };
    // The third argument is half the grid, rounded down. For 3 on grid 5 it is 2, and 3 + 2
    // reaches 5; 2 + 2 does not and falls to 0.
    for (const Case& c : cases)
        EXPECT_EQ(util_round_to_grid(c.v, c.grid, c.grid / 2), c.expected) << c.v << " on grid " << c.grid;
}

TEST(GridSnapping, SnapsEachCornerAndGridZeroKeepsRectangle) {
    EXPECT_EQ(util_snap_rect(10, {14, -15, 25, 0}), (UtilRect{10, -20, 30, 0}));
    EXPECT_EQ(util_snap_rect(0, {14, -15, 25, 3}), (UtilRect{14, -15, 25, 3}));
    // Values at the ends of the integer range stay within it.
    UtilRect far = util_snap_rect(10, {2147483647, -2147483647 - 1, 0, 0});
    // The nearest multiple of 10 to 2147483647 would be 2147483650, which does not fit. The test
    // therefore asks for a multiple close to the end, not for an exact value.
    EXPECT_EQ(far.left % 10, 0);
    EXPECT_EQ(far.top % 10, 0);
    EXPECT_GT(far.left, 2147483600);
    EXPECT_LT(far.top, -2147483600);
}

TEST(NumbersAndText, TwoDigits) {
    EXPECT_EQ(util_two_digits(0), "00");
    EXPECT_EQ(util_two_digits(7), "07");
    EXPECT_EQ(util_two_digits(123), "23");
    EXPECT_EQ(util_two_digits(2026), "26");
    EXPECT_EQ(util_two_digits(-5), "-5");
}

TEST(NumbersAndText, TextToReal) {
    struct Case { const char* text; bool ok; double value; };
    // Spaces may stand on both sides and newlines at the end, but a carriage return or a leading
    // newline is refused. The value is not compared where ok is false.
    const Case cases[] = {
        {"3.5\n\n", true, 3.5}, {" 2 ", true, 2.0},   {"-1e3", true, -1000.0}, {"+.25", true, 0.25},
        {"3.5x", false, 0},     {"3.5\r", false, 0},  {"", false, 0},          {"  ", false, 0},
        {"1 2", false, 0},      {"\n3", false, 0},    {"7.", true, 7.0},       {"-", false, 0},
    };
    for (const Case& c : cases) {
        auto r = util_text_to_real(c.text);
        EXPECT_EQ(r.has_value(), c.ok) << '"' << c.text << '"';
        if (r && c.ok) {
            EXPECT_DOUBLE_EQ(*r, c.value) << '"' << c.text << '"';
        }
    }
}

}  // namespace
}  // namespace vp
