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

}  // namespace vp
