#include <gtest/gtest.h>

#include "util/dates.h"

namespace vp {
namespace {

TEST(DayNumbers, KnownDates) {
    struct Case { int32_t y, m, d, n; };
    const Case cases[] = {
        {1980, 1, 1, 1},      {1980, 2, 29, 60},   {1980, 3, 1, 61}, {1981, 1, 1, 367},
        {2000, 1, 1, 7306},   {1976, 3, 1, -1400}, {1979, 12, 31, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(util_day_number(c.y, c.m, c.d), c.n) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DayNumbers, RunOnWithoutGapAcrossMonthsAndYears) {
    const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int32_t expected = util_day_number(1976, 3, 1);
    for (int32_t y = 1976; y <= 2099; ++y)
        for (int32_t m = 1; m <= 12; ++m) {
            if (y == 1976 && m < 3) continue;
            int days = month_days[m - 1] + ((m == 2 && y % 4 == 0) ? 1 : 0);
            for (int32_t d = 1; d <= days; ++d) ASSERT_EQ(util_day_number(y, m, d), expected++) << y << "-" << m << "-" << d;
        }
}

TEST(DayNumbers, MarchMonth) {
    EXPECT_EQ(util_march_month(1, 2000), (UtilMarchMonth{10, 1999}));
    EXPECT_EQ(util_march_month(2, 2000), (UtilMarchMonth{11, 1999}));
    EXPECT_EQ(util_march_month(3, 2000), (UtilMarchMonth{0, 2000}));
    EXPECT_EQ(util_march_month(12, 2000), (UtilMarchMonth{9, 2000}));
}

}  // namespace
}  // namespace vp
