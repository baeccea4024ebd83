#include "util/dates.h"

namespace vp {

UtilMarchMonth util_march_month(int32_t month, int32_t year) {
    if (month == 1) return {10, year - 1};
    if (month == 2) return {11, year - 1};
    return {month - 3, year};
}

int32_t util_day_number(int32_t year, int32_t month, int32_t day) {
    UtilMarchMonth m = util_march_month(month, year);
    // Integer divisions truncate toward zero, as C++ division does.
    return ((m.year - 1976) * 1461) / 4 + (153 * m.month + 2) / 5 + day - 1401;
}

}  // namespace vp
