/*
 * Fills a format in one pass from left to right, copying literal text and replacing each mark with
 * the next argument. Integers and text append themselves, while a real behind a bare "%" first has
 * its width and precision read from the format. Output is never scanned again, so a percent sign
 * inside an argument stays as it is.
 */
#include "util/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "formats/codec.h"

namespace vp {

std::string util_format_name(std::string_view fmt, std::string_view name) {
    return util_format(cp1252_to_utf8(fmt), {name});
}

namespace {

// A real in fixed-point notation: precision decimals, or with none ten
// decimals without trailing zeros and point.
std::string real_text(double v, int precision) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");
    char buf[400];
    // The longest finite double has 309 digits before the point; with a sign, the point and at
    // most 40 decimals that is 351 characters, which fits buf.
    const int n = std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 10 : std::min(precision, 40), v);
    std::string s(buf, n > 0 ? size_t(std::min<int>(n, int(sizeof buf) - 1)) : 0);
    if (precision < 0 && s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        // A tiny negative such as -1e-12 rounds to "-0.0000000000" and is trimmed to "-0"; the
        // sign is dropped here.
        if (s == "-0") s = "0";
    }
    return s;
}

// The marks of a real after its "%": "-", a width, "." and a precision.
struct RealMarks {
    bool left = false;
    size_t width = 0;
    int precision = -1;
};

size_t read_digits(std::string_view fmt, size_t& i) {
    size_t v = 0;
    while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
        // Growth stops once v reaches 1000, so the result stays below 10000 and cannot overflow;
        // further digits are still consumed, so they don't show up as text.
        if (v < 1000) v = v * 10 + size_t(fmt[i] - '0');
        ++i;
    }
    return v;
}

RealMarks read_real_marks(std::string_view fmt, size_t& i) {
    RealMarks m;
    if (i < fmt.size() && fmt[i] == '-') {
        m.left = true;
        ++i;
    }
    m.width = read_digits(fmt, i);
    // A point counts as a mark only with a digit after it; otherwise it stays in the format as
    // literal text, such as the end of a sentence.
    if (i + 1 < fmt.size() && fmt[i] == '.' && fmt[i + 1] >= '0' && fmt[i + 1] <= '9') {
        ++i;
        m.precision = int(read_digits(fmt, i));
    }
    return m;
}

}  // namespace

void FormatArg::append_to(std::string& out) const {
    if (is_real_) {
        out += real_text(real_, -1);
        return;
    }
    if (!is_int_) {
        out.append(text_);
        return;
    }
    // An int64_t needs at most 20 characters with its sign, so to_chars cannot run out of room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value_);
    out.append(buf, res.ptr);
}

void util_format_append(std::string& out, std::string_view fmt, std::span<const FormatArg> args) {
    auto next = args.begin();
    size_t i = 0;
    while (i < fmt.size()) {
        size_t pct = fmt.find('%', i);
        if (pct == std::string_view::npos) {
            out.append(fmt.substr(i));
            return;
        }
        out.append(fmt.substr(i, pct - i));
        i = pct + 1;
        if (i < fmt.size() && fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // "%s" takes the argument as text, a bare "%" as an integer; both
        // write the argument the same way, so only the mark's length differs.
        if (i < fmt.size() && fmt[i] == 's') ++i;
        else if (next != args.end() && next->is_real()) {
            const RealMarks m = read_real_marks(fmt, i);
            std::string t = real_text((next++)->real(), m.precision);
            // For 3.14159, "%-6.2" gives "3.14" and then two blanks; text longer than the width is
            // never cut.
            if (t.size() < m.width) t.insert(m.left ? t.end() : t.begin(), m.width - t.size(), ' ');
            out += t;
            continue;
        }
        if (next == args.end()) return;
        (next++)->append_to(out);
    }
}

std::string util_format(std::string_view fmt, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(fmt.size() + 32);
    util_format_append(out, fmt, args);
    return out;
}

}  // namespace vp
