// The one random generator of the program. Every random draw goes through
// it, so that all features share its seeding: a feature that draws random
// choices re-seeds it from the time of day when it starts, and a draw made
// before any seeding seeds it from the milliseconds since the system started.
#pragma once

#include <cstdint>

namespace vp {

// The generator's state, kept in the running context (util/context.h).
struct RandomState {
    uint32_t state = 0;
    bool seeded = false;
};

// The seed taken from a time of day: Minutes * 60 + Seconds + Hundredths +
// 123; the hours take no part, so the seed lies in 123..3821.
uint32_t util_time_seed(int minutes, int seconds, int hundredths);

// Re-seeds the program's generator from the local time of day.
void util_seed_random();
// Seeds the program's generator with a given seed.
void util_seed_random_with(uint32_t seed);

// A real drawn uniformly from [0, 1).
double util_random_real();
// A whole number drawn uniformly from 0..N-1 (the whole part of a draw from
// [0, 1) times N); 0 for N <= 1.
int32_t util_random(int32_t n);

// The generator itself, for use on a state of one's own.
double random_next_real(RandomState& st);

}  // namespace vp
