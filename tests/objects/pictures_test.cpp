#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "objects/context.h"
#include "objects/object_labels.h"
#include "platform/dib_files.h"
#include "platform/wmf.h"
#include "file_contents.h"
#include "render_support.h"
#include "test_support.h"

namespace vp {
namespace {

const QColor picture_white(Qt::white);

QByteArray read_fixture(const std::string& name) {
    const std::optional<std::string> bytes = test::file_contents(test::fixture(name));
    EXPECT_TRUE(bytes) << name;
    return QByteArray::fromStdString(bytes.value_or(""));
}

TEST(PictureFiles, GoodFilesAreRead) {
    const auto bmp = picture_read_bmp(read_fixture("blue.bmp"));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->size(), QSize(8, 8));
    EXPECT_EQ(bmp->pixelColor(3, 3), QColor(0, 0, 255));
    const auto ico = picture_read_ico(read_fixture("green.ico"));
    ASSERT_TRUE(ico);
    EXPECT_EQ(ico->size(), QSize(8, 8));
    EXPECT_EQ(ico->pixelColor(3, 3).green(), 200);
}

TEST(PictureFiles, BrokenFilesAreRefused) {
    for (const char* name : {"truncated.bmp", "lying.bmp", "notabitmap.bmp"})
        EXPECT_FALSE(picture_read_file(test::fixture(name))) << name;
    // Every cut of a good file is refused or read whole, never read past.
    const QByteArray good = read_fixture("blue.bmp");
    for (qsizetype n = 0; n < good.size(); ++n) EXPECT_FALSE(picture_read_bmp(good.left(n))) << n;
    const QByteArray icon = read_fixture("green.ico");
    for (qsizetype n = 0; n < icon.size(); ++n) EXPECT_FALSE(picture_read_ico(icon.left(n))) << n;
    // An icon whose directory points beyond the file.
    QByteArray lying = icon;
    lying[6 + 12] = char(0x70);
    EXPECT_FALSE(picture_read_ico(lying));
}

// A document names its picture files: a named pipe or a device under such a
// name is refused at once, never opened and waited on.
TEST(PictureFiles, PipesAndDevicesAreRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const std::string pipe = dir.filePath("pipe.bmp").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = dir.filePath("device.wmf").toStdString();
    ASSERT_TRUE(QFile::link("/dev/zero", QString::fromStdString(device)));
    for (const std::string& name : {pipe, device}) {
        EXPECT_FALSE(picture_read_file(name)) << name;
        std::string why;
        EXPECT_FALSE(WmfPicture::load_file(name, &why)) << name;
        EXPECT_EQ(why, "not a file");
    }
}

TEST(Metafiles, GoodFileIsParsedAndPlayed) {
    std::string why;
    const auto wmf = WmfPicture::parse(read_fixture("red.wmf"), &why);
    ASSERT_TRUE(wmf) << why;
    EXPECT_TRUE(wmf->has_placeable_header());
    EXPECT_EQ(wmf->frame(), (Rct{0, 0, 100, 100}));
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    wmf->play(painter, QRect(0, 0, 200, 200));
    painter.end();
    EXPECT_EQ(image.pixelColor(100, 60), QColor(255, 0, 0));  // inside the rectangle
    EXPECT_EQ(image.pixelColor(5, 195), QColor(Qt::white));   // outside it
    bool edge = false;  // its left edge in the blue pen
    for (int x = 17; x <= 22; ++x) edge = edge || image.pixelColor(x, 100) == QColor(0, 0, 255);
    EXPECT_TRUE(edge);
    EXPECT_EQ(image.pixelColor(100, 100), QColor(0, 0, 255));  // the diagonal line
}

TEST(Metafiles, MalformedFilesAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"truncated.wmf", "no end record"},
        {"overflow.wmf", "object table overflow"},
        {"badcount.wmf", "count beyond the record"},
        {"badindex.wmf", "object index beyond the table"},
        {"blue.bmp", "no metafile header"},
    };
    for (auto [name, reason] : cases) {
        std::string why;
        EXPECT_FALSE(WmfPicture::parse(read_fixture(name), &why)) << name;
        EXPECT_EQ(why, reason) << name;
    }
    // A record whose size reaches beyond the file.
    QByteArray lying = read_fixture("red.wmf");
    lying[22 + 18] = char(0x7F);
    std::string why;
    EXPECT_FALSE(WmfPicture::parse(lying, &why));
    EXPECT_EQ(why, "record beyond the end of the file");
    // Every cut of a good file is refused.
    const QByteArray good = read_fixture("red.wmf");
    for (qsizetype n = 0; n < good.size(); ++n) EXPECT_FALSE(WmfPicture::parse(good.left(n))) << n;
}

class PictureObjects : public test::ContextTest<ObjectsContext> {};

TEST_F(PictureObjects, BitmapIconAndMetafilePicturesAreDrawn) {
    // Size 45: each pixel becomes 10 units, so 8 pixels make 80 units.
    prog().doc.j.append(test::make_object(1, 169, 500, 500, "", 4, 45, 0, test::fixture("blue.bmp")));
    prog().doc.j.append(test::make_object(2, 169, 1000, 500, "", 4, 45, 0, test::fixture("green.ico")));
    // Size 5 on a client area 900 pixels high: 100 x 5 x 0.495 = 247.5 pixels.
    prog().doc.j.append(test::make_object(3, 169, 1800, 600, "", 4, 5, 0, test::fixture("red.wmf")));
    const auto out = test::render_level(prog(), 0, 1400, 700, 900);
    EXPECT_EQ(obj_get_rect(prog(), 1), (Rct{460, 540, 540, 460}));
    EXPECT_EQ(out.at(500, 500), QColor(0, 0, 255));
    EXPECT_EQ(obj_get_rect(prog(), 2), (Rct{960, 540, 1040, 460}));
    EXPECT_EQ(out.at(1000, 500).green(), 200);
    const auto wmf = obj_get_rect(prog(), 3);
    ASSERT_TRUE(wmf);
    EXPECT_NEAR(wmf->right - wmf->left, 495, 2);
    EXPECT_NEAR(wmf->top - wmf->bottom, 495, 2);
    EXPECT_EQ(out.at(1860, 600), QColor(255, 0, 0));
    EXPECT_EQ(out.at(1800 + 240, 600), picture_white);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(PictureObjects, PicturesKeepTheCaseOfTheirFolderAndName) {
    // File names are case-sensitive: a picture is looked for under its name
    // as the document writes it, and its extension is recognised in any case.
    ASSERT_TRUE(QDir(home_.path()).mkpath("My Pictures"));
    const std::pair<const char*, const char*> files[] = {
        {"blue.bmp", "My Pictures/Blue.BMP"}, {"green.ico", "My Pictures/Green.ico"}, {"red.wmf", "My Pictures/Red.Wmf"}};
    for (auto [from, to] : files)
        ASSERT_TRUE(QFile::copy(QString::fromStdString(test::fixture(from)), QString::fromStdString(path(to))));
    prog().doc.j.append(test::make_object(1, 169, 500, 500, "", 4, 45, 0, path(files[0].second)));
    prog().doc.j.append(test::make_object(2, 169, 1000, 500, "", 4, 45, 0, path(files[1].second)));
    prog().doc.j.append(test::make_object(3, 169, 1800, 600, "", 4, 5, 0, path(files[2].second)));
    const auto out = test::render_level(prog(), 0, 1400, 700, 900);
    EXPECT_EQ(out.at(500, 500), QColor(0, 0, 255));
    EXPECT_EQ(out.at(1000, 500).green(), 200);
    EXPECT_EQ(out.at(1860, 600), QColor(255, 0, 0));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
}

TEST_F(PictureObjects, UnreadablePicturesShowTheFallbackAndAreReportedOnce) {
    const char* broken[] = {"truncated.bmp", "lying.bmp", "notabitmap.bmp"};
    uint16_t id = 1;
    for (const char* name : broken) {
        prog().doc.j.append(test::make_object(id, 169, 300 + 600 * (id - 1), 500, "", 4, 15, 0, test::fixture(name)));
        ++id;
    }
    // A metafile that cannot be read falls to the bitmap road and shows the cat.
    prog().doc.j.append(test::make_object(id++, 169, 2100, 500, "", 4, 15, 0, test::fixture("truncated.wmf")));
    for (int paint = 0; paint < 2; ++paint) {
        const auto out = test::render_level(prog(), 0, 1300, 600);
        for (uint16_t i = 1; i <= 3; ++i) {
            const int32_t x = 300 + 600 * (i - 1);
            // Icon 208's square and its label band.
            EXPECT_EQ(obj_get_rect(prog(), i), (Rct{x - 85, 500 + 171, x + 85, 500 - 29})) << i;
            EXPECT_GT(out.count_not(Rct{x - 56, 652, x + 56, 540}, picture_white), 100) << i;
        }
        EXPECT_EQ(obj_get_rect(prog(), 4), (Rct{2100 - 56, 556, 2100 + 56, 444}));
    }
    // One report per broken file, not one per paint; the cat's missing file
    // is reported once by the file search.
    int cannot_display = 0;
    for (const auto& text : boxes().texts())
        if (text.rfind("Cannot display ", 0) == 0) ++cannot_display;
    EXPECT_EQ(cannot_display, 3);
}

TEST_F(PictureObjects, IconPictures) {
    for (int32_t icon : {201, 203, 205, 208, 224, 225, 929}) {
        const QImage image = obj_icon_picture(prog(), icon);
        EXPECT_FALSE(image.isNull()) << icon;
    }
    EXPECT_TRUE(boxes().shown.empty());
    // A number without picture shows icon 201 and is reported once.
    EXPECT_EQ(obj_icon_picture(prog(), 777), obj_icon_picture(prog(), 201));
    obj_icon_picture(prog(), 777);
    EXPECT_EQ(boxes().shown.size(), 1u);
    // A user icon is a bitmap file of the program directory.
    QFile::copy(QString::fromStdString(test::fixture("blue.bmp")), QString::fromStdString(path("icon1001.bmp")));
    EXPECT_EQ(obj_icon_picture(prog(), 1001).size(), QSize(8, 8));
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

class IconOverlays : public test::ContextTest<ObjectsContext> {};

TEST_F(IconOverlays, TrafficLightAndScaleShowTheValue) {
    // Icon square of size 15 at (X, Y): (X - 60, Y + 156, X + 60, Y + 36),
    // centre (X, Y + 96); lamp radius (120 + 1) div 8 = 15, two radii apart.
    struct Case {
        const char* value;
        int32_t lamp_y;
        QColor colour;
    };
    const Case cases[] = {{"0", 126, QColor(255, 0, 0)}, {"1", 66, QColor(0, 255, 0)}, {"0.5", 96, QColor(255, 255, 0)}};
    uint16_t id = 1;
    for (const auto& c : cases) {
        JRec o = test::make_object(id, 929, 300 * id, 300, "", 15, 15, 0, c.value);
        o.action = 0;
        prog().doc.j.append(o);
        ++id;
    }
    JRec scale = test::make_object(id, 224, 1300, 300, "", 15, 15, 0, "0.5");
    scale.action = 0;
    prog().doc.j.append(scale);
    const auto out = test::render_level(prog(), 0, 800, 400);
    id = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(out.at(300 * id, 300 + c.lamp_y), c.colour) << c.value;
        ++id;
    }
    // The pointer at the middle of the scale: q = 13, Xn = X.
    EXPECT_TRUE(out.near(1300, 300 + 96, QColor(255, 0, 0), 1));
    EXPECT_FALSE(out.near(1300 + 30, 300 + 96, QColor(255, 0, 0), 1));
}

}  // namespace
}  // namespace vp
