#include "util/utf8_chars.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace vp {

size_t utf8_char_before(std::string_view s, size_t i) {
    // A character is at most four bytes long: its first byte is the first
    // one back that continues nothing, when the character it begins ends
    // at i.
    const size_t lowest = i >= 4 ? i - 4 : 0;
    for (size_t at = i - 1;; --at) {
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) {
            if (at + utf8_char_at(s, at).size == i) return at;
            break;
        }
        if (at == lowest) break;
    }
    return i - 1;
}

bool char32_is_letter(char32_t ch) {
    if (ch < 0x80) return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    return QChar::isLetter(ch);
}

bool char32_is_capital(char32_t ch) {
    if (ch < 0x80) return ch >= 'A' && ch <= 'Z';
    return QChar::toLower(ch) != ch;
}

bool char32_is_name_char(char32_t ch) {
    if (ch < 0x80) return ch == '_' || (ch >= '0' && ch <= '9') || char32_is_letter(ch);
    return QChar::isLetter(ch) || QChar::isMark(ch) || QChar::isDigit(ch);
}

size_t utf8_length(std::string_view s) {
    // Every byte but those that continue a character begins one (the
    // texts are Qt's UTF-8, which is valid).
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

size_t utf8_prefix_size(std::string_view s, size_t n) {
    size_t i = 0;
    for (; i < s.size() && n > 0; --n) i += utf8_char_at(s, i).size;
    return i;
}

size_t utf8_advance(std::string_view s, size_t i, size_t n) {
    for (; n > 0; --n) i += i < s.size() ? utf8_char_at(s, i).size : 1;
    return i;
}

std::string utf8_lower(std::string_view s) {
    if (text_is_ascii(s)) return ascii_lower(s);
    return to_utf8(from_utf8(s).toLower());
}

}  // namespace vp
