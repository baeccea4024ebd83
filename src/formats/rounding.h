// The integer and real arithmetic of the drawing layer and of every part of
// the program that scales by a ratio: quotients rounded to the nearest
// integer with halves away from zero, products formed without overflow.
#pragma once

#include <cstdint>

namespace vp {

// num / den rounded to the nearest integer, halves away from zero. A zero
// denominator gives 0. The result saturates at the 64-bit range.
int64_t round_div(int64_t num, int64_t den);
// a * b / c with the product formed without overflow and the quotient
// rounded as round_div; clamped to the 32-bit range. c = 0 gives 0.
int32_t mul_div_round(int64_t a, int64_t b, int64_t c);
// a * b / c with a 64-bit product, rounded as round_div; -1 when c is 0 or
// the result does not fit (the platform's own MulDiv, whose callers test for
// the failure).
int32_t mul_div(int32_t a, int32_t b, int32_t c);
// A real rounded to the nearest integer, halves away from zero (2.5 gives
// 3, -2.5 gives -3). A value beyond the signed 32-bit range gives the
// nearest end of it, not a number gives 0: geometry built from extreme
// coordinates stays a defined drawing.
int32_t round_to_int(double v);

// A 16-bit word read as a signed number: its low 16 bits in two's
// complement (65535 gives -1, 32768 gives -32768).
constexpr int32_t signed16(uint32_t word) { return int16_t(uint16_t(word)); }

// The wide quotient and the clamp the mapping builds its conversions on.
namespace rounding_detail {
using Wide = __int128;
Wide round_div_wide(Wide num, Wide den);
int32_t clamp32(Wide v);
}  // namespace rounding_detail

}  // namespace vp
