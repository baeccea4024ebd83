// The tables of formulas the evaluator's tests compute, each formula with
// what it gives: the value tests evaluate them one by one, and the
// recorded values test computes them again as the formulas of a document.
#pragma once

#include <limits>

#include "util/run_time_error.h"

namespace vp::test {

inline constexpr double no_value = std::numeric_limits<double>::lowest();

struct ValueCase {
    const char* formula;
    double value;     // no_value: none
    const char* box;  // the one box shown, "" for none
};

// The formulas of the object "Total" at (30, 40), of size 7, without
// inputs.
inline const ValueCase value_cases[] = {
    {"=7 div 2", 3, ""},
    {"=-7 div 2", -3, ""},
    {"=7 div -2", -3, ""},
    {"=7 mod 2", 1, ""},
    {"=-7 mod 2", -1, ""},
    {"=7 mod -2", 1, ""},
    {"=2.5 div 1", 3, ""},
    {"=-2.5 div 1", -2, ""},
    {"=1 div 0.5", 1, ""},
    {"=1 div 0.4", 0, "In Variable Total, integer div by zero"},
    {"=5 mod 0", 0, "In Variable Total, integer div by zero"},
    {"=5/0", 0, "In Variable Total, div by zero"},
    {"=0 & 1/0", 0, "In Variable Total, div by zero"},
    {"=5/0 + 1/0", 0, "In Variable Total, div by zero"},
    {"=foo/0", 0, "In Variable Total, variable foo not numeric or not exist"},
    {"=fact(0)", 1, ""},
    {"=fact(5)", 120, ""},
    {"=fact(170)", 7.257415615308004e306, ""},
    {"=fact(2.5)", 0, "In Variable Total, factorial exceeded"},
    {"=fact(171)", 0, "In Variable Total, factorial exceeded"},
    {"=fact(-1)", 0, "In Variable Total, factorial exceeded"},
    {"=fact(1e10)", 0, "In Variable Total, factorial exceeded"},
    {"=sqrt(0)", 0, ""},
    {"=sqrt(16)", 4, ""},
    {"=sqrt(-4)", 0, "In Variable Total, sqrt of neg number"},
    {"=exp(700)", 1, "In Variable Total, cannot compute exp(A) when A>700"},
    {"=round(0.5)", 1, ""},
    {"=round(-0.5)", 0, ""},
    {"=round(-2.5)", -2, ""},
    {"=int(-2.7)", -2, ""},
    {"=abs(-3)", 3, ""},
    {"=random(1) + random(0)", 0, ""},
    {"=Pi", 3.141592653589793, ""},
    {"=pi", 0, "In Variable Total, variable pi not numeric or not exist"},
    {"=foo", 0, "In Variable Total, variable foo not numeric or not exist"},
    {"=2^3 = 8", 0, ""},
    {"=3 > 3", 0, ""},
    {"=3 < 3", 0, ""},
    {"=3 = 3", 1, ""},
    {"=3 # 3", 0, ""},
    {"=3 # 4", 1, ""},
    {"=2 & 0.5", 1, ""},
    {"=2 & 0", 0, ""},
    {"=0 | 0", 0, ""},
    {"=0 | -1", 1, ""},
    {"=not(0)", 1, ""},
    {"=not(0.5)", 0, ""},
    {"==2", 2, ""},
    {"=2\n3", 2, ""},
    {"=2 3", 2, "In Variable Total, cannot evaluate 2 3"},
    {"=Xpos + Ypos / 10 + Size", 41, ""},
    {"=J", 0, ""},
    {"=", no_value, ""},
    {"=2+", no_value, ""},
    {"=(2+3) * 2", 10, ""},
};

struct RunTimeCase {
    const char* formula;
    int error;  // 0: none
};

inline const RunTimeCase run_time_cases[] = {
    {"=1e200*1e200", rt_err_overflow},
    {"=1e-200*1e-200", rt_err_underflow},
    {"=exp(-709)", rt_err_underflow},
    {"=exp(-800)", rt_err_underflow},
    {"=10^400", rt_err_overflow},
    {"=ln(0)", rt_err_overflow},
    {"=0^2", rt_err_overflow},
    {"=ln(-1)", rt_err_invalid},
    {"=log(-10)", rt_err_invalid},
    {"=(0-8)^(1/3)", rt_err_invalid},
    {"=nan > 1", rt_err_invalid},
    {"=inf - inf", rt_err_invalid},
    {"=inf * 0", rt_err_invalid},
    {"=1/nan", rt_err_invalid},
    {"=1e400", rt_err_overflow},
    {"=1e308 + 1e308", rt_err_overflow},
    {"=2147483647.5 div 1", rt_err_conversion},
    {"=-2147483648 div -1", rt_err_conversion},
    {"=-2147483648 mod -1", rt_err_conversion},
    {"=random(3e9)", rt_err_conversion},
    {"=1e300 & 1e300", rt_err_overflow},
    {"=2^3", 0},
    {"=inf + 1", 0},
};

struct AggregateCase {
    const char* formula;
    double value;
};

// Over three inputs valued 2, 4 and 6, on links without labels.
inline const AggregateCase aggregates_over_numbers[] = {
    {"=max()", 6}, {"=min()", 2}, {"=sum()", 12}, {"=count()", 3}, {"=ave()", 4},
    {"=var()", 2.6666666666666665}, {"=and()", 1}, {"=or()", 1}, {"=wtsum()", 12}, {"=sumwt()", 0},
};

// Over three inputs valued 2 and 4 and one of the text "words".
inline const AggregateCase aggregates_over_a_word[] = {
    {"=sum()", 6}, {"=count()", 3}, {"=ave()", 2}, {"=and()", 0}, {"=or()", 1}, {"=max()", 4},
};

}  // namespace vp::test
