/*
 * Tests the random generator whose state and seeded flag live in the program's util context. The
 * seed is first computed from plain clock values, then set from the clock or by hand, and the
 * draws follow from it. Two tests need a context in which nothing has seeded the generator yet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"
#include "util/context.h"
#include "util/random.h"

namespace vp {
namespace {

class RandomTest : public test::ContextTest<UtilContext> {};

TEST(RandomSeed, TimeOfDaySeedLeavesOutHours) {
    EXPECT_EQ(util_time_seed(0, 0, 0), 123u);
    // 59 * 60 + 59 + 99 + 123 = 3821 is the seed at the top of the range, and the clock test below
    // takes its upper bound from it.
    EXPECT_EQ(util_time_seed(59, 59, 99), 3821u);
    EXPECT_EQ(util_time_seed(10, 5, 50), 10u * 60 + 5 + 50 + 123);
}

TEST_F(RandomTest, SeedingFromTheClockUsesTheTimeSeedRange) {
    EXPECT_FALSE(prog().util.random.seeded);
    util_seed_random();
    EXPECT_TRUE(prog().util.random.seeded);
    EXPECT_GE(prog().util.random.state, 123u);
    EXPECT_LE(prog().util.random.state, 3821u);
}

TEST_F(RandomTest, SameSeedGivesSameDraws) {
    auto draws = [] {
        std::vector<int32_t> out;
        for (int i = 0; i < 50; ++i) out.push_back(util_random(1000));
        return out;
    };
    util_seed_random_with(500);
    std::vector<int32_t> first = draws();
    util_seed_random_with(500);
    EXPECT_EQ(draws(), first);
    util_seed_random_with(501);
    EXPECT_NE(draws(), first);
}

TEST_F(RandomTest, FirstDrawSeedsAnUnseededGenerator) {
    EXPECT_FALSE(prog().util.random.seeded);
    util_random(10);
    EXPECT_TRUE(prog().util.random.seeded);
}

TEST_F(RandomTest, DrawsStayInRangeAndCoverIt) {
    util_seed_random_with(123);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        int32_t r = util_random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        ++seen[r];
    }
    // 7000 draws over 7 values average 1000 each. The fixed seed repeats the same counts on every
    // run, so the floor of 800 cannot fail by chance.
    for (int count : seen) EXPECT_GT(count, 800);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(util_random(1), 0);
        EXPECT_EQ(util_random(0), 0);
        double x = util_random_real();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}

}  // namespace
}  // namespace vp
