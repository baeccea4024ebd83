// Real arithmetic that turns every fault into a run-time error instead of a
// value: a result beyond the largest double (1030), a non-zero result that
// is no normal double or that vanished to zero (1033), and an invalid
// operation, a NaN made from operands that were none or a comparison with
// a NaN (1050). The operations are checked after each one, so that no
// computation goes on with an infinity, a subnormal or a NaN it produced
// itself; infinities and NaNs written as literals pass through unchanged.
#pragma once

#include <cmath>
#include <initializer_list>

#include "util/run_time_error.h"

namespace vp {

// Checks result r of an operation on the given operands. may_vanish: the
// exact result is known to be non-zero, so a zero result is an underflow.
inline double rt_check(double r, std::initializer_list<double> operands, bool may_vanish = false) {
    bool nan_in = false, all_finite = true;
    for (double x : operands) {
        if (std::isnan(x)) nan_in = true;
        if (!std::isfinite(x)) all_finite = false;
    }
    if (std::isnan(r)) {
        if (!nan_in) throw RunTimeError(rt_err_invalid);
        return r;
    }
    if (std::isinf(r)) {
        if (all_finite) throw RunTimeError(rt_err_overflow);
        return r;
    }
    if (r != 0.0 && std::fabs(r) < 2.2250738585072014e-308) throw RunTimeError(rt_err_underflow);
    if (r == 0.0 && may_vanish && all_finite) throw RunTimeError(rt_err_underflow);
    return r;
}

inline double rt_add(double a, double b) { return rt_check(a + b, {a, b}); }
inline double rt_sub(double a, double b) { return rt_check(a - b, {a, b}); }
inline double rt_mul(double a, double b) { return rt_check(a * b, {a, b}, a != 0.0 && b != 0.0); }
// b is not zero: callers test the divisor first.
inline double rt_div(double a, double b) { return rt_check(a / b, {a, b}, a != 0.0 && !std::isinf(b)); }

// A comparison operand: comparing with a NaN is an invalid operation.
inline double rt_comparable(double a) {
    if (std::isnan(a)) throw RunTimeError(rt_err_invalid);
    return a;
}

// One function of the C library, checked. The logarithm of 0 gives minus
// infinity (1030); of a negative number a NaN (1050).
template <class F>
double rt_call(F f, double x, bool may_vanish = false) {
    return rt_check(f(x), {x}, may_vanish);
}

}  // namespace vp
