#include "util/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace vp {

UtilDistance util_distance(double x1, double y1, double x2, double y2) {
    double dx = x1 - x2, dy = y1 - y2;
    double d = std::sqrt(dx * dx + dy * dy);
    return {d, 1.0 / (d + 0.01)};
}

int32_t util_round_to_grid(int32_t v, int32_t step, int32_t half) {
    if (step <= 0) return v;
    // Computed in 64 bits so that values near the ends of the range do not
    // overflow while being moved by half a step.
    int64_t r = v > 0 ? ((int64_t(v) + half) / step) * step : ((int64_t(v) - half) / step) * step;
    if (r > std::numeric_limits<int32_t>::max()) r -= step;
    if (r < std::numeric_limits<int32_t>::min()) r += step;
    return static_cast<int32_t>(r);
}

UtilRect util_snap_rect(int32_t grid, const UtilRect& r) {
    if (grid <= 0) return r;
    int32_t half = grid / 2;
    return {util_round_to_grid(r.left, grid, half), util_round_to_grid(r.top, grid, half),
            util_round_to_grid(r.right, grid, half), util_round_to_grid(r.bottom, grid, half)};
}

std::string util_two_digits(int32_t n) {
    std::string s = "00" + std::to_string(n);
    return s.substr(s.size() - 2);
}

std::optional<double> util_text_to_real(std::string_view s) {
    while (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    // A decimal number: optional sign, digits with an optional fraction (at
    // least one digit in all), optional exponent.
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t exp_digits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++exp_digits;
        if (exp_digits > 0) i = j;
    }
    size_t end = i;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i != s.size()) return std::nullopt;

    // from_chars does not take a leading '+'.
    std::string_view num = s.substr(start, end - start);
    if (!num.empty() && num.front() == '+') num.remove_prefix(1);
    double value = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a real: infinity or zero with its sign.
        bool neg = !num.empty() && num.front() == '-';
        size_t e = num.find_first_of("eE");
        bool tiny = e != std::string_view::npos && num.find('-', e) != std::string_view::npos;
        double mag = tiny ? 0.0 : HUGE_VAL;
        return neg ? -mag : mag;
    }
    if (res.ec != std::errc() || res.ptr != num.data() + num.size()) return std::nullopt;
    return value;
}

}  // namespace vp
