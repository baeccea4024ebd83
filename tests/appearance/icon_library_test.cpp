/*
 * Checks where an icon's picture comes from: the built-in table for standard numbers, or an icon
 * file in the program folder for user numbers. A picture that cannot be had is replaced by the
 * fallback, and the recorded message boxes show that this is reported once, not at each request.
 * Tests put files into the folder first and then, where the list of user icons matters, run
 * icon_scan_user_files before they ask. The crop of a clipboard image is checked without a
 * document.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <map>

#include "appearance/context.h"
#include "appearance/icon_library.h"
#include "test_support.h"

namespace vp {
namespace {

using IconLibrary = test::ContextTest<AppearanceContext>;

std::string fixture(const std::string& name) { return std::string(VORNPAD_FIXTURES) + "/objects/" + name; }

// Leaves an empty file. ASSERT_TRUE returns from the function it stands in, so this one must be
// void, and a failure here does not stop the calling test.
void touch(const std::string& path) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(IconTable, KeepsItsWrittenOrderAndCategories) {
    const std::vector<IconRow>& t = icon_builtin_table();
    ASSERT_EQ(t.size(), 116u);
    EXPECT_EQ(t[4].number, 212);
    EXPECT_EQ(t[88].number, 928);
    EXPECT_EQ(t[0].bitmap, icon_fallback_bitmap);
    // Categories are bits and an icon may carry several: the counts below add up to 153 for the 99
    // icons that have a category. Bit 64 is tried too and is absent from the expected map, so no
    // built-in icon may carry it.
    std::map<int, int> with_bit;
    int without = 0;
    for (const IconRow& r : t) {
        if (r.categories == 0) ++without;
        for (int bit = 1; bit <= 64; bit <<= 1)
            if (r.categories & bit) ++with_bit[bit];
    }
    EXPECT_EQ(with_bit, (std::map<int, int>{{1, 75}, {2, 21}, {4, 15}, {8, 15}, {16, 20}, {32, 7}}));
    EXPECT_EQ(without, 17);
}

TEST_F(IconLibrary, AMissingUserFileFallsBackToIcon201WithOneReport) {
    const QImage fallback = icon_bitmap(prog(), 201);
    ASSERT_FALSE(fallback.isNull());
    EXPECT_TRUE(boxes().shown.empty());
    // All three requests must give the fallback, but the box count below allows a report for one
    // of them only.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icon_bitmap(prog(), 5), fallback);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_NE(boxes().texts()[0].find("Loading "), std::string::npos);
    EXPECT_NE(boxes().texts()[0].find("icon5.bmp"), std::string::npos);
}

TEST_F(IconLibrary, UserIconsAreBitmapFilesOfTheProgramFolder) {
    ASSERT_TRUE(QFile::copy(QString::fromStdString(fixture("blue.bmp")), QString::fromStdString(path("icon1001.bmp"))));
    // The picture keeps the 8 by 8 size of its file; it is not stretched to the usual 28.
    EXPECT_EQ(icon_bitmap(prog(), 1001).size(), QSize(8, 8));
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(IconLibrary, UnreadableOrLyingPicturesGiveTheFallback) {
    for (const char* name : {"truncated.bmp", "lying.bmp", "notabitmap.bmp"})
        EXPECT_FALSE(icon_read_user_file(fixture(name))) << name;
    // A header that claims a picture of 60000 x 60000 pixels is refused
    // before anything is allocated for it.
    QByteArray huge("BM");
    huge.append(QByteArray(12, '\0'));
    const uint32_t header[] = {40, 60000, 60000};
    huge.append(reinterpret_cast<const char*>(header), sizeof header);
    // One plane and 24 bits a pixel. The length is given because the bytes contain zeros, at which
    // a plain string would end.
    huge.append("\x01\x00\x18\x00", 4);
    huge.append(QByteArray(64, '\0'));
    QFile f(QString::fromStdString(path("icon1002.bmp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(huge);
    // Closing writes out what is still buffered, so that the reader sees the whole file.
    f.close();
    EXPECT_FALSE(icon_read_user_file(path("icon1002.bmp")));
}

TEST_F(IconLibrary, TheScanTakesIconFilesFrom1001To1128AnyCase) {
    for (const char* name : {"ICON1005.BMP", "icon999.bmp", "icon1129.bmp", "myicon1001.bmp", "iconx.bmp", "icon1010.txt"})
        touch(path(name));
    // The files are empty, so the scan goes by name alone. 999 and 1129 are out of range, and the
    // other rejected names have a wrong beginning, no number or another extension.
    icon_scan_user_files(prog());
    EXPECT_EQ(prog().appearance.user_icons, (std::vector<UserIconFile>{{1005, "icon1005.bmp"}}));
    EXPECT_TRUE(icon_is_available(prog(), 1005));
    EXPECT_FALSE(icon_is_available(prog(), 1006));
    EXPECT_TRUE(icon_is_available(prog(), 201));
}

TEST_F(IconLibrary, TheFirstFreeNumberFillsTheLowestGap) {
    for (const char* name : {"icon1001.bmp", "icon1002.bmp", "icon1003.bmp"}) touch(path(name));
    // No scan comes before this or after the removal below: the answer follows the files on disk.
    EXPECT_EQ(icon_first_free_number(prog(), 1001), 1004);
    QFile::remove(QString::fromStdString(path("icon1002.bmp")));
    EXPECT_EQ(icon_first_free_number(prog(), 1001), 1002);
}

TEST_F(IconLibrary, TheBrowsersPictureOfANumberSaysWhereItCameFrom) {
    EXPECT_EQ(icon_load_picture(prog(), 201).description, "standard icon");
    // Number 1007 has no file and is not in the scanned list, so the description alone tells of it
    // and no box appears.
    const IconPicture missing = icon_load_picture(prog(), 1007);
    EXPECT_EQ(missing.description, "Cannot find " + path("icon1007.bmp"));
    EXPECT_FALSE(missing.picture.isNull());
    EXPECT_TRUE(boxes().shown.empty());
    // A listed file that cannot be read is reported once.
    QFile::copy(QString::fromStdString(fixture("truncated.bmp")), QString::fromStdString(path("icon1008.bmp")));
    icon_scan_user_files(prog());
    icon_load_picture(prog(), 1008);
    icon_load_picture(prog(), 1008);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().texts()[0].rfind("Cannot open ", 0), 0u);
}

TEST(IconClipboard, TheCentreSpanTakesTheMiddle28PixelsOfALargerImage) {
    const std::pair<int32_t, Span> cases[] = {
        {10, {0, 10}}, {28, {0, 28}}, {29, {0, 29}}, {30, {1, 29}}, {100, {36, 64}}};
    // Sizes up to 29 are kept whole. From 30 on the span starts at half the surplus over 28, and
    // its end is exclusive: 100 gives 36 to 64.
    for (auto [size, span] : cases) EXPECT_EQ(icon_centre_span(size), span) << size;
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The first and last pixels of the crop: columns 36 to 63 of 100 and rows 16 to 43 of 60. They
    // must arrive in opposite corners of the icon.
    image.setPixelColor(36, 16, Qt::red);
    image.setPixelColor(63, 43, Qt::blue);
    const QImage icon = icon_from_clipboard_image(image);
    EXPECT_EQ(icon.size(), QSize(28, 28));
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(27, 27), QColor(Qt::blue));
}

TEST(IconArt, EveryBuiltInPictureAndThePlaceholderRender) {
    int missing = 0;
    for (const IconRow& r : icon_builtin_table())
        if (!icon_resource_picture(r.bitmap)) ++missing, ADD_FAILURE() << r.number;
    EXPECT_EQ(missing, 0);
    const std::optional<QImage> grey = icon_resource_picture(icon_placeholder_bitmap);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->size(), QSize(28, 28));
}

}  // namespace
}  // namespace vp
