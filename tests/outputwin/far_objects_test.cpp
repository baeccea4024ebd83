// Objects far from the diagram's centre, in the started program: zoom to
// fit draws every object of the level inside the view, going to an object
// (as a search, a jump or a link does) draws it in the middle of the view
// however far it lies, and the print fitted to the page holds every object
// where it lies.
#include <gtest/gtest.h>

#include <limits>

#include "output_fixture.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "outputwin/print_dialog.h"
#include "store/view_requests.h"

namespace vp::test {
namespace {

// Black boxes: one at the centre and five far out, at the corners of
// 50,000 by 24,000 units and on the right edge.
struct Far {
    uint16_t id;
    int32_t x, y;
};
constexpr Far far_objects[] = {{1, 0, 0},          {2, 25000, 12000}, {3, -25000, 12000},
                               {4, 25000, -12000}, {5, -25000, -12000}, {6, 25000, 0}};

class FarObjectsTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        for (const Far& f : far_objects) {
            JRec o;
            o.id = f.id;
            o.id_text = "Far " + std::to_string(f.id);
            o.level = 1;
            o.x = f.x;
            o.y = f.y;
            o.size = 40;
            o.shape = obj_shape_box;
            o.colour = 0;
            prog().doc.j.append(o);
        }
    }
    // The device rectangle the last paint drew the object in.
    QRect drawn(ViewWidget* v, uint16_t id) {
        const std::optional<Rct> r = obj_get_rect(prog(), id);
        return r ? device_rect(v->draw_context().mapping().to_device(*r)) : QRect();
    }
};

TEST_F(FarObjectsTest, ZoomToFitDrawsEveryObjectInsideTheView) {
    ASSERT_TRUE(view());
    send(mid_zoom_to_fit);
    ViewWidget* v = view();
    ASSERT_TRUE(v);
    EXPECT_LT(zoom(), 5);
    const QRect client(QPoint(0, 0), v->client_size());
    const QImage shown = v->canvas().image();
    for (const Far& f : far_objects) {
        const QRect d = drawn(v, f.id);
        EXPECT_TRUE(client.contains(d)) << f.id;
        EXPECT_GT(dark(shown.copy(d)), 0) << f.id;
    }
}

// A shape from corner to corner of the coordinate range is wider than any
// zoom shows, and at 275 % its corners pass the 32-bit device range: the
// fit zooms out as far as the view goes and centres it.
TEST_F(FarObjectsTest, ZoomToFitOfAShapeAcrossTheWholeRangeZoomsOutAsFarAsTheViewGoes) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    prog().doc.s.append(SRec{1, 1, 1, 0, 0, lo, hi, hi, lo});
    view_scroll_command(prog(), pos_field_zoom, scroll_set, 275);
    ASSERT_TRUE(view());
    send(mid_zoom_to_fit);
    EXPECT_EQ(zoom(), 1);
    EXPECT_EQ(view_get_position(prog()).x, 0);
    EXPECT_EQ(view_get_position(prog()).y, 0);
    ASSERT_TRUE(view());
    EXPECT_FALSE(prog().view.paint_failure_reported);
}

TEST_F(FarObjectsTest, GoingToAFarObjectDrawsItInTheMiddleOfTheView) {
    for (const Far& f : far_objects) {
        SCOPED_TRACE(f.id);
        view_scroll_command(prog(), pos_field_zoom, scroll_set, 100);
        ASSERT_TRUE(view());
        view_goto_point(prog(), f.x, f.y, 1);
        ViewWidget* v = view();
        const QRect d = drawn(v, f.id);
        const QPoint middle(v->client_size().width() / 2, v->client_size().height() / 2);
        EXPECT_LE((d.center() - middle).manhattanLength(), 2);
        EXPECT_GT(dark(v->canvas().image().copy(d)), 0);
        // The view zooms out no further than it must: near objects keep 100 %.
        if (f.x == 0) EXPECT_EQ(zoom(), 100);
    }
}

TEST_F(FarObjectsTest, AutoFitPrintsEveryObjectWhereItLies) {
    ASSERT_TRUE(view());
    app_send_menu_command(prog(), mid_print);
    const std::vector<QWidget*> open = app_find_modeless_dialogs(prog(), dlg_print);
    ASSERT_FALSE(open.empty());
    Dialog* d = Dialog::of(open.front());
    click(*d, print_fit_button);
    EXPECT_LT(zoom(), 5);
    click(*d, print_print_button);
    ASSERT_EQ(printer_.jobs.size(), 1u);
    const QImage& page = printer_.jobs[0][0];
    // The page in thirds each way: the corner objects in the corner thirds,
    // the centre object in the middle, the right one on the right.
    const int w = page.width() / 3, h = page.height() / 3;
    const auto third = [&](int across, int down) { return dark(page.copy(across * w, down * h, w, h)); };
    EXPECT_GT(third(1, 1), 0);
    EXPECT_GT(third(2, 0), 0);
    EXPECT_GT(third(0, 0), 0);
    EXPECT_GT(third(2, 2), 0);
    EXPECT_GT(third(0, 2), 0);
    EXPECT_GT(third(2, 1), 0);
    EXPECT_EQ(third(0, 1), 0);
    EXPECT_EQ(third(1, 0), 0);
}

}  // namespace
}  // namespace vp::test
