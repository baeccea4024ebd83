/*
 * Splits text into names, numbers and single characters, and measures decimal real numbers. Both
 * splitters skip blanks, choose the kind of token by its first character and return views into the
 * caller's text, which must outlive them. They share number_length, which tries a 32-bit integer
 * first and turns to text_real_length where that fails or a fraction or exponent follows.
 * text_is_number applies the same real-number measure to a whole string.
 */
#include "util/tokens.h"

#include <cstdint>

#include "util/letters.h"
#include "util/utf8_chars.h"

namespace vp {
namespace {

bool is_name_char(char c) { return c == '_' || char_is_letter(c) || char_is_digit(c); }

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than any base in use, so one comparison with the base ends a run of digits at any
    // other character.
    return 99;
}

size_t digits_from(std::string_view s, size_t i) {
    while (i < s.size() && char_is_digit(s[i])) ++i;
    return i;
}

// The length of the integer at the front of S (which begins with a digit),
// or 0 when its prefix has no digit of its base or its value does not fit
// in 32 bits.
size_t integer_length(std::string_view s) {
    int base = 10;
    size_t start = 0;
    if (s.size() > 1 && s[0] == '0') {
        if (s[1] == 'x' || s[1] == 'X') base = 16, start = 2;
        else if (s[1] == 'o' || s[1] == 'O') base = 8, start = 2;
    }
    uint64_t value = 0;
    size_t i = start;
    for (; i < s.size() && digit_value(s[i]) < base; ++i) {
        value = value * base + digit_value(s[i]);
        // Testing after every digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit product cannot wrap.
        if (value > UINT32_MAX) return 0;
    }
    // Stopping at start means a prefix such as "0x" had no digit after it.
    return i == start ? 0 : i;
}

size_t number_length(std::string_view s) {
    const size_t n = integer_length(s);
    if (n == 0) return text_real_length(s);
    // The text after the integer must really continue a number: "12.x" and "12." both give 2 and
    // leave the point as the next token. A plus sign does not count here, so "1e+5" gives 1,
    // although text_real_length alone would take all of it.
    if (n + 1 < s.size() && (s[n] == '.' || s[n] == 'e' || s[n] == 'E')) {
        const char next = s[n + 1];
        if (char_is_digit(next) || (next == '-' && n + 2 < s.size() && char_is_digit(s[n + 2])))
            return text_real_length(s);
    }
    return n;
}

bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool equals_ignoring_case(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (char_lower(a[i]) != lower[i]) return false;
    return true;
}

}  // namespace

size_t text_real_length(std::string_view s) {
    size_t i = digits_from(s, 0);
    const bool whole = i > 0;
    if (i < s.size() && s[i] == '.') {
        const size_t f = digits_from(s, i + 1);
        // A point needs a digit on one side: "5." and ".5" both have length 2, while "." has 0.
        if (!whole && f == i + 1) return 0;
        i = f;
    } else if (!whole) {
        return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t e = digits_from(s, j);
        // i moves past the exponent only when it has a digit; "2e+" therefore has length 1.
        if (e > j) i = e;
    }
    return i;
}

std::optional<FrontToken> text_front_token(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && char_is_space(text[i])) ++i;
    // No token of any kind goes on over a byte 0, so stopping at the first
    // one is enough.
    if (i == text.size() || text[i] == '\0') return std::nullopt;
    const std::string_view from = text.substr(i);
    const char c = from[0];
    size_t n = 1;
    if (c == '_' || char_is_letter(c)) {
        while (n < from.size() && is_name_char(from[n])) ++n;
    } else if (char_is_digit(c)) {
        n = number_length(from);
        if (n == 0) n = 1;
    }
    return FrontToken{from.substr(0, n), from.substr(n)};
}

std::optional<FrontToken> text_front_token_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && char_is_space(text[i])) ++i;
    if (i == text.size() || text[i] == '\0') return std::nullopt;
    const std::string_view from = text.substr(i);
    // ASCII goes by the table, as in the 8-bit splitter; other characters
    // are decoded.
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    const Utf8Char first = utf8_char_at(from, 0);
    // Starting from the full size of the first character keeps a multi-byte one undivided when it
    // forms a token alone.
    size_t n = first.size;
    if (first.ch == '_' || char32_is_letter(first.ch)) {
        while (n < from.size()) {
            if (ascii(from[n])) {
                if (!is_name_char(from[n])) break;
                ++n;
                continue;
            }
            const Utf8Char c = utf8_char_at(from, n);
            if (!char32_is_name_char(c.ch)) break;
            // Moving on by the decoded size keeps n at the start of a character, which the next
            // test relies on.
            n += c.size;
        }
    } else if (char_is_digit(from[0])) {
        n = number_length(from);
        if (n == 0) n = 1;
    }
    return FrontToken{from.substr(0, n), from.substr(n)};
}

bool text_is_number(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && is_c_space(s[i])) ++i;
    // No blank is skipped after the sign, so "- 5" is not a number.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::string_view body = s.substr(i);
    size_t n = text_real_length(body);
    // Only the first three characters are compared; the loop below then refuses "infinity" at its
    // fourth character, as it refuses "12abc" at the "a".
    if (n == 0 && body.size() >= 3 && (equals_ignoring_case(body.substr(0, 3), "nan") || equals_ignoring_case(body.substr(0, 3), "inf")))
        n = 3;
    if (n == 0) return false;
    for (size_t j = n; j < body.size(); ++j)
        if (!is_c_space(body[j])) return false;
    return true;
}

}  // namespace vp
