// The cache of pictures read from files: a file is decoded once while it
// stays the same, again when it changes, refused once it is gone, and the
// pictures used longest ago go first when the cache is over its size.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "formats/codec.h"
#include "platform/picture_cache.h"

namespace vp {
namespace {

std::string write_bmp(const QTemporaryDir& dir, const char* name, int side, QColor colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path_from_qstring(path);
}

TEST(PictureCache, DecodesAFileOnceUntilItChangesOrGoes) {
    QTemporaryDir dir;
    PictureCache cache;
    const std::string path = write_bmp(dir, "a.bmp", 8, Qt::red);
    for (int i = 0; i < 3; ++i) {
        const std::optional<QImage> image = cache.image(path);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelColor(2, 2), QColor(Qt::red));
    }
    EXPECT_EQ(cache.decodes(), 1u);
    // Another picture in the same file (another size) is read again.
    write_bmp(dir, "a.bmp", 12, Qt::blue);
    const std::optional<QImage> changed = cache.image(path);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->width(), 12);
    EXPECT_EQ(changed->pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(cache.decodes(), 2u);
    // A file that is gone is no picture any more.
    ASSERT_TRUE(QFile::remove(to_qstring(path)));
    EXPECT_FALSE(cache.image(path));
    EXPECT_EQ(cache.bytes(), 0u);
    // A file that is no picture is refused, and not decoded again.
    QFile junk(dir.filePath("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    const std::string junk_path = from_qstring(junk.fileName());
    EXPECT_FALSE(cache.image(junk_path));
    EXPECT_FALSE(cache.image(junk_path));
    EXPECT_EQ(cache.decodes(), 3u);
}

TEST(PictureCache, LetsGoOfThePicturesUsedLongestAgoWhenFull) {
    QTemporaryDir dir;
    // Room for about two 32 x 32 pictures of 4 bytes a pixel.
    PictureCache cache(2 * 32 * 32 * 4 + 200);
    const std::string a = write_bmp(dir, "a.bmp", 32, Qt::red), b = write_bmp(dir, "b.bmp", 32, Qt::green),
                      c = write_bmp(dir, "c.bmp", 32, Qt::blue);
    ASSERT_TRUE(cache.image(a));
    ASSERT_TRUE(cache.image(b));
    ASSERT_TRUE(cache.image(a));  // a is now the newer of the two
    ASSERT_TRUE(cache.image(c));  // b goes
    EXPECT_EQ(cache.decodes(), 3u);
    EXPECT_LE(cache.bytes(), size_t(2 * 32 * 32 * 4 + 200));
    ASSERT_TRUE(cache.image(a));
    EXPECT_EQ(cache.decodes(), 3u);
    ASSERT_TRUE(cache.image(b));
    EXPECT_EQ(cache.decodes(), 4u);
}

}  // namespace
}  // namespace vp
