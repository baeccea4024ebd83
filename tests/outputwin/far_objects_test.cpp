// Objects far from the diagram's centre, in the started program: zoom to
// fit draws every object of the level inside the view, going to an object
// (as a search, a jump or a link does) draws it in the middle of the view
// however far it lies, and the print fitted to the page holds every object
// where it lies.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "output_fixture.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "outputwin/print_dialog.h"
#include "store/view_requests.h"
#include "platform/draw_context.h"
#include "view/view_paint.h"
#include "object_builder.h"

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

// Diagrams that no zoom of 1 % holds whole: one object at the centre and a
// pair far out (the first holds more than a view of 1 % shows across, the
// second reaches the diagram's edges). A fit goes below 1 % to hold them, and
// every object is drawn where it lies however small it comes out, as a dot
// at least.
struct Spread {
    const char* what;
    std::vector<Pnt> places;
};
const Spread spreads[] = {
    {"a pair 250,000 units out", {{0, 0}, {200000, -150000}, {200400, -150000}}},
    {"objects at the diagram's edges", {{0, 0}, {-250000, 250000}, {250000, -250000}}},
    // Boxes less than half a pixel high, a few units apart in height: most
    // of them cover no whole pixel row.
    {"a row of objects wider than a view of 1 % shows",
     {{-100000, 0}, {-80000, 37}, {-60000, 74}, {-40000, 111}, {-20000, 148}, {0, 185}, {20000, 222}, {40000, 259},
      {60000, 296}, {80000, 333}, {100000, 370}}},
};

class SpreadTest : public OutputTest {
protected:
    // Black boxes on a white sheet.
    void place(const std::vector<Pnt>& places) {
        doc_set_param(prog(), param_background_colour, 15);
        prog().doc.j.clear();
        uint16_t id = 0;
        for (const Pnt& at : places)
            object(++id).label("Far " + std::to_string(id)).at(at.x, at.y).size(15).shape(obj_shape_box).colour(0).add_to(
                prog().doc);
    }
    // Dark pixels of the image within a pixel of the rectangle between two
    // logical corners (none where that lies off the image).
    static int64_t dark_around(const QImage& image, const Mapping& m, const Rct& r) {
        const QRect d = device_rect(m.to_device(r));
        const QRect around(d.topLeft() - QPoint(1, 1), d.size().expandedTo(QSize(1, 1)) + QSize(2, 2));
        const QRect on_image = around & image.rect();
        return on_image.isEmpty() ? 0 : dark(image.copy(on_image));
    }
};

TEST_F(SpreadTest, ZoomToFitHoldsEveryObjectAndDrawsEachWhereItLies) {
    for (const Spread& c : spreads) {
        SCOPED_TRACE(c.what);
        place(c.places);
        view_scroll_command(prog(), pos_field_zoom, scroll_set, 100);
        ASSERT_TRUE(view());
        send(mid_zoom_to_fit);
        ViewWidget* v = view();
        ASSERT_TRUE(v);
        EXPECT_LE(view_get_position(prog()).zoom, pos_zoom_min);
        const QRect client(QPoint(0, 0), v->client_size());
        const Mapping& m = v->draw_context().mapping();
        for (uint16_t id = 1; id <= c.places.size(); ++id) {
            const std::optional<Rct> r = obj_get_rect(prog(), id);
            ASSERT_TRUE(r) << id;
            const Pnt centre = m.to_device(Pnt{(r->left + r->right) / 2, (r->top + r->bottom) / 2});
            EXPECT_TRUE(client.contains(QPoint(centre.x, centre.y))) << id;
            EXPECT_GT(dark_around(v->canvas().image(), m, *r), 0) << id;
        }
    }
}

// The print is fitted as the view is, and says before printing that its
// texts come out too small to read: OK prints every object where it lies,
// Cancel prints nothing and keeps the dialog. A diagram that prints large
// enough to read is printed without a word.
TEST_F(SpreadTest, APrintFittedBelowOnePercentSaysSoAndPrintsEveryObjectWhereItLies) {
    const Spread near{"three objects near the centre", {{0, 0}, {2000, -1500}, {2400, -1500}}};
    struct Case {
        const Spread& spread;
        bool asked;
        int answer;
    };
    const Case cases[] = {{spreads[0], true, msg_answer_ok}, {spreads[1], true, msg_answer_ok},
                          {spreads[2], true, msg_answer_ok}, {spreads[0], true, 2}, {near, false, msg_answer_ok}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spread.what) + (c.answer == 2 ? ", cancelled" : ""));
        place(c.spread.places);
        printer_.jobs.clear();
        boxes().shown.clear();
        boxes().answers = {c.answer};
        ASSERT_TRUE(view());
        app_send_menu_command(prog(), mid_print);
        Dialog* d = print_dialog();
        ASSERT_TRUE(d);
        // The page frame as the fitted view shows it.
        ASSERT_TRUE(view());
        QImage measure(printer_.page_size(), QImage::Format_RGB32);
        DrawContext dc(&measure);
        PaintTarget target{dc, paint_printer, printer_.page_size()};
        ASSERT_TRUE(view_setup_mapping(prog(), target, LevelShift{}, PagePlacement{1, 0.5, 0.5}));
        const Mapping page = dc.mapping();
        click(*d, print_print_button);
        ASSERT_EQ(boxes().shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes().shown[0].title, "Print");
            EXPECT_EQ(boxes().shown[0].text, "At this scale the texts of the diagram print less than 1 mm high, too "
                                             "small to read. Print all the same?");
            EXPECT_EQ(boxes().shown[0].buttons, MsgButtons::ok_cancel);
        }
        if (c.answer != msg_answer_ok) {
            EXPECT_TRUE(printer_.jobs.empty());
            ASSERT_EQ(print_dialog(), d) << "the dialog stays open";
            click(*d, 2);
            continue;
        }
        ASSERT_EQ(printer_.jobs.size(), 1u);
        const QImage& printed = printer_.jobs[0][0];
        for (size_t i = 0; i < c.spread.places.size(); ++i) {
            const Pnt at = c.spread.places[i];
            EXPECT_GT(dark_around(printed, page, Rct{at.x - 20, at.y + 20, at.x + 20, at.y - 20}), 0) << i + 1;
        }
    }
}

}  // namespace
}  // namespace vp::test
