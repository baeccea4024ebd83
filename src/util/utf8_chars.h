// Text in UTF-8 read by its characters: the text that is not the
// document's (UTF-8 text files, the plain text of rich text, the Analyzer's
// texts) is split into words, counted and cut at whole characters, never
// inside one. A letter is a letter of any script, as Unicode classes it;
// characters are decoded by utf8_char_at (formats/codec.h). The blanks
// and line breaks that separate words are those of the program's
// 8-bit text (util/letters.h), so that both splitters agree wherever a text
// is ASCII.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/codec.h"

namespace vp {

// Where the character before byte i begins (i > 0).
size_t utf8_char_before(std::string_view s, size_t i);

// Letters of every script.
bool char32_is_letter(char32_t ch);
// A capital of any script: a character that lower-casing changes (A-Z,
// É, Ł, П, Κ; a letter without cases, as in 日本語, is none).
bool char32_is_capital(char32_t ch);
// What continues a word after its first character: a letter, a combining
// mark, a decimal digit or "_".
bool char32_is_name_char(char32_t ch);

// The number of characters of the text.
size_t utf8_length(std::string_view s);
// The bytes of the first n characters (the whole text when it has fewer).
size_t utf8_prefix_size(std::string_view s, size_t n);
// Byte i moved on by n characters; past the end every missing character
// counts as one byte.
size_t utf8_advance(std::string_view s, size_t i, size_t n);

// The text with every letter in small letters, as Unicode gives them.
std::string utf8_lower(std::string_view s);

}  // namespace vp
