// The context menus of a right click and the hover cursors with their
// status descriptions, through the real view widget.
#include <gtest/gtest.h>

#include "interaction/context_menus.h"
#include "interaction/cursors.h"
#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "mouse_harness.h"
#include "objects/object_cache.h"
#include "store/menu_state.h"
#include "store/unmark.h"

namespace vp::test {
namespace {

// The constructor lays out one item of each kind, far enough apart that each on_ helper hits just
// the one it names. The tests add marks and program state on top, then click and read what the
// menu recorder, the shell and the registry received.
class MouseMenus : public MouseHarness {
protected:
    // Objects 1 and 2 linked, shape 7, a plotted point at (-30, 40).
    MouseMenus() {
        object(1, -200, -150);
        object(2, 200, -150);
        link(1, 2);
        shape(7, 1, Rct{-300, 250, -100, 150});
        prog().doc.xy.append(XYRec{1, 1, -30, 40, 0});
        show();
    }
    // The centre is worked out from the object's current rectangle and not from its stored
    // position, so it holds whatever size the object is drawn at.
    QPoint on_object(uint16_t id) {
        const Rct r = obj_get_rect(prog(), id).value();
        return at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Three units inside the left edge at x = -300, halfway between y = 150 and y = 250, so the
    // outline is hit and not the interior.
    QPoint on_shape() { return at(-297, 200); }
    QPoint on_link() { return at(0, -150); }
    QPoint on_background() { return at(100, 200); }
    // Three units off the plotted point both ways, near enough to pick it and far enough to tell
    // the click's place from the point's own.
    QPoint on_point() { return at(-33, 43); }
    // Writes the marks straight into the registry, so no click has side effects before the one
    // under test. The ids are appended in the order given, and that order matters, since a menu
    // can take the first marked object. The link is the fixture's only one, from 1 to 2.
    void mark(std::vector<uint16_t> objects, std::vector<uint16_t> shapes, bool the_link) {
        for (uint16_t o : objects) prog().registry.marked_obj.append(MarkedIdRec{o});
        for (uint16_t s : shapes) prog().registry.marked_shape.append(MarkedIdRec{s});
        if (the_link) prog().registry.marked_link.append(MarkedLinkRec{1, 2});
    }
    // Each open menu leaves a record with two numbers a and b. Depending on the menu they hold an
    // id and 0, the two ends of a link, the coordinates of a point, or 0 and 0.
    std::vector<std::pair<uint16_t, uint16_t>> records() {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const PopupMenuRec& r : prog().registry.popup_menu_inst.each()) out.push_back({r.a, r.b});
        return out;
    }
};

// Marked objects win over whatever is under the pointer, and an object under the pointer wins over
// a marked shape or link. Otherwise a lone kind of mark decides, and a mix of marks without an
// object under the pointer gives the background menu. The object menu leaves the marking as it
// was, while the other menus in the table clear it.
TEST_F(MouseMenus, ARightClickOpensTheMenuOfTheMarkingFirstThenOfWhatLiesUnderThePointer) {
    enum Where { object_1, object_2, shape_7, link_12, background, point };
    struct Case {
        const char* situation;
        std::vector<uint16_t> marked_objects, marked_shapes;
        bool link_marked;
        Where where;
        int32_t menu;
        std::pair<uint16_t, uint16_t> record;
        std::vector<uint16_t> objects_after, shapes_after;
        bool link_after;
    };
    // In the first row the marks are 2 then 1 and the record is 2, so the first marked object
    // counts, not the lowest id. In the last row the record's fields are unsigned 16-bit, so an x
    // of -30 is kept as 65536 - 30 = 65506 and the expected value needs the same cast.
    const Case cases[] = {
        {"objects marked, click on a shape", {2, 1}, {}, false, shape_7, menu_object_context, {2, 0}, {2, 1}, {}, false},
        {"a shape marked, click on an object", {}, {7}, false, object_1, menu_object_context, {1, 0}, {}, {7}, false},
        {"nothing marked, click on an object", {}, {}, false, object_2, menu_object_context, {2, 0}, {}, {}, false},
        {"a shape marked, click on the background", {}, {7}, false, background, menu_shape_context, {7, 0}, {}, {}, false},
        {"nothing marked, click on a shape", {}, {}, false, shape_7, menu_shape_context, {7, 0}, {}, {}, false},
        {"a link marked, click on an object", {}, {}, true, object_1, menu_object_context, {1, 0}, {}, {}, true},
        {"a link marked, click on the background", {}, {}, true, background, menu_link_context, {1, 2}, {}, {}, false},
        {"nothing marked, click on a link", {}, {}, false, link_12, menu_link_context, {1, 2}, {}, {}, false},
        {"an object and a link marked, click on the background", {1}, {}, true, background, menu_background_context,
         {0, 0}, {}, {}, false},
        {"a shape and a link marked, click on the background", {}, {7}, true, background, menu_background_context,
         {0, 0}, {}, {}, false},
        {"nothing marked, click on the background", {}, {}, false, background, menu_background_context, {0, 0}, {}, {},
         false},
        {"a shape marked, click on a point", {}, {7}, false, point, menu_shape_context, {7, 0}, {}, {}, false},
        {"nothing marked, click on a point", {}, {}, false, point, menu_point_context, {uint16_t(-30), 40}, {}, {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // Each case starts from nothing. Besides the marks, the menu record of the case before has
        // to go, because a record still present makes the next press do nothing but remove it.
        mark_unmark_all(prog());
        prog().registry.popup_menu_inst.clear();
        menus.shown.clear();
        mark(c.marked_objects, c.marked_shapes, c.link_marked);
        // The points stand in the order of the Where enumerators, which index this array. A new
        // enumerator needs its point at the same place.
        const QPoint p[] = {on_object(1), on_object(2), on_shape(), on_link(), on_background(), on_point()};
        click(p[c.where], Qt::RightButton);
        // This must stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(menus.shown.size(), 1u);
        EXPECT_EQ(menus.shown[0].menu, c.menu);
        EXPECT_EQ(records(), (std::vector<std::pair<uint16_t, uint16_t>>{c.record}));
        EXPECT_EQ(marked_objects(), c.objects_after);
        EXPECT_EQ(marked_shapes(), c.shapes_after);
        EXPECT_EQ(!prog().registry.marked_link.empty(), c.link_after);
        EXPECT_FALSE(mouse_gesture(prog().view_state));
    }
}

// The click is at (-33, 43) but the menu is expected at (-30, 40), so the position comes from the
// point that was picked. The background menu opens exactly where the button was released.
TEST_F(MouseMenus, ThePointMenuOpensAtThePointItselfAndTheOthersAtTheRelease) {
    click(on_point(), Qt::RightButton);
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].at, at(-30, 40));
    click(on_background(), Qt::LeftButton);  // the press that closes the menu is swallowed
    click(on_background(), Qt::RightButton);
    ASSERT_EQ(menus.shown.size(), 2u);
    EXPECT_EQ(menus.shown[1].at, on_background());
}

// The recorder's answer stands for the entry the user picks. The menu's record outlives the choice
// until a command or the next press takes it away.
TEST_F(MouseMenus, TheChosenCommandGoesToTheMainWindowAndADismissedMenuSwallowsTheNextPress) {
    menus.answer = 10691;  // "Change ID"
    click(on_object(1), Qt::RightButton);
    EXPECT_EQ(shell.commands, std::vector<int32_t>{10691});
    // The command has not removed the record (it belongs to another part of
    // the program): the next press only removes it.
    ASSERT_EQ(prog().registry.popup_menu_inst.size(), 1u);
    shell.actions.clear();
    // Without the record, a plain click at the centre of this object would run its action. The
    // press is used up by removing the record and starts no gesture, so the release that follows
    // has nothing to finish.
    press(on_object(1));
    EXPECT_TRUE(prog().registry.popup_menu_inst.empty());
    EXPECT_FALSE(mouse_gesture(prog().view_state));
    release(on_object(1));
    EXPECT_TRUE(shell.actions.empty());  // the click ran no action
    EXPECT_TRUE(marked_objects().empty());
}

// Each modifier is tried alone with the right button, then the middle button without one. Neither
// a menu nor a record may appear, as a stray record would swallow the user's next press.
TEST_F(MouseMenus, ARightClickWithAModifierOrWithTheMiddleButtonOpensNoMenu) {
    for (Qt::KeyboardModifiers m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        click(on_object(1), Qt::RightButton, m);
    click(on_object(1), Qt::MiddleButton);
    EXPECT_TRUE(menus.shown.empty());
    EXPECT_TRUE(prog().registry.popup_menu_inst.empty());
}

// The checked menu entry is what tells the mouse code that a show is running. The click hits shape
// 7 while an object and a shape are marked, yet the record is 0 and 0, so neither the marks nor
// the item under the pointer has a say.
TEST_F(MouseMenus, DuringASlideShowARightClickOpensTheSlideShowMenuAndKeepsTheMarking) {
    mark({1}, {7}, false);
    menu_check(prog(), mid_start_slideshow, 1);
    click(on_shape(), Qt::RightButton);
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].menu, menu_slideshow_context);
    EXPECT_EQ(records(), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 0}}));
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{1});
    EXPECT_EQ(marked_shapes(), std::vector<uint16_t>{7});
}

TEST_F(MouseMenus, DuringASlideShowALeftClickDoesOnlyTheActionOfAnObject) {
    menu_check(prog(), mid_start_slideshow, 1);
    const Rct r = obj_get_rect(prog(), 1).value();
    // Four units from the left edge is inside the grab band, where a click would mark the object
    // outside a show.
    click(at(r.left + 4, (r.top + r.bottom) / 2));  // the grab band does nothing
    click(on_background());                         // no shape, no marking
    EXPECT_TRUE(marked_objects().empty());
    // The one shape is the fixture's own, so the press on the background has begun no rubber band.
    EXPECT_EQ(prog().doc.s.size(), 1u);
    EXPECT_TRUE(prog().undo.can_undo.empty());
    EXPECT_FALSE(mouse_gesture(prog().view_state));
    click(on_object(2));
    ASSERT_EQ(shell.actions.size(), 1u);
    EXPECT_EQ(shell.actions[0].id, 2);
    // Moves over anything but an action area show the plain cursor.
    hover(on_shape());
    // Outside a show the edge of a shape has a cursor of its own, so this spot tells the two modes
    // apart.
    EXPECT_EQ(cursor(), cursor_plus);
}

class MouseCursors : public MouseHarness {};

// Shape 7 stays unmarked and is probed at its edge, while shape 8 and object 3 are marked so that
// their handles and the inside of the shape can be probed too.
TEST_F(MouseCursors, HoveringShowsTheCursorAndTheStatusDescriptionOfWhatLiesUnderThePointer) {
    object(1, -200, 0);                  // Open Hypertext: has an action
    object(2, 200, 0, 12);               // No Action
    object(3, 0, -250);
    link(1, 3);
    shape(7, 1, Rct{-300, 300, -100, 200});
    shape(8, 1, Rct{100, 300, 300, 200});
    show();
    prog().registry.marked_shape.append(MarkedIdRec{8});
    prog().registry.marked_obj.append(MarkedIdRec{3});
    // The marks were written past the mouse code, so the view is painted again before the pointer
    // moves over their handles.
    paint();
    const Rct o1 = obj_get_rect(prog(), 1).value(), o2 = obj_get_rect(prog(), 2).value();
    const Rct o3 = obj_get_rect(prog(), 3).value();
    struct Case {
        const char* what;
        QPoint where;
        int32_t cursor;
        int32_t status;
    };
    // The margin belongs to the window and not to the drawing, so its case uses widget pixels
    // directly, 3 from the right border, instead of going through at().
    const QSize client = view->client_size();
    const Case cases[] = {
        {"an object's grab band", at(o1.left + 4, (o1.top + o1.bottom) / 2 + 3), cursor_move, status_drag_move_link},
        {"an object's action area", at((o1.left + o1.right) / 2, (o1.top + o1.bottom) / 2), cursor_hand,
         status_click_for_action},
        {"an object without action", at((o2.left + o2.right) / 2, (o2.top + o2.bottom) / 2), cursor_hand_no_action,
         status_no_action},
        {"a link's line", at(-100, -125), cursor_link_line, status_link},
        {"a shape's edge", at(-297, 250), cursor_shape, status_shape},
        {"the inside of a marked shape", at(200, 250), cursor_four_way, status_drag_move},
        {"the left-top handle of a marked shape", at(100, 300), 8, status_change_size},
        {"the right-middle handle of a marked shape", at(300, 250), 9, status_change_size},
        {"the right-top handle of a marked object", at(o3.right, o3.top), 6, status_change_size},
        {"empty space", at(0, 150), cursor_plus, status_void},
        {"the margin of the window", QPoint(client.width() - 3, client.height() / 2), cursor_four_way, status_margin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hover(c.where);
        EXPECT_EQ(cursor(), c.cursor);
        ASSERT_FALSE(furniture.refreshed.empty());
        EXPECT_EQ(furniture.refreshed.back(), (std::pair<int32_t, int32_t>{status_button_description, c.status}));
        // Fails when a status other than status_none has no text to show.
        EXPECT_FALSE(mouse_status_text(c.status).empty() && c.status != status_none);
    }
}

// Both points are empty space above the object. The count is compared with the one after the first
// hover, since that hover may itself have refreshed the status.
TEST_F(MouseCursors, TheSameCursorTwiceDoesNotRefreshTheStatusAgain) {
    object(1, 0, 0);
    show();
    hover(at(0, 200));
    const size_t refreshed = furniture.refreshed.size();
    hover(at(10, 210));
    EXPECT_EQ(furniture.refreshed.size(), refreshed);
}

// The two pointer positions are over the object and over empty space, which would each bring a
// different cursor if nothing were pending.
TEST_F(MouseCursors, APendingCreationOrPickKeepsItsCursorWhileThePointerMoves) {
    object(1, 0, 0);
    show();
    for (bool creation : {true, false}) {
        SCOPED_TRACE(creation);
        // Both tables are emptied on each turn, so the second turn tests the pick alone and not
        // the creation left from the first.
        prog().registry.create_obj_later.clear();
        prog().registry.same_as.clear();
        const int32_t own = creation ? cursor_insert_pending : cursor_same_as_pick;
        view->set_pointer(own);
        if (creation)
            prog().registry.create_obj_later.append(CreateObjLaterRec{""});
        else
            prog().registry.same_as.append(SameAsRec{1, 0});
        // Counted after the pointer is set, so that only refreshes caused by the two hovers below
        // are seen.
        const size_t refreshed = furniture.refreshed.size();
        hover(at(0, 0));
        hover(at(0, 200));
        EXPECT_EQ(cursor(), own);
        EXPECT_EQ(furniture.refreshed.size(), refreshed);
    }
}

// The same spot is hovered twice, so the text depends on the menu entry being checked and not on
// the pointer having moved elsewhere.
TEST_F(MouseCursors, MousePositionShowsTheLevelAndThePointWhenChecked) {
    show();
    hover(at(-120, 45));
    EXPECT_TRUE(furniture.texts.empty());
    menu_check(prog(), mid_mouse_position, 1);
    hover(at(-120, 45));
    ASSERT_FALSE(furniture.texts.empty());
    // A pixel rarely falls on a whole document unit, so the text is compared with the program's
    // own conversion of that pixel, and the conversion in turn with (-120, 45) to within one unit.
    const MouseHit h = mouse_hit_at_device(prog(), at(-120, 45)).value();
    EXPECT_EQ(furniture.texts.back(), "Lev=1  X=" + std::to_string(h.x) + "  Y=" + std::to_string(h.y));
    EXPECT_NEAR(h.x, -120, 1);
    EXPECT_NEAR(h.y, 45, 1);
}

}  // namespace
}  // namespace vp::test
