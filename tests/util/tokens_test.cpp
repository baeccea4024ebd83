/*
 * Tests the letter tables of the 8-bit code page, the two splitters that take one token at a time
 * off the front of a text, the UTF-8 character helpers and the check for numbers. A splitter
 * returns a token together with the rest of the text, and the caller passes that rest in again
 * until nothing comes back. The letter tests compare each byte with what Qt says about its
 * character. The 8-bit splitter's cases are run through the UTF-8 splitter as well where they are
 * pure ASCII.
 */
#include <gtest/gtest.h>

#include <QChar>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/codec.h"
#include "util/letters.h"
#include "util/tokens.h"
#include "util/utf8_chars.h"

namespace vp {
namespace {

using TokenList = std::vector<std::string>;

// Every token of Text, front to back, by the 8-bit or the UTF-8 splitter.
TokenList tokens_of(std::string_view text, bool utf8 = false) {
    TokenList out;
    // The splitter returns nothing once no token is left, and that ends the loop; both splitters
    // return the same kind of result.
    while (auto t = utf8 ? text_front_token_utf8(text) : text_front_token(text)) {
        out.emplace_back(t->token);
        text = t->rest;
        // Stops a splitter that fails to shorten the rest, so that such an error shows up as a
        // wrong list and not as a test that never ends.
        if (out.size() > 100) break;
    }
    return out;
}

TEST(Letters, LettersAndCaseAreThoseOfWindows1252) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char c = static_cast<char>(b);
        // Decodes the single byte through the code page, so that Qt's own character data can serve
        // as the expected answer.
        const QChar ch = to_qstring(std::string(1, c)).at(0);
        const CharClass k = char_class(c);
        if (b >= '0' && b <= '9') {
            EXPECT_EQ(k, CharClass::digit);
            continue;
        }
        // A letter is a byte whose character is a letter (the modifier
        // letter circumflex, 0x88, is an accent standing alone); capitals are
        // the upper-case ones, every other letter counts as small.
        EXPECT_EQ(char_is_letter(c), ch.isLetter() && ch.category() != QChar::Letter_Modifier);
        // Letters without case, and the circumflex left out above, are not upper case in Qt
        // either, so the class must not be upper for them.
        if (ch.isLetter()) EXPECT_EQ(k == CharClass::upper, ch.isUpper());
        // The case copies are the character's own, where the code page has it.
        const int up = cp1252_byte(ch.toUpper().unicode());
        // cp1252_byte gives a negative value for a character outside the code page, and the byte
        // must then stay as it is. The micro sign 0xB5 is such a case: its capital is a Greek
        // letter that the code page lacks.
        const int low = cp1252_byte(ch.toLower().unicode());
        EXPECT_EQ(static_cast<unsigned char>(char_upper(c)), up < 0 ? b : up);
        EXPECT_EQ(static_cast<unsigned char>(char_lower(c)), low < 0 ? b : low);
    }
}

TEST(Letters, ClassesOfTheRestOfTheBytes) {
    int symbols = 0;
    for (int b = 0; b < 256; ++b) symbols += char_class(static_cast<char>(b)) == CharClass::symbol;
    // The next line lists 23 different characters. Together with this count it proves that no
    // other byte is in the symbol class.
    EXPECT_EQ(symbols, 23);
    for (char c : std::string_view("!\"$%'()*+,-./:;<=>[]_|~")) EXPECT_EQ(char_class(c), CharClass::symbol) << c;
    for (char c : std::string_view("#&?@\\^`{}\x01\x1B\x7F\x80\xA9\xD7\xF7")) EXPECT_EQ(char_class(c), CharClass::other) << int(c);
    for (char c : {' ', '\t'}) EXPECT_EQ(char_class(c), CharClass::blank);
    for (char c : {'\n', '\v', '\f', '\r', '\x1A'}) EXPECT_EQ(char_class(c), CharClass::line_break);
    EXPECT_EQ(char_class('\0'), CharClass::end);
}

TEST(Letters, CaseCopiesKeepTheLength) {
    // The literals are split after \xDF because the following "e" would otherwise be read as
    // another digit of the hexadecimal escape. The sharp s stays, since its capital form "SS"
    // would change the length.
    EXPECT_EQ(text_upper("Na\xEFve \xE9t\xE9 stra\xDF" "e 3+x"), "NA\xCFVE \xC9T\xC9 STRA\xDF" "E 3+X");
    EXPECT_EQ(text_lower("\x8A\x8C\x8E\x9F\xC0\xDE"), "\x9A\x9C\x9E\xFF\xE0\xFE");
    // 0xFF has its capital at 0x9F, far from the usual distance of 32, while the other two bytes
    // have no capital in the code page.
    EXPECT_EQ(text_upper("\xFF\xB5\x83"), "\x9F\xB5\x83");
    EXPECT_EQ(text_upper(""), "");
}

TEST(FrontToken, FailsOnNothingButBlanksAndLineBreaks) {
    // The last text needs its explicit length 5 to reach past the byte 0; the splitter stops at
    // that byte and never gets to "abc".
    for (std::string_view text : {std::string_view(""), std::string_view("   "), std::string_view("\r\n\n"),
                                  std::string_view(" \t\x1A\v\f"), std::string_view(" \0abc", 5)})
        EXPECT_FALSE(text_front_token(text)) << text;
}

TEST(FrontToken, RestKeepsTheBlanksAfterTheToken) {
    auto first = text_front_token("  Hello, world");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->token, "Hello");
    // The rest starts right behind the token. Blanks are skipped at the front of the next call, so
    // a caller can still see whether two tokens touched.
    EXPECT_EQ(first->rest, ", world");
    auto second = text_front_token(first->rest);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->token, ",");
    EXPECT_EQ(second->rest, " world");
}

TEST(FrontToken, SplitsTextsIntoTheirTokens) {
    // The text is a view and not a C string, so that a case can carry a byte 0 inside it.
    struct Case { std::string_view text; TokenList tokens; };
    // A part that does not complete a number is left for the next token: "3. x" gives "3" and ".",
    // since no digit follows the point. Without a fraction only a negative exponent joins, so
    // "1e-5" is one token and "1e+5" is four, while "1.5e+3" stays whole. Hexadecimal numbers must
    // fit 32 bits: 0xFFFFFFFF is one token, but 0x100000000 falls apart into "0" and a name.
    // Decimal numbers have no such limit.
    const Case cases[] = {
        // names
        {"don't", {"don", "'", "t"}},
        {"well-known", {"well", "-", "known"}},
        {"abc_1 _abc ab12", {"abc_1", "_abc", "ab12"}},
        {"_+", {"_", "+"}},
        {"na\xEFve \xC9" "COLE", {"na\xEFve", "\xC9" "COLE"}},
        {"a\xD7" "b", {"a", "\xD7", "b"}},
        {"a#b @x", {"a", "#", "b", "@", "x"}},
        {"\"quoted text\"", {"\"", "quoted", "text", "\""}},
        {"x\ty\r\nz\x01", {"x", "y", "z", "\x01"}},
        // decimal numbers
        {"3.14 1e-5 1E-5", {"3.14", "1e-5", "1E-5"}},
        {"3. x", {"3", ".", "x"}},
        {"2-3", {"2", "-", "3"}},
        {"12ab", {"12", "ab"}},
        {"1.2.3", {"1.2", ".", "3"}},
        {"7e", {"7", "e"}},
        {"1e+5", {"1", "e", "+", "5"}},
        {"1.5e+3", {"1.5e+3"}},
        {"1.5e", {"1.5", "e"}},
        {"1e-x", {"1", "e", "-", "x"}},
        {".5", {".", "5"}},
        {"007", {"007"}},
        {"5\x80", {"5", "\x80"}},
        // hexadecimal and octal
        {"0x1F 0X1f 0o17", {"0x1F", "0X1f", "0o17"}},
        {"0x", {"0", "x"}},
        {"0xg", {"0", "xg"}},
        {"0o8", {"0", "o8"}},
        {"0x1.5", {"0", "x1", ".", "5"}},
        {"0x1e-5", {"0x1e", "-", "5"}},
        // beyond 32 bits
        {"4294967295 0xFFFFFFFF", {"4294967295", "0xFFFFFFFF"}},
        {"4294967296", {"4294967296"}},
        {"99999999999.5x", {"99999999999.5", "x"}},
        {"0x100000000", {"0", "x100000000"}},
        // a byte 0 ends the text
        {std::string_view("a\0b", 3), {"a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
    // The UTF-8 splitter gives the same tokens wherever a text is ASCII.
    for (const Case& c : cases)
        if (std::all_of(c.text.begin(), c.text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
            EXPECT_EQ(tokens_of(c.text, true), c.tokens) << c.text;
}

// A u8 literal consists of char8_t, which does not convert to std::string, so its bytes are read
// as char. The copy ends at the first byte 0.
std::string u8s(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

// A word of any script is one token, all its bytes; a character that is no
// letter is a token alone, whole.
TEST(FrontTokenUtf8, SplitsWordsOfEveryScriptWhole) {
    struct Case { std::string text; std::vector<std::string> tokens; };
    // A broken byte also ends the word around it: "ab", 0xE9 and "cd" come out as three tokens.
    // The last case gives its length so that the byte 0 between two letters is part of the text.
    const Case cases[] = {
        {u8s(u8"The café in München"), {"The", u8s(u8"café"), "in", u8s(u8"München")}},
        {u8s(u8"Zażółć gęślą jaźń."), {u8s(u8"Zażółć"), u8s(u8"gęślą"), u8s(u8"jaźń"), "."}},
        {u8s(u8"Привет, мир!"), {u8s(u8"Привет"), ",", u8s(u8"мир"), "!"}},
        {u8s(u8"Καλημέρα κόσμε;"), {u8s(u8"Καλημέρα"), u8s(u8"κόσμε"), ";"}},
        {u8s(u8"日本語の文章。コーヒー"), {u8s(u8"日本語の文章"), u8s(u8"。"), u8s(u8"コーヒー")}},
        // a combining accent belongs to its letter; digits and "_" go on a name
        {u8s(u8"cafe\u0301 x_1é2"), {u8s(u8"cafe\u0301"), u8s(u8"x_1é2")}},
        // signs are tokens alone; numbers as in the 8-bit splitter
        {u8s(u8"3.14€ a→b — 2e5"), {"3.14", u8s(u8"€"), "a", u8s(u8"→"), "b", u8s(u8"—"), "2e5"}},
        {u8s(u8"😀x"), {u8s(u8"😀"), "x"}},
        // a byte that begins no character stands alone
        {"ab\xE9" "cd \xC3", {"ab", "\xE9", "cd", "\xC3"}},
        {std::string("\xD0\x9F\0\xD0\x9F", 5), {u8s(u8"П")}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text, true), c.tokens) << c.text;
}

TEST(Utf8Chars, CountCutAndStepByCharacters) {
    const std::string text = u8s(u8"aПё日😀");  // 1 + 2 + 2 + 3 + 4 bytes
    EXPECT_EQ(utf8_length(text), 5u);
    EXPECT_EQ(utf8_length(""), 0u);
    // The index is the number of characters and the value their size in bytes: three characters
    // take 1 + 2 + 2 = 5. Asking for 6 of the 5 characters gives the full 12 again.
    const size_t prefixes[] = {0, 1, 3, 5, 8, 12, 12};
    for (size_t n = 0; n < std::size(prefixes); ++n) EXPECT_EQ(utf8_prefix_size(text, n), prefixes[n]) << n;
    EXPECT_EQ(utf8_advance(text, 1, 2), 5u);
    // The last character takes 4 bytes, from 8 to 12, and the two steps left over add 1 each. The
    // result 14 lies beyond the text, so a caller has to compare it with the size before using it.
    EXPECT_EQ(utf8_advance(text, 8, 3), 14u);  // past the end a character is a byte
    // Each pair holds the offset where a character ends and the offset where that same character
    // starts.
    const size_t befores[][2] = {{1, 0}, {3, 1}, {5, 3}, {8, 5}, {12, 8}};
    for (const auto& b : befores) EXPECT_EQ(utf8_char_before(text, b[0]), b[1]) << b[0];
    EXPECT_EQ(utf8_char_at(text, 8).ch, U'😀');
    EXPECT_EQ(utf8_lower(u8s(u8"ÉCOLE Привет ΚΌΣΜΕ ŁÓDŹ")), u8s(u8"école привет κόσμε łódź"));
    EXPECT_EQ(utf8_lower("ABC def"), "abc def");
    for (char32_t ch : {U'a', U'Z', U'é', U'Ł', U'П', U'Σ', U'日', U'の', U'ー'}) EXPECT_TRUE(char32_is_letter(ch)) << uint32_t(ch);
    for (char32_t ch : {U'1', U'_', U' ', U'€', U'—', U'。', U'\u0301'}) EXPECT_FALSE(char32_is_letter(ch)) << uint32_t(ch);
    // Digits, the underscore and combining accents are no letters, yet they belong to a name. This
    // is what keeps "x_1é2" and an "e" with a separate accent in one token.
    for (char32_t ch : {U'1', U'_', U'\u0301', U'٣'}) EXPECT_TRUE(char32_is_name_char(ch)) << uint32_t(ch);
}

TEST(NumberTest, AcceptsWholeDecimalNumbersNanAndInf) {
    // The check covers the whole text and is wider than the splitters: "5.", "+.5" and "1E+5"
    // count as numbers here, and blanks around the number are allowed.
    for (std::string_view yes : {"12", "3.14", "1e-5", "1E+5", "5.", "+.5", " -2.5 ", "inf", "NaN", "-INF", "4294967296"})
        EXPECT_TRUE(text_is_number(yes)) << yes;
    // Several of these, such as "0x1F", "infinity" and "nan(1)", are accepted by the C library's
    // strtod, so its answer alone would not be enough.
    for (std::string_view no : {"", " ", "12ab", "e", "1e", ".", "-", "+e5", "0x1F", "0x1p3", "infinity", "nan(1)", "1 2", "in"})
        EXPECT_FALSE(text_is_number(no)) << no;
}

}  // namespace
}  // namespace vp
