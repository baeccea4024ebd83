#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vp
