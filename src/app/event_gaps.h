// The program's meter of whether it keeps answering: a timer of the main
// thread ticks every 10 ms, and the time between two ticks beyond those
// 10 ms is a wait in which the event loop took no events. The running
// program reports its waits with it (VORNPAD_EVENT_GAPS, process_setup.h);
// the bench of every command reads the longest wait of each command.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vp {

class EventGapMeter : public QObject {
public:
    static constexpr qint64 tick_ms = 10;
    // Ticks from now on; each tick passes the wait it ended (0 or more
    // milliseconds) to on_tick.
    explicit EventGapMeter(std::function<void(qint64 wait_ms)> on_tick = {}, QObject* parent = nullptr);
    // A new span starts now: the longest wait is counted from here.
    void restart();
    // The longest wait of the span, the one running now included.
    qint64 longest_ms() const;
    // The milliseconds since the span started.
    qint64 span_ms() const { return span_.elapsed(); }

private:
    void tick();

    std::function<void(qint64)> on_tick_;
    QTimer timer_;
    QElapsedTimer since_tick_, span_;
    qint64 longest_ = 0;
};

}  // namespace vp
