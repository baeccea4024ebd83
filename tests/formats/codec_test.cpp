#include <gtest/gtest.h>

#include <QFile>

#include "foreign_names.h"
#include "formats/codec.h"

#include <optional>
#include <string>
#include <vector>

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


using test::foreign_names;
using test::ForeignName;

QString name_of(const ForeignName& c) { return "/home/u/" + c.folder + '/' + c.stem + ".vrn"; }

TEST(CodecNames, ANameIsHeldAsTheSystemsUnicodeNameAndGivenToTheSystemAsQtGivesIt) {
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const QString name = name_of(c);
        const std::string held = path_from_qstring(name);
        EXPECT_EQ(held, name.toUtf8().toStdString());
        EXPECT_EQ(path_to_qstring(held), name);
        EXPECT_EQ(to_native_path(held), QFile::encodeName(name));
        EXPECT_EQ(from_native_path(QFile::encodeName(name)), held);
    }
}

TEST(CodecNames, AStoredNameReadsAsUtf8WhenItIsValidUtf8AndElseAsWindows1252) {
    const struct {
        std::string stored;
        QString read;
    } cases[] = {
        {"C:\\plans\\index.vrn", QStringLiteral(u"C:\\plans\\index.vrn")},
        {"/home/u/caf\xE9 plan.vrn", QStringLiteral(u"/home/u/café plan.vrn")},
        {"/home/u/\x80uro\x9Fs.vrn", QStringLiteral(u"/home/u/€uroŸs.vrn")},
        {QStringLiteral(u"/home/u/Łódź plan.vrn").toUtf8().toStdString(), QStringLiteral(u"/home/u/Łódź plan.vrn")},
        {QStringLiteral(u"/home/u/書類/計画.vrn").toUtf8().toStdString(), QStringLiteral(u"/home/u/書類/計画.vrn")},
        // Cut short, overlong or a lone continuation byte: no UTF-8.
        {"/home/u/\xC5", QStringLiteral(u"/home/u/Å")},
        {"/home/u/\xC0\xAF", QStringLiteral(u"/home/u/À¯")},
        {"/home/u/\xA9 2024", QStringLiteral(u"/home/u/© 2024")},
    };
    for (const auto& c : cases) EXPECT_EQ(path_to_qstring(path_from_stored(c.stored)), c.read) << c.stored;
}

// A name is stored in Windows-1252 where that code page holds it and its
// bytes read back as the name; every other name in UTF-8, which reads back
// as itself. Never with "?" in place of a character.
TEST(CodecNames, ANameIsStoredInWindows1252WhereThatHoldsItElseInUtf8AndReadsBackAsItself) {
    struct Case {
        std::string what;
        QString name;
        bool in_windows_1252;
    };
    std::vector<Case> cases = {
        {"ASCII", QStringLiteral(u"/home/u/plan.vrn"), true},
        {"an emoji", QStringLiteral(u"/home/u/ideas 💡.vrn"), false},
        {"a letter with a combining accent", QStringLiteral(u"/home/u/café.vrn"), false},
        // Windows-1252 letters whose bytes form UTF-8 would come back as
        // another name.
        {"Windows-1252 letters that form UTF-8", QStringLiteral(u"/home/u/Ã©.vrn"), false},
    };
    for (const ForeignName& c : foreign_names) cases.push_back({c.what, name_of(c), c.storable});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string held = path_from_qstring(c.name);
        const std::optional<std::string> stored = path_to_stored(held);
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, c.in_windows_1252 ? from_qstring(c.name) : held);
        EXPECT_EQ(path_from_stored(*stored), held);
        EXPECT_EQ(stored->find('?'), std::string::npos);
    }
    EXPECT_EQ(path_to_stored(path_from_qstring(QStringLiteral(u"/home/u/my plans/café plan.vrn"))),
              "/home/u/my plans/caf\xE9 plan.vrn");
    // A name that reads back as another either way, which only a name that
    // begins with a byte-order mark does, is not stored, and the note says
    // why.
    const std::string marked = path_from_qstring(QStringLiteral(u"\uFEFFplan.vrn"));
    EXPECT_FALSE(path_to_stored(marked));
    const std::string note = path_not_stored_note(marked, "the settings file");
    EXPECT_NE(note.find(marked), std::string::npos) << note;
    EXPECT_NE(note.find("the settings file"), std::string::npos) << note;
    EXPECT_NE(note.find("another name"), std::string::npos) << note;
}

// A name on the disk is shown with every byte that is no UTF-8 as \xNN:
// the user sees which name cannot be opened, and that it is not the name
// Windows-1252 would read.
TEST(CodecNames, ANameThatIsNoUtf8IsToldApartAndShownWithItsOtherBytesAsHex) {
    const struct {
        std::string native;
        bool utf8;
        std::string shown;
    } cases[] = {
        {"/home/u/plan.vrn", true, "/home/u/plan.vrn"},
        {QStringLiteral(u"/home/u/Łódź plan.vrn").toUtf8().toStdString(), true,
         QStringLiteral(u"/home/u/Łódź plan.vrn").toUtf8().toStdString()},
        {"/home/u/caf\xE9.vrn", false, "/home/u/caf\\xE9.vrn"},
        {QStringLiteral(u"/home/u/Łódź/").toUtf8().toStdString() + "\x80uro\xC3", false,
         QStringLiteral(u"/home/u/Łódź/").toUtf8().toStdString() + "\\x80uro\\xC3"},
        {"/home/u/\xC0\xAF", false, "/home/u/\\xC0\\xAF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(native_name_is_utf8(c.native), c.utf8) << c.shown;
        EXPECT_EQ(native_name_shown(c.native), c.shown);
        if (!c.utf8) EXPECT_NE(path_not_utf8_note(c.native).find(c.shown), std::string::npos);
    }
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
