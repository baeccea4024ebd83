/*
 * Forms quotients in 128-bit integers, then narrows them to the result type by saturating or, in
 * mul_div, by returning -1; round_to_int clamps reals in the same way.
 */
#include "formats/rounding.h"

#include <cmath>
#include <limits>


namespace vp {

namespace rounding_detail {

Wide round_div_wide(Wide num, Wide den) {
    if (den == 0) return 0;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Division truncates toward zero, so half the divisor is added to the magnitude: 7 / 2 gives
    // (7 + 1) / 2 = 4, and -7 / 2 gives -4.
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

int32_t clamp32(Wide v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

}  // namespace rounding_detail

using rounding_detail::clamp32;
using rounding_detail::round_div_wide;
using rounding_detail::Wide;

int64_t round_div(int64_t num, int64_t den) {
    Wide r = round_div_wide(num, den);
    // INT64_MIN / -1 is 2^63, one above the range, and comes back as INT64_MAX.
    if (r > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (r < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return int64_t(r);
}

int32_t mul_div_round(int64_t a, int64_t b, int64_t c) { return clamp32(round_div_wide(Wide(a) * b, c)); }

int32_t mul_div(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t num = int64_t(a) * int64_t(b);
    int64_t den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    int64_t r = round_div(num, den);
    // The lower bound is -INT32_MAX, so a quotient of exactly INT32_MIN also counts as a failure.
    if (r > std::numeric_limits<int32_t>::max() || r < -std::numeric_limits<int32_t>::max()) return -1;
    return int32_t(r);
}

int32_t round_to_int(double v) {
    // Not a number fails both range tests below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(v)) return 0;
    const double r = std::round(v);  // halves away from zero
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

}  // namespace vp
