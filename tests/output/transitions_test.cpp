/*
 * Checks the strips that transition_strips lists for blacking out an area, and the mapping between
 * an effect's place in the name list and its code. The tests pass in their own RandomDraw, which
 * makes the random effects repeatable. They look either at single strips or, through filled, at
 * the area that all strips together cover. A strip's right and bottom edges lie just outside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "output/transitions.h"

namespace vp {
namespace {

// A generator that counts up, so that every draw differs.
RandomDraw counting() {
    // The count lives in the lambda, so each call of counting() starts again with a draw of 0. The
    // test of the range avoids a remainder by zero.
    return [n = 0](int32_t range) mutable { return range > 0 ? (n++ * 7919) % range : 0; };
}

// The area w x h after filling every strip: true where black.
std::vector<bool> filled(const std::vector<Strip>& strips, int32_t w, int32_t h) {
    std::vector<bool> px(size_t(w * h), false);
    // Strips may reach past the area, as the last one of a sweep does, so each is clipped before
    // it indexes the pixels.
    for (const Strip& s : strips)
        for (int32_t y = std::max(s.top, 0); y < std::min(s.bottom, h); ++y)
            for (int32_t x = std::max(s.left, 0); x < std::min(s.right, w); ++x) px[size_t(y * w + x)] = true;
    return px;
}

TEST(ClosingEffects, TheListHoldsElevenEffectsWithRandomSelectSecond) {
    EXPECT_EQ(slideshow_effect_names().size(), 11u);
    EXPECT_EQ(slideshow_effect_names()[1], "Random Select");
    // Random Select has code 10 but sits at index 1, which moves codes 1 to 9 one place down: code
    // 9 is at index 10. None keeps 0 for both.
    EXPECT_EQ(slideshow_effect_index(10), 1);
    EXPECT_EQ(slideshow_effect_index(0), 0);
    EXPECT_EQ(slideshow_effect_index(9), 10);
    EXPECT_EQ(slideshow_effect_index(11), std::nullopt);
    EXPECT_EQ(slideshow_effect_code(1), 10);
    EXPECT_EQ(slideshow_effect_code(11), std::nullopt);
}

TEST(ClosingEffects, EverySweepEndsWithTheWholeAreaBlack) {
    const int32_t w = 120, h = 80;  // sides that are multiples of 4
    // Code 10 is left out because it only picks one of the other effects.
    for (int32_t code = 1; code <= 9; ++code) {
        const std::vector<bool> px = filled(transition_strips(code, w, h, counting()), w, h);
        EXPECT_EQ(std::count(px.begin(), px.end(), false), 0) << "code " << code;
    }
}

TEST(ClosingEffects, NoneAndUnknownCodesFillNothing) {
    for (int32_t code : {0, 11, -1}) EXPECT_TRUE(transition_strips(code, 100, 60, counting()).empty()) << code;
}

TEST(ClosingEffects, TowardsRightFillsOneStripPerTwoPixelsFromTheLeft) {
    const std::vector<Strip> strips = transition_strips(4, 300, 50, counting());
    // Left edges run 0, 2, ... 300, which makes 300 / 2 + 1 = 151 strips; the last lies wholly
    // outside the area.
    ASSERT_EQ(strips.size(), 151u);
    EXPECT_EQ(strips.front(), (Strip{0, 0, 2, 50}));
    EXPECT_EQ(strips.back(), (Strip{300, 0, 302, 50}));
}

TEST(ClosingEffects, ContractHorzStartsAtBothEdgesAndMeetsInTheMiddle) {
    const std::vector<Strip> strips = transition_strips(6, 120, 40, counting());
    // Strips come in pairs, one for each side, so even indexes hold one side and odd indexes the
    // other.
    ASSERT_GE(strips.size(), 2u);
    EXPECT_EQ(strips[0].left, 0);
    EXPECT_EQ(strips[1].left, 120);
    // The last step's two strips are the same strip in the middle.
    EXPECT_EQ(strips[strips.size() - 2], strips.back());
    EXPECT_EQ(strips.back().left, 60);
}

TEST(ClosingEffects, ExpandHorzStartsInTheMiddleAndWidensToTheEdges) {
    const std::vector<Strip> strips = transition_strips(8, 120, 40, counting());
    EXPECT_EQ(strips[0], strips[1]);
    EXPECT_EQ(strips[0].left, 60);
    EXPECT_EQ(strips[strips.size() - 2].left, 0);
    EXPECT_EQ(strips.back().left, 120);
}

TEST(ClosingEffects, RandomDotsBlackensEachCellOnceInTheOrderOfTheirTextsSorted) {
    const int32_t w = 100, h = 60;  // cells 0..3 across and 0..2 down
    // Draws are handed out column by column, top to bottom: 9, 10, 500 go to x0, then 999, 0, 42
    // to x1. They sort as text, so "100" comes before "2", and the two equal "10"s keep the order
    // they were drawn in.
    std::vector<int32_t> draws = {9, 10, 500, 999, 0, 42, 10, 7, 100, 3, 2, 1};
    size_t next = 0;
    const std::vector<Strip> cells =
        transition_strips(9, w, h, [&](int32_t) { return next < draws.size() ? draws[next++] : 0; });
    ASSERT_EQ(cells.size(), 12u);
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const Strip& c : cells) {
        EXPECT_EQ(c.right - c.left, 28);
        EXPECT_TRUE(seen.insert({c.left, c.top}).second) << "a cell blackened twice";
    }
    // Texts sorted: "0" (x1,y1), "1", "10" (x0,y1), "10" (x2,y0), "100", ...
    EXPECT_EQ(cells[0], (Strip{28, 28, 56, 56}));
    EXPECT_EQ(cells[2], (Strip{0, 28, 28, 56}));
    EXPECT_EQ(cells[3], (Strip{56, 0, 84, 28}));
    EXPECT_EQ(cells[10], (Strip{0, 0, 28, 28}));  // "9" after "7"
    EXPECT_EQ(cells.back(), (Strip{28, 0, 56, 28}));  // "999" last
}

TEST(ClosingEffects, RandomSelectNeverDrawsNone) {
    // A generator that tries "None" and "Random Select" before anything else.
    for (int32_t target = 2; target < 11; ++target) {
        // The first call passes over 0 (None) and stops at 1, whose code is 10. The second passes
        // over 0 again and takes the target.
        std::vector<int32_t> draws = {0, 1, 0, target};
        size_t next = 0;
        RandomDraw r = [&](int32_t) { return next < draws.size() ? draws[next++] : 0; };
        EXPECT_EQ(slideshow_random_effect(r), 10);  // Random Select itself may be drawn
        EXPECT_EQ(slideshow_random_effect(r), *slideshow_effect_code(target));
    }
    int32_t n = 0;
    // Counting up from 0 offers None first and then Random Select itself, and the sweep must still
    // end up with a real effect's strips.
    const std::vector<Strip> strips = transition_strips(10, 40, 40, [&](int32_t range) { return (n++) % range; });
    EXPECT_FALSE(strips.empty());
}

}  // namespace
}  // namespace vp
