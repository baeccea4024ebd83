// The classes and the case of the program's 8-bit characters (Windows-1252):
// one table of 256 entries gives every byte its class and its upper- and
// lower-case copies. Everything that tells letters from the rest or compares
// words without regard to case reads this table, so that the word splitter,
// the spelling check, the word index and the searches agree on what a letter
// is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

enum class CharClass : uint8_t {
    digit,       // "0" to "9"
    upper,       // A-Z and the capitals of Windows-1252 (Š Œ Ž Ÿ, À-Ö, Ø-Þ)
    lower,       // a-z and the small letters (ƒ š œ ž ª µ º ß, à-ö, ø-ÿ)
    symbol,      // ! " $ % ' ( ) * + , - . / : ; < = > [ ] _ | ~
    blank,       // space and tab
    line_break,  // 10, 11, 12, 13 and 26
    end,         // 0, the end of a string
    other,       // every other control character, # & ? @ \ ^ ` { } and
                 // every byte above 126 that is no letter
};

struct CharInfo {
    CharClass cls;
    unsigned char upper;  // the upper-case copy (the byte itself when it has none)
    unsigned char lower;  // the lower-case copy (the byte itself when it has none)
};

// The table, built when the program is compiled.
const CharInfo& char_info(unsigned char c);

inline CharClass char_class(char c) { return char_info(static_cast<unsigned char>(c)).cls; }
inline bool char_is_letter(char c) {
    const CharClass k = char_class(c);
    return k == CharClass::upper || k == CharClass::lower;
}
inline bool char_is_digit(char c) { return c >= '0' && c <= '9'; }
// Blanks and line breaks: what only separates words.
inline bool char_is_space(char c) {
    const CharClass k = char_class(c);
    return k == CharClass::blank || k == CharClass::line_break;
}
inline char char_upper(char c) { return static_cast<char>(char_info(static_cast<unsigned char>(c)).upper); }
inline char char_lower(char c) { return static_cast<char>(char_info(static_cast<unsigned char>(c)).lower); }

// Copies of S with every byte in upper (lower) case; the length never
// changes. Letters without a partner of the other case in Windows-1252
// (ß, µ, ƒ, ª, º) stay as they are.
std::string text_upper(std::string_view s);
std::string text_lower(std::string_view s);

}  // namespace vp
