/*
 * Turns the lateness of a repeating timer into waits: what passes between two ticks beyond the
 * period counts, and the longest is kept.
 */
#include "app/event_gaps.h"

#include <algorithm>

namespace vp {

EventGapMeter::EventGapMeter(std::function<void(qint64)> on_tick, QObject* parent)
    : QObject(parent), on_tick_(std::move(on_tick)) {
    since_tick_.start();
    span_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start(int(tick_ms));
}

void EventGapMeter::restart() {
    longest_ = 0;
    since_tick_.restart();
    span_.restart();
}

// Counts a wait whose tick has not come yet: 250 ms since the last tick give 240.
qint64 EventGapMeter::longest_ms() const { return std::max(longest_, since_tick_.elapsed() - tick_ms); }

void EventGapMeter::tick() {
    const qint64 wait = std::max<qint64>(since_tick_.restart() - tick_ms, 0);
    longest_ = std::max(longest_, wait);
    if (on_tick_) on_tick_(wait);
}

}  // namespace vp
