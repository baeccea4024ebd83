// Day numbers: one number per calendar day, 1 January 1980 being day 1.
// Used for today's date and the modification dates of files.
#pragma once

#include <cstdint>

namespace vp {

// The month and year shifted so that the year begins in March: January is
// month 10 and February month 11 of the year before, March..December are
// 0..9 of the same year.
struct UtilMarchMonth {
    int32_t month, year;
    friend bool operator==(const UtilMarchMonth&, const UtilMarchMonth&) = default;
};
UtilMarchMonth util_march_month(int32_t month, int32_t year);

// The day number of a date. The count runs without a gap from 1 March 1976
// (day -1400) to 28 February 2100; it takes every fourth year as a leap
// year, so from 1 March 2100 on it runs one day ahead of the calendar.
int32_t util_day_number(int32_t year, int32_t month, int32_t day);

// The local date and time of day, to the minute.
struct UtilLocalMinute {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    friend bool operator==(const UtilLocalMinute&, const UtilLocalMinute&) = default;
};

// The last local minute looked up and the stretch of the system clock
// (milliseconds since the epoch, from inclusive, until exclusive) over which
// it stands.
struct UtilLocalMinuteKept {
    UtilLocalMinute value;
    int64_t from_ms = 0, until_ms = 0;
};

// The local date and time of day now. Turning the system clock into local
// time makes the system check its time zone file, which a paint of many
// clock and calendar icons would do for each: the minute found is kept and
// given again until the clock reaches the next minute (or is set back).
UtilLocalMinute util_local_minute();
// The same, the system clock reading now_ms, with kept as the last one found.
UtilLocalMinute util_local_minute(UtilLocalMinuteKept& kept, int64_t now_ms);

}  // namespace vp
