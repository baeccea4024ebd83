// The program's one word splitter. It takes the first token off the front
// of a text and hands back the rest, so a caller walks a text by calling it
// again on the rest: the spelling check, the word index, Find Objects, the
// text analyses and the critical path all read text this way.
#pragma once

#include <optional>
#include <string_view>

namespace vp {

struct FrontToken {
    std::string_view token;  // never empty
    std::string_view rest;   // everything after the token, blanks included
};

// The first token of Text, or nothing when Text holds only blanks and line
// breaks (util/letters.h) up to its end. A byte 0 ends the text: no token
// is taken at or after it. Both views point into Text; the rest runs to
// Text's end, so that a walk over a long text never looks ahead for its end
// again at every token (the call on a rest that begins with the byte 0, or
// with blanks and it, finds nothing).
//
// A token is
// - a name: a letter or "_", then every following letter, digit and "_";
// - a number, at a digit: a run of decimal digits, or "0x" with hexadecimal
//   or "0o" with octal digits, whose value fits in 32 bits unsigned. When it
//   is followed by ".", "e" or "E" and then by a digit or by "-" and a
//   digit, the token is instead the decimal real number read from its first
//   character (so "1e-5" and "3.14" are one token, and "0x1.5" gives "0").
//   A prefix without a digit of its base, or a value that does not fit,
//   leaves the decimal real number there too ("0xg" gives "0");
// - any other character alone.
std::optional<FrontToken> text_front_token(std::string_view text);

// The same splitter over UTF-8 text (util/utf8_chars.h), read by its
// characters: a name begins with a letter of any script or "_" and goes on
// over letters, combining marks, decimal digits and "_"; numbers, blanks,
// line breaks and the byte 0 are as above; any other character is a token
// alone, all its bytes. On ASCII text both splitters give the same tokens.
std::optional<FrontToken> text_front_token_utf8(std::string_view text);

// The length of the decimal real number at the front of S: digits, then
// optionally "." and digits, then optionally "e" or "E", a sign and at least
// one digit. A "." needs a digit before or after it. 0 when S does not begin
// with a number.
size_t text_real_length(std::string_view s);

// Whether S as a whole is a number: blanks, an optional sign, a decimal
// real number (as above) or "nan" or "inf" in any case, and blanks. Hex
// numbers, "infinity" and everything else are not.
bool text_is_number(std::string_view s);

}  // namespace vp
