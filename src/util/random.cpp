#include "util/random.h"

#include <QTime>
#include <chrono>

#include "util/context.h"

namespace vp {

namespace {

// A 32-bit linear congruential step with a permuted output (the 32-bit
// "RXS M XS" output function of the PCG family): the whole state is one
// 32-bit number, and the output has no short cycles in its low bits.
uint32_t next_u32(uint32_t& state) {
    uint32_t old = state;
    state = old * 747796405u + 2891336453u;
    uint32_t word = ((old >> ((old >> 28u) + 4u)) ^ old) * 277803737u;
    return (word >> 22u) ^ word;
}

uint32_t millis_since_start() {
    // The monotonic clock counts from system start on Linux.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

}  // namespace

uint32_t util_time_seed(int minutes, int seconds, int hundredths) {
    return static_cast<uint32_t>(minutes * 60 + seconds + hundredths + 123);
}

void util_seed_random_with(uint32_t seed) {
    RandomState& st = util_context().util.random;
    st.state = seed;
    st.seeded = true;
}

void util_seed_random() {
    QTime now = QTime::currentTime();
    util_seed_random_with(util_time_seed(now.minute(), now.second(), now.msec() / 10));
}

double random_next_real(RandomState& st) {
    if (!st.seeded) {
        st.state = millis_since_start();
        st.seeded = true;
    }
    return next_u32(st.state) / 4294967296.0;
}

double util_random_real() { return random_next_real(util_context().util.random); }

int32_t util_random(int32_t n) {
    if (n <= 1) {
        // Still a draw, so that the sequence of later draws does not depend
        // on whether a caller asked for one choice or none.
        util_random_real();
        return 0;
    }
    int32_t r = static_cast<int32_t>(util_random_real() * n);
    return r < n ? r : n - 1;
}

}  // namespace vp
