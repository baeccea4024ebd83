// Counting loops, comparisons and ranges, signs, bits on flag words, grid
// snapping, distances and two small conversions between numbers and text.
// None of these keeps any state.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// ---- counting loops
//
// A counting loop is a range for range-for: it delivers its first value,
// then each following value while the loop asks for more; `break` stops it.
// The first value is always delivered, also when the range is empty.
class UtilCount {
public:
    enum class Mode { up, step, down, endless };

    struct End {};
    class Iter {
    public:
        int32_t operator*() const { return static_cast<int32_t>(cur_); }
        Iter& operator++() {
            if (!seq_->has_next(cur_)) done_ = true;
            else cur_ = seq_->next(cur_);
            return *this;
        }
        bool operator==(End) const { return done_; }
        bool operator!=(End) const { return !done_; }

    private:
        friend class UtilCount;
        Iter(const UtilCount* s, int64_t v) : seq_(s), cur_(v) {}
        const UtilCount* seq_;
        int64_t cur_;
        bool done_ = false;
    };

    UtilCount(Mode mode, int32_t from, int32_t to, int32_t step) : mode_(mode), from_(from), to_(to), step_(step) {}
    Iter begin() const { return Iter(this, from_); }
    End end() const { return {}; }

private:
    bool has_next(int64_t v) const {
        switch (mode_) {
            case Mode::up: return v < to_;
            case Mode::step: return v < to_ && v + step_ <= std::numeric_limits<int32_t>::max();
            case Mode::down: return v > to_;
            case Mode::endless: return true;
        }
        return false;
    }
    int64_t next(int64_t v) const {
        switch (mode_) {
            case Mode::up: return v + 1;
            case Mode::step: return v + step_;
            case Mode::down: return v - 1;
            case Mode::endless: return v < std::numeric_limits<int32_t>::max() ? v + 1 : v;
        }
        return v;
    }
    Mode mode_;
    int64_t from_, to_, step_;
};

// From, From+1, ... up to and including To; From alone when From > To.
inline UtilCount util_for(int32_t from, int32_t to) { return {UtilCount::Mode::up, from, to, 1}; }
// From, then the previous value plus Step for as long as the previous value
// is below To: the last value is the first one that reaches or passes To.
// Step is 1 or more; a smaller step never ends the loop.
inline UtilCount util_for_step(int32_t from, int32_t to, int32_t step) { return {UtilCount::Mode::step, from, to, step}; }
// From, From-1, ... down to and including To; From alone when From < To.
inline UtilCount util_for_down(int32_t from, int32_t to) { return {UtilCount::Mode::down, from, to, 1}; }
// Runs until the caller's loop stops; delivers 0, 1, 2, ... as a count.
inline UtilCount util_repeat() { return {UtilCount::Mode::endless, 0, 0, 1}; }

// ---- comparisons and ranges
inline int32_t util_min(int32_t a, int32_t b) { return a <= b ? a : b; }
inline int32_t util_max(int32_t a, int32_t b) { return a >= b ? a : b; }
// X held within Lo..Hi; when Lo > Hi the result is Lo.
inline int32_t util_clamp(int32_t x, int32_t lo, int32_t hi) { return util_max(util_min(x, hi), lo); }
// X lies between A and B inclusive, in either order.
inline bool util_between(int32_t x, int32_t a, int32_t b) { return (a <= x && x <= b) || (b <= x && x <= a); }
// |B - A| is strictly below Tol (never when Tol <= 0).
inline bool util_is_near(int32_t a, int32_t b, int32_t tol) {
    int64_t d = int64_t(b) - int64_t(a);
    return (d < 0 ? -d : d) < tol;
}

// The sign of X as (S, P, Q): (1, 1, 0) for X >= 0, (-1, 0, 1) below zero.
struct UtilSign {
    int32_t s, p, q;
    friend bool operator==(const UtilSign&, const UtilSign&) = default;
};
inline UtilSign util_sign(int32_t x) { return x >= 0 ? UtilSign{1, 1, 0} : UtilSign{-1, 0, 1}; }

// The straight-line distance D of two points and Inv = 1 / (D + 0.01),
// which stays finite for coinciding points.
struct UtilDistance {
    double d, inv;
};
UtilDistance util_distance(double x1, double y1, double x2, double y2);

// ---- bits on flag words
// 1 when bit N (0..31) of W is set, else 0.
inline int32_t util_test_bit(int32_t n, int32_t w) {
    if (n < 0 || n > 31) return 0;
    return (uint32_t(w) >> n) & 1u;
}
// 1 when A and B share a set bit, else 0.
inline int32_t util_any_bits(int32_t a, int32_t b) { return (a & b) != 0 ? 1 : 0; }
// W with the bits of Mask set (Value 1) or cleared (Value 0); other bits
// keep their state.
inline uint16_t util_set_bits(int32_t mask, int32_t value, uint16_t w) {
    uint32_t m = uint32_t(mask);
    return uint16_t(((uint32_t(w) & ~m) | (value ? m : 0u)) & 0xFFFFu);
}

// ---- grid snapping
struct UtilRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const UtilRect&, const UtilRect&) = default;
};
// V moved to the nearest multiple of Step; a value half-way between two
// multiples moves away from zero. Half is Step / 2.
int32_t util_round_to_grid(int32_t v, int32_t step, int32_t half);
// Each coordinate of R rounded to the grid; grid 0 (or less) leaves R as it is.
UtilRect util_snap_rect(int32_t grid, const UtilRect& r);

// ---- numbers and text
// The last two characters of "00" + the decimal text of N: 5 -> "05".
std::string util_two_digits(int32_t n);
// S without its trailing line feeds, read as a decimal real number; only
// blanks may follow the number. Nothing when it is not a number.
std::optional<double> util_text_to_real(std::string_view s);

}  // namespace vp
