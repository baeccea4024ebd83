// The metafile's own coordinate system (mapping mode, window and viewport),
// saving and restoring the device context, and clipping, checked by where
// filled rectangles land in the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "metafile_support.h"
#include "platform/wmf.h"

namespace vp {
namespace {

using test::ink_box;
using test::MetafileWriter;

const uint32_t red = MetafileWriter::colour(255, 0, 0);
const uint32_t blue = MetafileWriter::colour(0, 0, 255);
const uint32_t green = MetafileWriter::colour(0, 255, 0);

// A writer whose rectangles are filled without an outline.
MetafileWriter fills() {
    MetafileWriter w;
    w.select(w.null_pen());
    return w;
}

// The picture, its frame 0..1000 square, played into a 400-pixel square at
// (100, 100) of a white 600-pixel image.
QImage play(const MetafileWriter& w, bool placeable = true) {
    std::string why;
    const auto pic = WmfPicture::parse(w.bytes(0, 0, 1000, 1000, placeable), &why);
    EXPECT_TRUE(pic) << why;
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (pic) {
        QPainter painter(&image);
        pic->play(painter, QRect(100, 100, 400, 400));
    }
    return image;
}

QRect ink_of(const QImage& image, QColor c) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == c) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(MetafileMapping, WindowAndViewportPlaceTheDrawing) {
    struct Case {
        const char* what;
        MetafileWriter w;
        QRect red;  // where the red rectangle lands
    };
    std::vector<Case> cases;
    const auto add = [&](const char* what, QRect where, auto setup) {
        MetafileWriter w = fills();
        setup(w);
        w.select(w.brush(red)).rectangle(0, 0, 500, 500);
        cases.push_back({what, w, where});
    };
    // Upper left quarter of the picture, 200 pixels square.
    add("window alone fills the picture", QRect(100, 100, 200, 200),
        [](MetafileWriter& w) { w.window_org(0, 0).window_ext(1000, 1000); });
    add("window origin moves the drawing", QRect(300, 300, 200, 200),
        [](MetafileWriter& w) { w.window_org(-500, -500).window_ext(1000, 1000); });
    add("scaled window extent", QRect(100, 100, 100, 100),
        [](MetafileWriter& w) { w.window_org(0, 0).window_ext(1000, 1000).scale_window_ext(2, 1, 2, 1); });
    add("offset window origin", QRect(200, 300, 200, 200),
        [](MetafileWriter& w) { w.window_org(0, 0).window_ext(1000, 1000).offset_window_org(-250, -500); });
    add("viewport extent set with the window", QRect(100, 100, 200, 200),
        [](MetafileWriter& w) { w.window_org(0, 0).window_ext(1000, 1000).viewport_org(0, 0).viewport_ext(96, 96); });
    add("negative extent mirrors an axis", QRect(100, 300, 200, 200),
        [](MetafileWriter& w) { w.window_org(0, 1000).window_ext(1000, -1000); });
    add("metric mapping has Y upward", QRect(100, 300, 200, 200),
        [](MetafileWriter& w) { w.map_mode(2).window_org(0, 1000); });
    add("no window: the frame", QRect(100, 100, 200, 200), [](MetafileWriter&) {});
    for (const Case& c : cases) EXPECT_EQ(ink_of(play(c.w), QColor(255, 0, 0)), c.red) << c.what;
}

TEST(MetafileMapping, ViewportChangesAfterTheFirstDrawingMoveAndScaleInsideThePicture) {
    // A window of 1000 units shown through a viewport of 100 metafile
    // device units: a viewport offset of 50 is half the picture.
    MetafileWriter w = fills();
    w.window_org(0, 0).window_ext(1000, 1000).viewport_ext(100, 100);
    w.select(w.brush(red)).rectangle(0, 0, 500, 500);
    w.save_dc().offset_viewport_org(50, 0).select(w.brush(blue)).rectangle(0, 0, 500, 500);
    w.scale_viewport_ext(1, 2, 1, 2).select(w.brush(green)).rectangle(0, 1000, 500, 1500);
    w.restore_dc().rectangle(0, 500, 500, 1000);  // back to the red brush and the first viewport
    const QImage image = play(w);
    EXPECT_EQ(ink_of(image, QColor(0, 0, 255)), QRect(300, 100, 200, 200));
    EXPECT_EQ(ink_of(image, QColor(0, 255, 0)), QRect(300, 300, 100, 100));
    EXPECT_EQ(ink_of(image, QColor(255, 0, 0)), QRect(100, 100, 200, 400));
}

TEST(MetafileMapping, IsotropicMappingKeepsUnitsEqualOnBothAxes) {
    // After the first drawing fixes the picture, a window twice as wide as
    // high: the isotropic mode takes the smaller scale for both axes, the
    // anisotropic one stretches.
    for (int mode : {7, 8}) {
        MetafileWriter w = fills();
        w.window_org(0, 0).window_ext(1000, 1000).viewport_ext(100, 100);
        w.select(w.brush(green)).rectangle(900, 900, 1000, 1000);
        w.map_mode(mode).window_ext(2000, 1000).viewport_ext(100, 100);
        w.select(w.brush(red)).rectangle(0, 0, 1000, 1000);
        const QRect expected = mode == 7 ? QRect(100, 100, 200, 200) : QRect(100, 100, 200, 400);
        EXPECT_EQ(ink_of(play(w), QColor(255, 0, 0)), expected) << mode;
    }
}

TEST(MetafileMapping, RestoringByNumberBringsBackThatSavedState) {
    MetafileWriter w = fills();
    const int r = w.brush(red), b = w.brush(blue), g = w.brush(green);
    w.window_org(0, 0).window_ext(1000, 1000);
    w.select(r).save_dc().select(b).save_dc().select(g).window_ext(2000, 2000);
    w.restore_dc(1).rectangle(0, 0, 500, 500);  // the first save: red, the 1000-unit window
    w.restore_dc(-1).select(b).rectangle(500, 500, 1000, 1000);  // nothing left to restore
    const QImage image = play(w);
    EXPECT_EQ(ink_of(image, QColor(255, 0, 0)), QRect(100, 100, 200, 200));
    EXPECT_EQ(ink_of(image, QColor(0, 0, 255)), QRect(300, 300, 200, 200));
    EXPECT_TRUE(ink_of(image, QColor(0, 255, 0)).isEmpty());
}

TEST(MetafileClipping, ClipRecordsLimitTheDrawing) {
    struct Case {
        const char* what;
        MetafileWriter w;
        int inside;  // red pixels expected
        QRect box;   // their bounds
    };
    std::vector<Case> cases;
    const auto add = [&](const char* what, int inside, QRect box, auto clip) {
        MetafileWriter w = fills();
        w.window_org(0, 0).window_ext(1000, 1000);
        const int brush = w.brush(red);
        clip(w);
        w.select(brush).rectangle(0, 0, 1000, 1000);
        cases.push_back({what, w, inside, box});
    };
    add("intersect", 100 * 100, QRect(200, 200, 100, 100), [](MetafileWriter& w) { w.intersect_clip(250, 250, 500, 500); });
    add("exclude", 400 * 400 - 100 * 100, QRect(100, 100, 400, 400),
        [](MetafileWriter& w) { w.exclude_clip(250, 250, 500, 500); });
    add("intersect then offset", 100 * 100, QRect(300, 200, 100, 100),
        [](MetafileWriter& w) { w.intersect_clip(250, 250, 500, 500).offset_clip(250, 0); });
    add("region of two rectangles", 2 * 40 * 40, QRect(100, 100, 240, 240), [](MetafileWriter& w) {
        w.select_clip_region(w.region({{0, 0, 100, 100}, {500, 500, 600, 600}}));
    });
    add("clip selected away", 400 * 400, QRect(100, 100, 400, 400), [](MetafileWriter& w) {
        w.intersect_clip(0, 0, 100, 100);
        w.select_clip_region(w.brush(blue));  // no region: no clip
    });
    add("restored with the context", 400 * 400, QRect(100, 100, 400, 400),
        [](MetafileWriter& w) { w.save_dc().intersect_clip(0, 0, 100, 100).restore_dc(); });
    for (const Case& c : cases) {
        const QImage image = play(c.w);
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) n += image.pixelColor(x, y) == QColor(255, 0, 0);
        EXPECT_EQ(n, c.inside) << c.what;
        EXPECT_EQ(ink_of(image, QColor(255, 0, 0)), c.box) << c.what;
    }
}

TEST(MetafileClipping, NothingIsDrawnOutsideThePicture) {
    // Shapes and text reaching far beyond the window, with and without a
    // clip of the metafile's own.
    for (bool own_clip : {false, true}) {
        MetafileWriter w = fills();
        w.window_org(0, 0).window_ext(1000, 1000);
        if (own_clip) w.intersect_clip(-30000, -30000, 30000, 30000);
        w.select(w.brush(red)).rectangle(-30000, -30000, 30000, 30000);
        w.background(MetafileWriter::colour(255, 255, 0));  // the text cell filled in yellow
        w.select(w.font({.height = -3000})).text_out(-500, -500, "Overflowing heading");
        const QImage image = play(w);
        EXPECT_EQ(ink_box(image), QRect(100, 100, 400, 400)) << own_clip;
    }
}

TEST(MetafileClipping, MalformedRegionsAreNotReadPast) {
    // A region whose scan claims more points than its record holds: the
    // region is not used, so selecting it leaves the picture unclipped.
    MetafileWriter w = fills();
    w.window_org(0, 0).window_ext(1000, 1000);
    const int region = w.region({{0, 0, 100, 100}});
    const int malformed = w.create(0x06FF, {0, 6, 0, 0, 0, 1, 2, 0, 0, 0, 0, 400, 0, 100, 0});  // a scan of 400 points
    w.select_clip_region(region).select_clip_region(malformed);
    w.select(w.brush(red)).rectangle(0, 0, 1000, 1000);
    EXPECT_EQ(ink_box(play(w)), QRect(100, 100, 400, 400));
    // Every cut of a file with clip, region and text records is refused.
    MetafileWriter full = fills();
    full.window_org(0, 0).window_ext(1000, 1000).intersect_clip(0, 0, 900, 900);
    full.select_clip_region(full.region({{0, 0, 500, 500}}));
    full.select(full.font({})).ext_text_out(10, 10, "Text", {.options = 4, .right = 100, .bottom = 100, .dx = {1, 2, 3, 4}});
    const QByteArray good = full.bytes(0, 0, 1000, 1000);
    ASSERT_TRUE(WmfPicture::parse(good));
    for (qsizetype n = 0; n < good.size(); ++n) EXPECT_FALSE(WmfPicture::parse(good.left(n))) << n;
}

TEST(MetafileMapping, ThousandsOfSavesAreBoundedAndStillRestore) {
    MetafileWriter w = fills();
    w.window_org(0, 0).window_ext(1000, 1000).select(w.brush(green)).rectangle(900, 900, 1000, 1000);
    w.select(w.brush(red)).save_dc().window_ext(2000, 2000);
    for (int i = 0; i < 2999; ++i) w.save_dc();
    w.select(w.brush(blue)).window_ext(4000, 4000);
    for (int i = 0; i < 2999; ++i) w.restore_dc();
    w.rectangle(0, 0, 1000, 1000);  // the second save: red, the 2000-unit window
    w.restore_dc().rectangle(500, 0, 1000, 500);  // the first: red, the 1000-unit window
    const QImage image = play(w);
    EXPECT_EQ(ink_of(image, QColor(255, 0, 0)), QRect(100, 100, 400, 200));
    EXPECT_TRUE(ink_of(image, QColor(0, 0, 255)).isEmpty());
}

}  // namespace
}  // namespace vp
