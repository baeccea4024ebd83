/*
 * Tests the calendar helpers on two sides: day numbers, which count days from 1 January 1980 as
 * day 1, and the local minute, whose answer is kept by the caller. The kept answer is passed back
 * into later calls, so those calls depend on their order.
 */
#include <gtest/gtest.h>

#include <QDateTime>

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

// The rule y % 4 is enough for leap years here because 2000 is one and the range ends before 2100.
// ASSERT stops at the first gap, as a single one would shift every later day.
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

// Months count from March as 0, so January 2000 is month 10 of 1999 and a leap day falls at the
// end of its year.
TEST(DayNumbers, MarchMonth) {
    EXPECT_EQ(util_march_month(1, 2000), (UtilMarchMonth{10, 1999}));
    EXPECT_EQ(util_march_month(2, 2000), (UtilMarchMonth{11, 1999}));
    EXPECT_EQ(util_march_month(3, 2000), (UtilMarchMonth{0, 2000}));
    EXPECT_EQ(util_march_month(12, 2000), (UtilMarchMonth{9, 2000}));
}

TEST(LocalMinute, KeptUntilTheClockReachesTheNextMinuteOrIsSetBack) {
    const int64_t base = QDateTime(QDate(2026, 3, 14), QTime(10, 59, 30, 250)).toMSecsSinceEpoch();
    UtilLocalMinuteKept kept;
    EXPECT_EQ(util_local_minute(kept, base), (UtilLocalMinute{2026, 3, 14, 10, 59}));
    EXPECT_EQ(kept.from_ms, base);
    EXPECT_EQ(kept.until_ms, base + 29750);
    // Within the minute the kept answer is given without a look-up: a
    // changed one shows.
    kept.value.minute = 58;
    EXPECT_EQ(util_local_minute(kept, base + 29749).minute, 58);
    struct Case {
        int64_t at;
        UtilLocalMinute expected;
    };
    // The cases share one kept value, so each starts from the answer before it. The last two lie
    // before the start of the kept span and must force a new look-up.
    const Case cases[] = {
        {base + 29750, {2026, 3, 14, 11, 0}},         // the next minute, to the millisecond
        {base + 29750 + 13 * 3600000, {2026, 3, 15, 0, 0}},  // past midnight: the next day
        {base - 1000, {2026, 3, 14, 10, 59}},         // the clock set back
        {base - 31000, {2026, 3, 14, 10, 58}},
    };
    for (const Case& c : cases) EXPECT_EQ(util_local_minute(kept, c.at), c.expected) << c.at - base;
}

}  // namespace
}  // namespace vp
