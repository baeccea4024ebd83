#include <gtest/gtest.h>

#include <QFile>

#include "foreign_names.h"
#include "formats/codec.h"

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

TEST(CodecNames, ANameIsStoredInWindows1252OrNotAtAllNeverWithQuestionMarks) {
    const std::string cafe = path_from_qstring(QStringLiteral(u"/home/u/my plans/café plan.vrn"));
    EXPECT_EQ(path_to_stored(cafe), "/home/u/my plans/caf\xE9 plan.vrn");
    EXPECT_EQ(path_to_stored("/home/u/plan.vrn"), "/home/u/plan.vrn");
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const std::string held = path_from_qstring(name_of(c));
        const std::optional<std::string> stored = path_to_stored(held);
        if (c.storable) {
            ASSERT_TRUE(stored);
            EXPECT_EQ(path_from_stored(*stored), held);
            continue;
        }
        EXPECT_FALSE(stored);
        // The note names the name and the character the file cannot hold.
        const std::string note = path_not_stored_note(held, "the settings file");
        EXPECT_NE(note.find(held), std::string::npos) << note;
        EXPECT_NE(note.find("the settings file"), std::string::npos) << note;
        EXPECT_NE(note.find("U+"), std::string::npos) << note;
    }
    // Windows-1252 letters whose bytes form UTF-8 would come back as another
    // name: such a name is not stored either.
    const std::string twin = path_from_qstring(QStringLiteral(u"/home/u/Ã©.vrn"));
    EXPECT_FALSE(path_to_stored(twin));
    EXPECT_NE(path_not_stored_note(twin, "the document").find("another name"), std::string::npos);
}

}  // namespace
}  // namespace vp
