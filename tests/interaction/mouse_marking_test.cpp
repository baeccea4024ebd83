// Marking with the mouse through the real view widget: clicks on objects,
// shapes and links, Shift and Ctrl clicks, clicks on the background, and
// the rubber band.
#include <gtest/gtest.h>

#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "mouse_harness.h"
#include "objects/object_cache.h"
#include "store/undo_state.h"

namespace vp::test {
namespace {

class MouseMarking : public MouseHarness {};

// Plain clicks on grab bands add to the marking instead of replacing it, and the list keeps the
// order of the clicks, so a repeated click moves an id to the end: 1, then 1 2, then 2 1.
TEST_F(MouseMarking, AClickOnAnObjectsGrabBandMarksItAndMovesNothing) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    // A copy taken before the press lets the whole records be compared afterwards, so even a shift
    // by one unit or a changed order would show.
    const std::vector<JRec> before = prog().doc.j.to_vector();
    click(grab(1));
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{1});
    EXPECT_FALSE(mouse_gesture(prog().view_state));
    EXPECT_EQ(prog().doc.j.to_vector(), before);
    EXPECT_TRUE(prog().undo.can_undo.empty());
    // A click on another object makes it the last marked one.
    click(grab(2));
    EXPECT_EQ(marked_objects(), (std::vector<uint16_t>{1, 2}));
    click(grab(1));
    EXPECT_EQ(marked_objects(), (std::vector<uint16_t>{2, 1}));
}

// Shift turns the mark of one object on or off and leaves the others alone. The middle of an
// object serves as well as its grab band here, and the empty action list shows that a Shift click
// there runs no action.
TEST_F(MouseMarking, ShiftClickAddsAnObjectAndShiftClickAgainRemovesIt) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    click(grab(1));
    click(middle(2), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(marked_objects(), (std::vector<uint16_t>{1, 2}));
    click(grab(1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{2});
    EXPECT_TRUE(shell.actions.empty());
}

// The mark has to be in place before the Ctrl click. The click appends object 2, and the connect
// command goes to the shell once.
TEST_F(MouseMarking, CtrlClickOnAnObjectWhileObjectsAreMarkedAddsItAndConnects) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    click(grab(1));
    click(middle(2), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(marked_objects(), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(shell.commands, std::vector<int32_t>{mid_connect_ab_ac});
}

TEST_F(MouseMarking, AClickOnTheBackgroundRemovesEveryMark) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    click(grab(1));
    click(middle(2), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(marked_objects().size(), 2u);
    // The point (0, 250) is well above both objects, which stand at y = 0, so nothing lies under
    // the pointer.
    click(at(0, 250));
    EXPECT_TRUE(marked_objects().empty());
    EXPECT_TRUE(prog().registry.marked_shape.empty());
    EXPECT_EQ(prog().doc.j.size(), 2u);  // the press only unmarked
}

TEST_F(MouseMarking, APlainClickOnAnObjectsActionAreaRunsItsActionWithoutMarking) {
    object(1, 0, 0, 5);
    // The record is copied out, given its ext and put back before show(). Clearing the table loses
    // nothing because this is the only object.
    JRec o = prog().doc.j.to_vector().front();
    o.ext = "target";
    prog().doc.j.clear();
    prog().doc.j.append(o);
    show();
    click(middle(1));
    ASSERT_EQ(shell.actions.size(), 1u);
    EXPECT_EQ(shell.actions[0].code, 5);
    EXPECT_EQ(shell.actions[0].id, 1);
    EXPECT_EQ(shell.actions[0].arg, "target");
    EXPECT_TRUE(marked_objects().empty());
}

// The band runs from (-320, 120) to (320, -120) and so takes in the objects at y = 0. The press
// must fall on empty space, as a press on an object would begin something else.
TEST_F(MouseMarking, ARubberBandOverThreeObjectsMarksTheThreeAndLeavesNoTemporaryShape) {
    object(1, -200, 0);
    object(2, 0, 0);
    object(3, 200, 0);
    object(4, 0, 300);  // outside the band
    show();
    const QPoint from = at(-320, 120), to = at(320, -120);
    press(from);
    // The halfway point is about (0, 0), right on object 2, so the band also has to carry on over
    // an object once it has begun.
    const QPoint half((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    drag_to(half);
    drag_to(to);
    release(to);
    EXPECT_EQ(marked_objects(), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_FALSE(mouse_gesture(prog().view_state));
    // The band itself is gone with the next unmarking, and a band is no
    // change of the document.
    EXPECT_TRUE(prog().undo.can_undo.empty());
    click(at(0, -300));
    EXPECT_TRUE(marked_objects().empty());
    // A band left behind would show up here as a shape of kind 0 or with id 0. An empty table
    // passes as well.
    for (const SRec& s : prog().doc.s.each()) {
        EXPECT_NE(s.kind, 0);
        EXPECT_NE(s.id, 0);
    }
}

TEST_F(MouseMarking, AClickOnAShapeMarksItAndAClickOnALinkMarksTheLink) {
    shape(7, 1, Rct{-300, 200, -100, 100});
    object(1, 100, -100);
    object(2, 300, -100);
    link(1, 2);
    show();
    // The shape's left edge is at x = -300 and y runs from 100 to 200, so this point is 3 units
    // inside the edge at half height.
    click(at(-297, 150));  // on its outline
    EXPECT_EQ(marked_shapes(), std::vector<uint16_t>{7});
    click(at(0, -300));
    EXPECT_TRUE(marked_shapes().empty());
    // Halfway between the objects at x = 100 and x = 300, where just the link's line is to be hit.
    click(at(200, -100));
    EXPECT_EQ(marked_links(), (std::vector<std::pair<uint16_t, uint16_t>>{{1, 2}}));
}

}  // namespace
}  // namespace vp::test
