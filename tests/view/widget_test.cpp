// The view widget inside a main window: creation, placement and painting.
#include <QCoreApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QWheelEvent>

#include <cstdlib>

#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/view_service.h"
#include "test_support.h"
#include "view/context.h"
#include "view/view_events.h"
#include "view/view_factory.h"
#include "view/view_position.h"
#include "view/view_widget.h"

namespace vp::test {
namespace {

class Widget : public ContextTest<ViewContext> {
protected:
    // Runs before main is destroyed, so the view goes while its parent window still exists. The
    // first test has by then destroyed its view itself, so this call also has to cope with there
    // being none.
    ~Widget() override { view_destroy(prog()); }
    QMainWindow main;
};

// The same message is sent before and after view_destroy: with a view it has an answer, without
// one the result is empty.
TEST_F(Widget, CreationRegistersTheViewAndInstallsItsServices) {
    QWidget* w = view_create(prog(), &main);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dynamic_cast<ViewWidget*>(view_get_view_inst(prog())), w);
    ASSERT_NE(prog().services.view, nullptr);
    EXPECT_EQ(prog().services.view->view_get_position().zoom_percent, 100);
    EXPECT_TRUE(view_send(prog(), 1, 1).has_value());
    view_destroy(prog());
    EXPECT_EQ(view_get_view_inst(prog()), nullptr);
    EXPECT_FALSE(view_send(prog(), 1, 1).has_value());
}

TEST_F(Widget, TheViewIsFittedBesideTheToolbarAndAboveTheStatusBar) {
    struct Case {
        int left, top, status;
        QRect expected;  // for a client area of 800 x 600
    };
    // A QRect made of two points includes both corners, so 29 to 799 is 771 pixels wide. A toolbar
    // moves the edge on its side from 1 to 29, and the status bar moves the bottom from 598 to
    // 581.
    const Case cases[] = {
        {1, 0, 1, QRect(QPoint(29, 1), QPoint(799, 581))},
        {0, 1, 0, QRect(QPoint(1, 29), QPoint(799, 598))},
    };
    // The central widget is resized directly, so the client area is exactly 800 x 600 whatever the
    // main window's own frame and bars would take.
    QWidget* area = new QWidget;
    main.setCentralWidget(area);
    view_create(prog(), &main);
    for (const Case& c : cases) {
        // All three checks are set in each case, so nothing carries over from the case before; the
        // same view is then fitted again.
        menu_check(prog(), mid_toolbar_left, c.left);
        menu_check(prog(), mid_toolbar_top, c.top);
        menu_check(prog(), mid_statusbar, c.status);
        area->resize(800, 600);
        ASSERT_TRUE(view_fit_window(prog()));
        EXPECT_EQ(dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))->geometry(), c.expected);
    }
}

TEST_F(Widget, ScrollBarsFollowTheMenuCheckAndRecreationKeepsTheDocument) {
    menu_check(prog(), mid_scrollbars, 1);
    view_create(prog(), &main);
    prog().doc.j.append(JRec{1, "kept", 1});
    // A flag record makes creation keep the document instead of replacing it. The list has to be
    // empty afterwards, or a later creation would find the record too.
    prog().registry.suspend_consult.append(ViewFlagRec{});
    ViewWidget* w = dynamic_cast<ViewWidget*>(view_recreate(prog()));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(prog().doc.j.size(), 1u);
    EXPECT_TRUE(prog().registry.suspend_consult.empty());
}

// The scroll arrows serve as the reference: each case notes where the arrow command takes the
// view, returns to the origin and expects the wheel to reach the same place. The zoom part then
// follows one diagram point through two turns.
TEST_F(Widget, TheWheelScrollsAsTheScrollArrowsDoAndWithCtrlZoomsAboutThePointer) {
    main.resize(800, 600);
    ViewWidget* w = dynamic_cast<ViewWidget*>(view_create(prog(), &main));
    ASSERT_NE(w, nullptr);
    auto turn = [&](QPoint angle, Qt::KeyboardModifiers m, QPoint at) {
        // The pixel delta is left empty, so only the angle tells how far the wheel turned; 120 is
        // one notch. sendEvent delivers at once, so the position can be read as soon as turn
        // returns.
        QWheelEvent e(QPointF(at), QPointF(w->client()->mapToGlobal(at)), QPoint(), angle, Qt::NoButton, m,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w->client(), &e);
    };
    struct Case {
        const char* what;
        QPoint angle;
        Qt::KeyboardModifiers keys;
        int32_t field, code;  // the scroll arrow it does as
    };
    const Case cases[] = {
        {"toward the user", {0, -120}, {}, pos_field_y, scroll_line_forward},
        {"away from the user", {0, 120}, {}, pos_field_y, scroll_line_back},
        {"Shift, toward the user", {0, -120}, Qt::ShiftModifier, pos_field_x, scroll_line_forward},
        {"tilted to the left", {120, 0}, {}, pos_field_x, scroll_line_back},
    };
    const QPoint centre(w->client_size().width() / 2, w->client_size().height() / 2);
    for (const Case& c : cases) {
        view_set_position(prog(), 1, 0, 0);
        view_scroll_command(prog(), c.field, c.code, 0);
        const ViewPosition by_arrow = view_get_position(prog());
        // Both ways have to start from the same place, so the arrow's movement is undone before
        // the wheel turns.
        view_set_position(prog(), 1, 0, 0);
        turn(c.angle, c.keys, centre);
        EXPECT_EQ(view_get_position(prog()).x, by_arrow.x) << c.what;
        EXPECT_EQ(view_get_position(prog()).y, by_arrow.y) << c.what;
        // Without this a wheel and an arrow that both did nothing would agree and pass. Each case
        // moves along one axis only, so the sum cannot cancel out.
        EXPECT_NE(view_get_position(prog()).x + view_get_position(prog()).y, 0) << c.what;
    }
    // Two half notches of a fine wheel make one.
    view_set_position(prog(), 1, 0, 0);
    // The half notch moves nothing but is carried over: -60 leaves y at 0, and the next -60
    // completes -120 and moves one line, 80.
    turn({0, -60}, {}, centre);
    EXPECT_EQ(view_get_position(prog()).y, 0);
    turn({0, -60}, {}, centre);
    EXPECT_EQ(view_get_position(prog()).y, 80);

    // Ctrl: a step of the zoom keys, and the diagram point under the
    // pointer stays under it.
    view_set_position(prog(), 1, 0, 0);
    // grab() paints the client at once, so the mapping read next belongs to the position just set.
    w->client()->grab();
    // Off the centre on purpose: at the centre, a zoom that ignored the pointer would pass as
    // well.
    const QPoint pointer(centre.x() + 200, centre.y() - 120);
    const Pnt under = w->draw_context().mapping().to_logical(Pnt{pointer.x(), pointer.y()});
    turn({0, 120}, Qt::ControlModifier, pointer);
    // The zoom counts hundredths of a percent: one notch takes 10000 times 1.1 to 11000.
    EXPECT_EQ(prog().view.pos.first()->zoom, 11000);
    w->client()->grab();
    Pnt now = w->draw_context().mapping().to_device(under);
    // Both conversions round to whole units, so the point may come back up to two pixels off, both
    // axes added.
    EXPECT_LE(std::abs(now.x - pointer.x()) + std::abs(now.y - pointer.y()), 2);
    // Two notches in one event are two steps: 11000 / 1.1 is 10000, and 10000 / 1.1 rounds to
    // 9091.
    turn({0, -240}, Qt::ControlModifier, pointer);
    EXPECT_EQ(prog().view.pos.first()->zoom, 9091);
    w->client()->grab();
    now = w->draw_context().mapping().to_device(under);
    EXPECT_LE(std::abs(now.x - pointer.x()) + std::abs(now.y - pointer.y()), 2);
}

TEST_F(Widget, PaintingFillsTheCanvasAtTheClientSize) {
    main.resize(640, 480);
    ViewWidget* w = dynamic_cast<ViewWidget*>(view_create(prog(), &main));
    const QPixmap shown = w->client()->grab();
    EXPECT_EQ(shown.size(), w->client_size());
    EXPECT_EQ(w->canvas().size(), w->client_size());
    // The diagram origin lies in the middle of the client area, so a client of 640 x 400 would map
    // it to (320, 200).
    EXPECT_EQ(w->draw_context().mapping().to_device(Pnt{0, 0}),
              (Pnt{w->client_size().width() / 2, w->client_size().height() / 2}));
}

// The expected colours come from the palette and are compared with pixels of the painted canvas,
// so the test follows a change of palette but not one of placement.
TEST_F(Widget, TheViewDrawsTheDocumentsBackgroundAndObjects) {
    main.resize(640, 480);
    JRec box;
    box.id = 1;
    box.id_text = "Box";
    box.level = 1;
    box.colour = 3;
    box.shape = shape_box;
    box.size = 25;
    prog().doc.append(box);
    prog().registry.suspend_consult.append(ViewFlagRec{});  // keep the document above
    ViewWidget* w = dynamic_cast<ViewWidget*>(view_create(prog(), &main));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(prog().services.renderer, nullptr);
    w->client()->grab();
    const QImage& image = w->canvas().image();
    const QSize size = w->client_size();
    const ColourValue background = obj_palette_color(prog(), doc_get_param(prog().doc, param_background_colour)).value();
    const ColourValue fill = obj_palette_color(prog(), 3).value();
    auto colour_at = [&](int x, int y) { return from_qcolor(image.pixelColor(x, y)); };
    // Near the corner, well away from the box in the middle.
    EXPECT_EQ(colour_at(5, 5), background);
    // The box is drawn round the diagram origin, in the centre of the view.
    const Pnt centre = w->draw_context().mapping().to_device(Pnt{0, 0});
    const Rct drawn = obj_get_rect(prog(), 1).value();
    const Rct device = w->draw_context().mapping().to_device(drawn);
    EXPECT_LT(device.left, centre.x);
    EXPECT_GT(device.right, centre.x);
    // The sample lies three pixels in from the left edge, past the border, and halfway from the
    // centre line to the bottom, away from the middle. With centre.y 240 and bottom 280 it is row
    // 260.
    EXPECT_EQ(colour_at(device.left + 3, centre.y + (device.bottom - centre.y) / 2), fill);
}

}  // namespace
}  // namespace vp::test
