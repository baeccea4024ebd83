// Picture objects showing metafiles with text: the text scales with the
// object and stays in its place in the picture.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <cmath>

#include "metafile_support.h"
#include "objects/context.h"
#include "render_support.h"
#include "test_support.h"

namespace vp {
namespace {

class MetafilePictures : public test::ContextTest<ObjectsContext> {};

TEST_F(MetafilePictures, TextLandsInItsBoxAtEveryObjectSize) {
    // A 2000 x 1000 picture of an H whose baseline starts at
    // (1000, 700), its font 400 units high.
    test::MetafileWriter w;
    w.window_org(0, 0).window_ext(2000, 1000).transparent().text_align(24);
    w.select(w.font({.height = -400})).text_out(1000, 700, "H");
    ASSERT_TRUE(w.write(path("letter.wmf"), 0, 0, 2000, 1000));
    // The picture is named as documents name them, relative to the
    // program directory. Sizes 5, 10 and 20 on a client area 900 pixels high: pictures of
    // 247.5, 495 and 990 pixels wide.
    const int sizes[] = {5, 10, 20};
    const int32_t xs[] = {400, 1400, 3200};
    for (int i = 0; i < 3; ++i)
        prog().doc.j.append(test::make_object(uint16_t(i + 1), 169, xs[i], 1000, "", 4, sizes[i], 0, "letter.wmf"));
    const auto out = test::render_level(prog(), 0, 2200, 1000, 900);
    for (int i = 0; i < 3; ++i) {
        const auto r = obj_get_rect(prog(), uint16_t(i + 1));
        ASSERT_TRUE(r);
        const Pnt lt = out.mapping.to_device(Pnt{r->left, r->top});
        const Pnt rb = out.mapping.to_device(Pnt{r->right, r->bottom});
        const double scale = double(rb.x - lt.x) / 2000;  // pixels per unit of the picture
        EXPECT_NEAR(rb.x - lt.x, 100 * sizes[i] * 0.495, 2) << sizes[i];
        const double em = 400 * scale;
        QFont font("Arial");
        font.setPixelSize(int(std::lround(em)));
        font.setKerning(false);
        const double k = em / font.pixelSize();
        const QRectF glyph = QFontMetricsF(font).tightBoundingRect("H");
        const QRectF expected(lt.x + 1000 * scale + glyph.left() * k, lt.y + 700 * scale + glyph.top() * k,
                              glyph.width() * k, glyph.height() * k);
        const QRect ink = test::ink_box(out.image, QRect(QPoint(lt.x, lt.y), QPoint(rb.x - 1, rb.y - 1)));
        ASSERT_FALSE(ink.isEmpty()) << sizes[i];
        EXPECT_NEAR(ink.left(), expected.left(), 2.0) << sizes[i];
        EXPECT_NEAR(ink.right() + 1, expected.right(), 2.0) << sizes[i];
        EXPECT_NEAR(ink.top(), expected.top(), 2.0) << sizes[i];
        EXPECT_NEAR(ink.bottom() + 1, expected.bottom(), 2.0) << sizes[i];
    }
    EXPECT_TRUE(boxes().shown.empty());
}

}  // namespace
}  // namespace vp
