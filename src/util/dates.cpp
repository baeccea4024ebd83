/*
 * Counts days arithmetically on a year that starts in March, and reads the local time through a
 * one-minute cache held in the context.
 */
#include "util/dates.h"

#include <QDateTime>

#include "util/context.h"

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

UtilLocalMinute util_local_minute(UtilLocalMinuteKept& kept, int64_t now_ms) {
    // A fresh cache has an empty range (0 to 0), so the first call looks the time up.
    if (now_ms >= kept.from_ms && now_ms < kept.until_ms) return kept.value;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(now_ms);
    const QDate d = local.date();
    const QTime t = local.time();
    kept.value = {d.year(), d.month(), d.day(), t.hour(), t.minute()};
    kept.from_ms = now_ms;
    kept.until_ms = now_ms + (60000 - (t.second() * 1000 + t.msec()));
    return kept.value;
}

UtilLocalMinute util_local_minute() {
    return util_local_minute(util_context().util.local_minute, QDateTime::currentMSecsSinceEpoch());
}

}  // namespace vp
