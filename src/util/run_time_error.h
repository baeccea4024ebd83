// Run-time errors: faults of a computation (a real result beyond the range
// of doubles, a result too small to be a normal double, an invalid
// operation, a number too large for a 32-bit integer). Such an error is not
// caught where it arises: it abandons the whole user event that caused it.
// The windowing layer catches it around the handler that was running,
// shows the run-time error report, and the program goes on with the next
// event; no run-time error reaches Qt's event loop.
#pragma once

#include <stdexcept>
#include <string>

namespace vp {

inline constexpr int rt_err_overflow = 1030;    // result beyond the largest double
inline constexpr int rt_err_conversion = 1031;  // number too large for a 32-bit integer
inline constexpr int rt_err_underflow = 1033;   // non-zero result below the smallest normal double
inline constexpr int rt_err_invalid = 1050;     // invalid operation (a NaN made or compared)

// The first line of the run-time error report; the error number and its
// text from error.txt follow it.
inline constexpr const char* rt_error_caption = "Run-time error";

class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(int number)
        : std::runtime_error("run-time error " + std::to_string(number)), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// Shows the run-time error report of error number through the error
// routine: "Run-time error ErrNo=1030 <its text>".
void util_report_run_time_error(int number);

// Runs handler; a run-time error raised inside it is reported and ends the
// handler, which then answers fallback.
template <class F, class R>
R util_run_guarded(F&& handler, R fallback) {
    try {
        return handler();
    } catch (const RunTimeError& e) {
        util_report_run_time_error(e.number());
        return fallback;
    }
}

}  // namespace vp
