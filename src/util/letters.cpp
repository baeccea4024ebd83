#include "util/letters.h"

#include <array>

namespace vp {
namespace {

constexpr std::array<CharInfo, 256> build_table() {
    std::array<CharInfo, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        t[c] = CharInfo{CharClass::other, b, b};
    }
    auto pair = [&t](int up, int low) {
        t[up] = CharInfo{CharClass::upper, static_cast<unsigned char>(up), static_cast<unsigned char>(low)};
        t[low] = CharInfo{CharClass::lower, static_cast<unsigned char>(up), static_cast<unsigned char>(low)};
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // The accented capitals and small letters of Latin-1, less the
    // multiplication and division signs (0xD7, 0xF7).
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A);  // S and s with caron
    pair(0x8C, 0x9C);  // the ligature OE and oe
    pair(0x8E, 0x9E);  // Z and z with caron
    pair(0x9F, 0xFF);  // Y and y with diaeresis
    // Small letters that have no capital in the code page.
    for (int c : {0x83, 0xAA, 0xB5, 0xBA, 0xDF}) {
        const auto b = static_cast<unsigned char>(c);
        t[c] = CharInfo{CharClass::lower, b, b};
    }
    for (int c = '0'; c <= '9'; ++c) t[c].cls = CharClass::digit;
    for (char c : std::string_view("!\"$%'()*+,-./:;<=>[]_|~")) t[static_cast<unsigned char>(c)].cls = CharClass::symbol;
    t[' '].cls = CharClass::blank;
    t['\t'].cls = CharClass::blank;
    for (int c : {10, 11, 12, 13, 26}) t[c].cls = CharClass::line_break;
    t[0].cls = CharClass::end;
    return t;
}

constexpr std::array<CharInfo, 256> char_table = build_table();

template <typename Map>
std::string mapped(std::string_view s, Map map) {
    std::string out(s);
    for (char& c : out) c = map(c);
    return out;
}

}  // namespace

const CharInfo& char_info(unsigned char c) { return char_table[c]; }

std::string text_upper(std::string_view s) { return mapped(s, char_upper); }
std::string text_lower(std::string_view s) { return mapped(s, char_lower); }

}  // namespace vp
