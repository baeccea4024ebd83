// The status window in the started program: its place, the values its
// areas follow, the clicks on them and the description.
#include <gtest/gtest.h>

#include "dialogs/dialog_registry.h"
#include "files/furniture_service.h"
#include "formats/command_ids.h"
#include "platform/dialogs.h"
#include "status_fixture.h"
#include "store/changed_flag.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_window.h"

namespace vp::test {
namespace {

using StatusWindowTest = StatusTest;

TEST_F(StatusWindowTest, TheBandLiesAlongTheBottomOfTheClientAreaBelowTheView) {
    QWidget* client = status->parentWidget();
    ASSERT_TRUE(client);
    const QRect c = client->rect();
    EXPECT_TRUE(status->isVisible());
    // The band is 17 rows high, from height - 17 to height - 1, and leaves column 0 free.
    EXPECT_EQ(status->geometry(), QRect(QPoint(1, c.height() - 17), QPoint(c.width() - 1, c.height() - 1)));
    auto* view = dynamic_cast<QWidget*>(view_get_view_inst(prog()));
    ASSERT_TRUE(view);
    EXPECT_LE(view->geometry().bottom(), status->geometry().top() - 1);
    const StatusButtonRec* message = status_area(prog().status, status_area_message);
    // Description and message share what column 0 and the 254 pixels of the fixed areas leave: a
    // client 800 wide gives (800 - 1 - 254) / 2 = 272, the odd pixel being dropped.
    EXPECT_EQ(message->width, (c.width() - 1 - 254) / 2);
    // Switching the status bar off gives the view its room.
    ASSERT_TRUE(app_send_menu_command(prog(), mid_statusbar));
    EXPECT_FALSE(status->isVisible());
    EXPECT_GT(view->geometry().bottom(), status->geometry().top());
}

TEST_F(StatusWindowTest, TheAreasFollowTheLevelTheZoomAndTheCounts) {
    EXPECT_EQ(prog().status.lev, 1);
    EXPECT_EQ(prog().status.mag, 100);
    ASSERT_TRUE(app_send_menu_command(prog(), mid_down_level));
    EXPECT_EQ(prog().status.lev, view_get_position(prog()).level);
    EXPECT_EQ(prog().status.lev, 2);
    ASSERT_TRUE(view_scroll_command(prog(), 11, 23, 0));
    EXPECT_EQ(prog().status.mag, view_get_position(prog()).zoom_percent);
    EXPECT_EQ(prog().status.mag, 110);
    add_object(prog(), 1, 1);
    add_object(prog(), 2, 1);
    // Cleared once the objects are in, so that a flag found set at the end can only come from what
    // follows.
    file_clear_document_changed(prog());
    ASSERT_TRUE(status_refresh(prog(), status_area_counts, 0));
    EXPECT_EQ(doc_get_param(prog().doc, param_object_count), 2);
    EXPECT_EQ(doc_get_param(prog().doc, param_link_count), 0);
    // Counting is no change of the user's.
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(StatusWindowTest, ClickingTheLevelAndZoomAreasSendsTheirCommands) {
    // Down goes before up and expand before contract, so each pair returns to where it began:
    // level 1 and 100 percent.
    click_area(status_area_down);
    EXPECT_EQ(view_get_position(prog()).level, 2);
    EXPECT_EQ(prog().status.lev, 2);
    click_area(status_area_up);
    EXPECT_EQ(view_get_position(prog()).level, 1);
    click_area(status_area_expand);
    EXPECT_EQ(view_get_position(prog()).zoom_percent, 110);
    click_area(status_area_contract);
    EXPECT_EQ(view_get_position(prog()).zoom_percent, 100);
    EXPECT_TRUE(prog().status.but_depressed.empty());
    EXPECT_TRUE(prog().status.last_depressed.empty());
}

TEST_F(StatusWindowTest, AClickOnTheCountsOpensFindObjects) {
    click_area(status_area_counts);
    // The dialog is modeless, so the click returns with it still open and the test looks it up
    // among the open ones.
    const std::vector<QWidget*> open = dlgs_find_modeless(prog(), dlg_find_objects);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(boxes().shown.empty());
    // Nothing else in the test closes the dialog, so it is destroyed before the fixture drops the
    // main window.
    Dialog::of(open.front())->destroy();
}

// The press alone picks the command: the button goes down on the level-down area and comes up over
// the description, and the level still goes from 1 to 2.
TEST_F(StatusWindowTest, AReleaseAwayFromThePressedAreaStillRunsItsCommand) {
    const QPoint down_at = status_area_rect(*status_area(prog().status, status_area_down), status->width()).center();
    Event down = Event::of(e_mousedown);
    down.point = down_at;
    down.buttons = mouse_left;
    ASSERT_TRUE(status->deliver(down));
    EXPECT_FALSE(prog().status.but_depressed.empty());
    Event up = Event::of(e_mouseup);
    up.point = QPoint(5, 5);  // over the description
    up.buttons = mouse_left;
    ASSERT_TRUE(status->deliver(up));
    EXPECT_EQ(view_get_position(prog()).level, 2);
    // A release without a press does nothing; neither do middle clicks.
    EXPECT_FALSE(status->deliver(up));
    // The middle press reuses the point on the level-down area, so it is the button that makes
    // deliver refuse it.
    down.buttons = mouse_middle;
    EXPECT_FALSE(status->deliver(down));
}

TEST_F(StatusWindowTest, TheDescriptionShowsTheTextsPostedThroughTheFurniture) {
    FurnitureService* f = prog().services.furniture;
    ASSERT_TRUE(f);
    f->status_show_text("Lev=1  X=10  Y=20");
    EXPECT_EQ(status_description(prog()), "Lev=1  X=10  Y=20");
    f->status_show_text("");
    EXPECT_EQ(status_description(prog()), "Lev=1  X=10  Y=20");
    gui_announce(prog(), gui_pointer, 3);
    EXPECT_EQ(status_description(prog()), "Link");
    gui_announce(prog(), gui_pointer, 8);  // a code without a text
    EXPECT_EQ(status_description(prog()), "No text given!!!");
    // Pointer code 0 ends the pointer's text and brings back the last text given to
    // status_show_text, which therefore has to outlast the pointer texts shown in between.
    gui_announce(prog(), gui_pointer, 0);
    EXPECT_EQ(status_description(prog()), "Lev=1  X=10  Y=20");
    // During a slide show nothing is stored or shown.
    menu_check(prog(), mid_start_slideshow, 1);
    gui_announce(prog(), gui_pointer, 3);
    gui_announce(prog(), gui_view_level, 9);
    EXPECT_EQ(status_description(prog()), "Lev=1  X=10  Y=20");
    EXPECT_NE(prog().status.lev, 9);
    // The slide show mark goes off first, so the refusal below is due to area 4, whose caption is
    // a fixed Z.
    menu_check(prog(), mid_start_slideshow, 0);
    EXPECT_FALSE(status_refresh(prog(), 4, 0));  // no value of its own
}

TEST_F(StatusWindowTest, AWindowsTextGoesWithItAndWhatCameAfterItStays) {
    FurnitureService* f = prog().services.furniture;
    // Both hold 0, so only the addresses tell the two owners apart; they have to be separate
    // objects.
    const int window = 0, other = 0;  // two windows, by their addresses
    f->status_show_window_text(&window, "Row=1  Col=1  Pos=1");
    EXPECT_EQ(status_description(prog()), "Row=1  Col=1  Pos=1");
    f->status_take_back_text(&other);
    EXPECT_EQ(status_description(prog()), "Row=1  Col=1  Pos=1");
    f->status_take_back_text(&window);
    EXPECT_EQ(status_description(prog()), "");
    // The pointer's text, or the main window's own, shown since, stays.
    f->status_show_window_text(&window, "Row=2  Col=1  Pos=9");
    gui_announce(prog(), gui_pointer, 3);
    // Link has replaced the window's text by now, so nothing of the window's is left to remove.
    f->status_take_back_text(&window);
    EXPECT_EQ(status_description(prog()), "Link");
    f->status_show_window_text(&window, "Row=3  Col=1  Pos=17");
    f->status_show_text("Lev=1  X=10  Y=20");
    f->status_take_back_text(&window);
    EXPECT_EQ(status_description(prog()), "Lev=1  X=10  Y=20");
}

TEST_F(StatusWindowTest, TheDescriptionAreaShowsItsTextOnThePicture) {
    // The description area is painted dark where its text stands.
    const StatusButtonRec* d = status_area(prog().status, status_area_description);
    const QRect area = status_area_rect(*d, status->width());
    // Counts the pixels darker than 80 on the 0 to 255 grey scale. The copy leaves out 3 columns
    // at each side and 2 rows at top and bottom, so what is painted on the area's edge is not
    // taken for text.
    auto dark_pixels = [&] {
        int n = 0;
        const QImage img = status->picture().copy(area.adjusted(3, 2, -3, -2));
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 80) ++n;
        return n;
    };
    status_show_text(prog(), "");
    // The starting count is measured, not assumed to be 0, and a text has to add more than 20
    // pixels to it, so a few stray ones do not pass as text.
    const int before = dark_pixels();
    status_show_text(prog(), "Idea Generator...");
    EXPECT_GT(dark_pixels(), before + 20);
    // A window's text taken back leaves the area blank.
    const int window = 0;
    status_show_text(prog(), "Row=1  Col=1  Pos=1", &window);
    EXPECT_GT(dark_pixels(), before + 20);
    status_take_back_text(prog(), &window);
    // Exactly 0 shows that taking the text back blanks the area; the Idea Generator text shown
    // earlier does not return.
    EXPECT_EQ(dark_pixels(), 0);
}

}  // namespace
}  // namespace vp::test
