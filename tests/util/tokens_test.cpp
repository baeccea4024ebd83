#include <gtest/gtest.h>

#include <QChar>
#include <QString>

#include <string>
#include <vector>

#include "formats/codec.h"
#include "util/letters.h"
#include "util/tokens.h"

namespace vp {
namespace {

using TokenList = std::vector<std::string>;

// Every token of Text, front to back.
TokenList tokens_of(std::string_view text) {
    TokenList out;
    while (auto t = text_front_token(text)) {
        out.emplace_back(t->token);
        text = t->rest;
        if (out.size() > 100) break;
    }
    return out;
}

TEST(Letters, LettersAndCaseAreThoseOfWindows1252) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char c = static_cast<char>(b);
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
        if (ch.isLetter()) EXPECT_EQ(k == CharClass::upper, ch.isUpper());
        // The case copies are the character's own, where the code page has it.
        const int up = cp1252_byte(ch.toUpper().unicode());
        const int low = cp1252_byte(ch.toLower().unicode());
        EXPECT_EQ(static_cast<unsigned char>(char_upper(c)), up < 0 ? b : up);
        EXPECT_EQ(static_cast<unsigned char>(char_lower(c)), low < 0 ? b : low);
    }
}

TEST(Letters, ClassesOfTheRestOfTheBytes) {
    int symbols = 0;
    for (int b = 0; b < 256; ++b) symbols += char_class(static_cast<char>(b)) == CharClass::symbol;
    EXPECT_EQ(symbols, 23);
    for (char c : std::string_view("!\"$%'()*+,-./:;<=>[]_|~")) EXPECT_EQ(char_class(c), CharClass::symbol) << c;
    for (char c : std::string_view("#&?@\\^`{}\x01\x1B\x7F\x80\xA9\xD7\xF7")) EXPECT_EQ(char_class(c), CharClass::other) << int(c);
    for (char c : {' ', '\t'}) EXPECT_EQ(char_class(c), CharClass::blank);
    for (char c : {'\n', '\v', '\f', '\r', '\x1A'}) EXPECT_EQ(char_class(c), CharClass::line_break);
    EXPECT_EQ(char_class('\0'), CharClass::end);
}

TEST(Letters, CaseCopiesKeepTheLength) {
    EXPECT_EQ(text_upper("Na\xEFve \xE9t\xE9 stra\xDF" "e 3+x"), "NA\xCFVE \xC9T\xC9 STRA\xDF" "E 3+X");
    EXPECT_EQ(text_lower("\x8A\x8C\x8E\x9F\xC0\xDE"), "\x9A\x9C\x9E\xFF\xE0\xFE");
    EXPECT_EQ(text_upper("\xFF\xB5\x83"), "\x9F\xB5\x83");
    EXPECT_EQ(text_upper(""), "");
}

TEST(FrontToken, FailsOnNothingButBlanksAndLineBreaks) {
    for (std::string_view text : {std::string_view(""), std::string_view("   "), std::string_view("\r\n\n"),
                                  std::string_view(" \t\x1A\v\f"), std::string_view(" \0abc", 5)})
        EXPECT_FALSE(text_front_token(text)) << text;
}

TEST(FrontToken, RestKeepsTheBlanksAfterTheToken) {
    auto first = text_front_token("  Hello, world");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->token, "Hello");
    EXPECT_EQ(first->rest, ", world");
    auto second = text_front_token(first->rest);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->token, ",");
    EXPECT_EQ(second->rest, " world");
}

TEST(FrontToken, SplitsTextsIntoTheirTokens) {
    struct Case { std::string_view text; TokenList tokens; };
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
}

TEST(NumberTest, AcceptsWholeDecimalNumbersNanAndInf) {
    for (std::string_view yes : {"12", "3.14", "1e-5", "1E+5", "5.", "+.5", " -2.5 ", "inf", "NaN", "-INF", "4294967296"})
        EXPECT_TRUE(text_is_number(yes)) << yes;
    for (std::string_view no : {"", " ", "12ab", "e", "1e", ".", "-", "+e5", "0x1F", "0x1p3", "infinity", "nan(1)", "1 2", "in"})
        EXPECT_FALSE(text_is_number(no)) << no;
}

}  // namespace
}  // namespace vp
