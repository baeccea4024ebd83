#include <gtest/gtest.h>

#include "formats/codec.h"

#include <optional>
#include <string>

namespace vp {
namespace {

TEST(Codec, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    EXPECT_EQ(from_qstring(to_qstring(all)), all);
}

TEST(Codec, MapsTheWindowsBlockAndLatin1) {
    EXPECT_EQ(to_qstring("\x80"), QString(QChar(0x20AC)));  // euro sign
    EXPECT_EQ(to_qstring("\x93quoted\x94"), QString::fromUtf8("\u201Cquoted\u201D"));
    EXPECT_EQ(to_qstring("caf\xE9"), QString::fromUtf8("caf\u00E9"));
    EXPECT_EQ(from_qstring(QString::fromUtf8("\u2013 \u20AC")), "\x96 \x80");
}

TEST(Codec, CharactersTheCodePageLacksBecomeOneQuestionMarkEach) {
    // A Greek letter and a character outside the basic plane.
    EXPECT_EQ(from_qstring(QString::fromUtf8("a\u03B1b\U0001F600c")), "a?b?c");
}

std::string u8s(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

// A UTF-8 text in Windows-1252, where the code page holds it (composed
// first), and the size of its plain text file: one byte a character, else
// its UTF-8.
TEST(Codec, Utf8TextInWindows1252WhereTheCodePageHoldsIt) {
    struct Case { std::string utf8; std::optional<std::string> cp1252; size_t file_size; };
    const Case cases[] = {
        {"plain", "plain", 5},
        {u8s(u8"The café in München"), "The caf\xE9 in M\xFCnchen", 19},
        {u8s(u8"cafe\u0301"), "caf\xE9", 6},  // the file keeps the accent apart
        {u8s(u8"Kraków — 5 €"), "Krak\xF3w \x97 5 \x80", 12},
        {u8s(u8"Łódź"), std::nullopt, 7},
        {u8s(u8"Привет, мир"), std::nullopt, 20},
        {u8s(u8"Καλημέρα"), std::nullopt, 16},
        {u8s(u8"日本語"), std::nullopt, 9},
        {u8s(u8"ab 😀"), std::nullopt, 7},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252_of_utf8(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(text_file_size(c.utf8), c.file_size) << c.utf8;
        EXPECT_EQ(text_file_size(c.utf8), text_file_bytes(c.utf8).size()) << c.utf8;
    }
}

TEST(Codec, Utf8CharactersAreDecodedWholeOrNotAtAll) {
    struct Case { std::string bytes; char32_t ch; size_t size; };
    const Case cases[] = {
        {"a", U'a', 1}, {u8s(u8"é"), U'é', 2}, {u8s(u8"日"), U'日', 3}, {u8s(u8"😀"), U'😀', 4},
        {"\xE9t", 0xFFFD, 1},          // Windows-1252, not UTF-8
        {"\xC3", 0xFFFD, 1},           // cut short
        {"\xC0\xAF", 0xFFFD, 1},       // overlong
        {"\xED\xA0\x80", 0xFFFD, 1},   // a surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1},  // beyond Unicode
    };
    for (const Case& c : cases) {
        const Utf8Char got = utf8_char_at(c.bytes, 0);
        EXPECT_EQ(uint32_t(got.ch), uint32_t(c.ch)) << c.bytes;
        EXPECT_EQ(got.size, c.size) << c.bytes;
    }
    EXPECT_TRUE(text_is_ascii("plain, 3 < 4"));
    EXPECT_FALSE(text_is_ascii(u8s(u8"café")));
    EXPECT_FALSE(text_is_ascii("caf\xE9"));
    EXPECT_TRUE(text_is_utf8(u8s(u8"café")));
    EXPECT_FALSE(text_is_utf8("caf\xE9"));
    EXPECT_FALSE(text_is_utf8("plain"));
    EXPECT_TRUE(text_is_utf8("\xEF\xBB\xBFplain"));
}

}  // namespace
}  // namespace vp
