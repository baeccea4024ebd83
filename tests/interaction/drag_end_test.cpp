// The ends of drags through the real view widget: the click limit and the
// object grid of a move, resizing by handles, a group's frame, new links by
// a Ctrl drag, moved link ends and labels, and panning.
#include <gtest/gtest.h>

#include "compute/critical_path.h"
#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "interaction/mark_operations.h"
#include "interaction/view_command_handlers.h"
#include "links/label_boxes.h"
#include "links/shape_draw.h"
#include "mouse_harness.h"
#include "objects/object_cache.h"
#include "store/link_flags.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/undo_state.h"
#include "store/unmark.h"
#include "view/view_events.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

// Adds the view's commands, a fixed one-to-one scale and whole-drag helpers to the mouse harness.
// Tests place their objects first, call show(), and after a change of marks or positions call
// paint() before they look for handles or drawn places again.
class DragEnd : public MouseHarness {
protected:
    // The returned handle is kept as a member so that it lives as long as the fixture, through
    // each view_send a test makes.
    DragEnd() : commands_(view_install_commands(prog())) {}
    std::shared_ptr<void> commands_;

    // Shows the view with one diagram unit to one pixel: 1600 units span
    // the client height at 100 %, so a client 696 pixels high at 230 %
    // (1600 / 2.3 rounds to 696).
    void show() {
        MouseHarness::show();
        ASSERT_EQ(client()->height(), 696);
        // The zoom is stored in hundredths of a per cent, so 23000 stands for 230 %. The two
        // checks below confirm the scale on both axes, since the tests use pixel offsets as
        // diagram units.
        view_pos_store(prog(), pos_field_zoom, 23000);
        paint();
        ASSERT_EQ(at(100, 0).x() - at(0, 0).x(), 100);
        ASSERT_EQ(at(0, 0).y() - at(0, 100).y(), 100);
    }
    std::string undo_text() { return doc_undo_menu_items(prog().undo).undo_text; }
    // Drags from one client point to another with the keys held throughout.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = {}) {
        press(from, Qt::LeftButton, m);
        // The gesture gets two moves, one halfway and one at the end point, before the release at
        // that same end point.
        drag_to(QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2), Qt::LeftButton, m);
        drag_to(to, Qt::LeftButton, m);
        release(to, Qt::LeftButton, m);
    }
    // Takes dy in the diagram's sense, upward, while client pixels count downward; hence the minus
    // sign.
    QPoint moved(QPoint p, int dx, int dy) { return QPoint(p.x() + dx, p.y() - dy); }
};

// The limit applies to the two offsets added together: 10 across and 5 down make 15, a click that
// marks the object and records nothing, while 11 and 5 make 16, a move with an undo step.
TEST_F(DragEnd, AnObjectDraggedFifteenUnitsIsAClickAndSixteenMoveIt) {
    object(1, 0, 0);
    show();
    drag(grab(1), moved(grab(1), 10, -5));
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, 0);
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{1});
    EXPECT_TRUE(prog().undo.can_undo.empty());
    paint();
    drag(grab(1), moved(grab(1), 11, -5));
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, 11);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->y, -5);
    EXPECT_EQ(undo_text(), "Undo Move Object\tCtr+Z");
}

// The new position is rounded to the nearest multiple of 50 on each axis, not the offset. Object 1
// goes from 110 to 127 and snaps to 150; object 2 goes to -124 and -130, which snap to -100 and
// -150.
TEST_F(DragEnd, AMovedObjectSnapsToTheObjectGridHalvesAwayFromZero) {
    object(1, 110, 100);
    object(2, -110, -100);
    show();
    doc_set_param(prog(), param_snap_objects, 50);
    drag(grab(1), moved(grab(1), 17, 0));
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, 150);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->y, 100);
    paint();
    drag(grab(2), moved(grab(2), -14, -30));
    EXPECT_EQ(doc_first_object(prog().doc, 2)->x, -100);
    EXPECT_EQ(doc_first_object(prog().doc, 2)->y, -150);
}

TEST_F(DragEnd, AnObjectsHandleScalesItsSizeByTheWidthsAndAReleaseInPlaceChangesNothing) {
    object(1, 0, 0);
    show();
    // The click marks the object, and the paint after it brings up the handles. The hit test below
    // then finds the one at the middle of the right edge, whose code is hit_object_handle + 4.
    click(grab(1));
    paint();
    const Rct r = obj_get_rect(prog(), 1).value();
    const int32_t cy = (r.top + r.bottom) / 2, cx = (r.left + r.right) / 2;
    const QPoint handle = at(r.right, cy);
    ASSERT_EQ(mouse_hit_at_device(prog(), handle)->hit_code, hit_object_handle + 4);
    drag(handle, handle);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->size, 25);
    EXPECT_TRUE(prog().undo.can_undo.empty());
    // Twice as far from the centre: the box doubles about its centre.
    drag(handle, at(cx + 2 * (r.right - cx), cy));
    // Widths are compared less one unit. A box from -50 to 50 has w0 = 99; its right edge pulled
    // to 100 gives w1 = 2 * 50 * 2 - 0 - 1 = 199, so size 25 becomes about 50. The remainder term
    // makes up for the halving in cx when the width is odd.
    const double w0 = r.right - r.left - 1, w1 = 2.0 * (r.right - cx) * 2 - (r.right - r.left) % 2 - 1;
    EXPECT_NEAR(doc_first_object(prog().doc, 1)->size, 25 * w1 / w0, 1.0);
    EXPECT_GT(doc_first_object(prog().doc, 1)->size, 45);
    EXPECT_EQ(undo_text(), "Undo Change\tCtr+Z");
    doc_undo(prog());
    EXPECT_EQ(doc_first_object(prog().doc, 1)->size, 25);
}

// Runs Recompute as the program does when a gesture asks for it.
class RecomputingShell : public RecordingShell {
public:
    explicit RecomputingShell(MouseContext& p) : p_(p) {}
    bool app_send_menu_command(int32_t id) override {
        // The computation runs at once, inside the gesture that asked for it, and the command is
        // still passed on to be recorded, so tests can count it.
        if (id == mid_recompute) pert_compute(p_, doc_get_param(p_.doc, param_compute_mode));
        return RecordingShell::app_send_menu_command(id);
    }

private:
    MouseContext& p_;
};

TEST_F(DragEnd, MovesAndResizesKeepTheLinksOrderAndTheirUndoPutsTheObjectBackInItsPlace) {
    // Computation is automatic and clears the critical marks (mode 0).
    RecomputingShell recomputing(prog());
    // The shell is a local of this test, so the fixture's own shell must be put back before the
    // test ends; otherwise the services would point at a destroyed object.
    prog().services.shell = &recomputing;
    object(1, -300, 0);
    object(2, 0, 200);
    object(3, 300, 0);
    for (auto [from, to] : {std::pair{1, 2}, {2, 3}, {1, 3}}) {
        BRec b;
        b.from = uint16_t(from);
        b.to = uint16_t(to);
        // Only the link from 2 to 3 starts with the critical mark. It is the second one stored,
        // which is why links[1] is the record expected to change.
        b.flags = 1 | (from == 2 ? link_flag_critical : 0);
        b.label = "5";
        prog().doc.b.append(b);
    }
    const auto object_order = [&] {
        std::vector<uint16_t> ids;
        for (const JRec& j : prog().doc.j.each()) ids.push_back(j.id);
        return ids;
    };
    const std::vector<BRec> marked = prog().doc.b.to_vector();
    std::vector<BRec> links = marked;
    links[1].flags = 1;  // the mark cleared where the link stands
    show();
    drag(grab(2), moved(grab(2), 0, 100));
    // One drag asks for the computation exactly once. The links keep their order although one is
    // rewritten, whereas the dragged object moves to the end of the store.
    EXPECT_EQ(recomputing.commands, std::vector<int32_t>{mid_recompute});
    EXPECT_EQ(prog().doc.b.to_vector(), links);
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 3, 2}));
    // The move's Undo puts the object back in its place too, and takes back
    // what the computation it set off wrote: the mark, where the link stands.
    doc_undo(prog());
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(prog().doc.b.to_vector(), marked);
    doc_redo(prog());
    EXPECT_EQ(prog().doc.b.to_vector(), links);
    doc_undo(prog());

    // A resize takes the object to the end, its Undo back to its place.
    for (uint16_t id : {1, 2, 3}) prog().doc.j.move_to_end(doc_first_object(prog().doc, id), [](JRec&) {});
    // Marks left by the earlier drag are taken off so that the click below marks object 2 afresh.
    mark_unmark_all(prog());
    paint();
    click(grab(2));
    paint();
    const Rct r = obj_get_rect(prog(), 2).value();
    const int32_t cy = (r.top + r.bottom) / 2;
    drag(at(r.right, cy), at(r.right + 40, cy));
    EXPECT_EQ(undo_text(), "Undo Change\tCtr+Z");
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 3, 2}));
    doc_undo(prog());
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(doc_first_object(prog().doc, 2)->size, 25);
    prog().services.shell = &shell;
}

TEST_F(DragEnd, AGroupsFrameRescalesEveryMemberUnderOneNewId) {
    shape(7, 1, Rct{0, 100, 100, 0}, shape_flag_grouped);
    shape(7, 1, Rct{100, 200, 200, 100}, shape_flag_grouped);
    show();
    // The point lies on the left edge of the first member. Clicking one member is enough to bring
    // up a frame round the whole group.
    click(at(0, 50));
    paint();
    // The frame is itself a record among the document's shapes, 20 units outside the members on
    // each side; the member search below therefore picks by kind.
    const SRec* frame = prog().doc.s.first([](const SRec& s) { return s.kind == shape_kind_group_frame; });
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ((Rct{frame->left, frame->top, frame->right, frame->bottom}), (Rct{-20, 220, 220, -20}));
    // The right-bottom handle pulled out by 240 in X: the width doubles.
    drag(at(220, -20), at(460, -20));
    std::vector<SRec> members;
    for (const SRec& s : prog().doc.s.each())
        if (s.kind == 1) members.push_back(s);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].id, members[1].id);
    EXPECT_NE(members[0].id, 7);
    // The frame's left edge stays at -20 and its width grows from 240 to 480, so each X becomes
    // -20 + 2 * (x + 20): 0 gives 20, 100 gives 220 and 200 gives 420. The Y values stay.
    EXPECT_EQ((Rct{members[0].left, members[0].top, members[0].right, members[0].bottom}), (Rct{20, 100, 220, 0}));
    EXPECT_EQ((Rct{members[1].left, members[1].top, members[1].right, members[1].bottom}), (Rct{220, 200, 420, 100}));
    const std::vector<uint16_t> marks = marked_shapes();
    // Marks are held per member, so the shared new id is listed twice.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), members[0].id), 2);
}

TEST_F(DragEnd, ABackgroundDragWithTheRectangleToolDrawsAShapeAndAClickMakesAnObject) {
    show();
    drawing_tool(shape_kind_rectangle);
    drag(at(-100, 100), at(100, -50));
    ASSERT_EQ(prog().doc.s.size(), 1u);
    const SRec s = *prog().doc.s.first();
    EXPECT_EQ(s.kind, shape_kind_rectangle);
    EXPECT_NE(s.id, 0);
    EXPECT_EQ((Rct{s.left, s.top, s.right, s.bottom}), (Rct{-100, 100, 100, -50}));
    EXPECT_EQ(undo_text(), "Undo Create Shape\tCtr+Z");
    // A click on the background, away from the shape: a new object there.
    click(at(250, -200));
    ASSERT_EQ(prog().doc.j.size(), 1u);
    EXPECT_EQ(prog().doc.j.first()->x, 250);
    EXPECT_EQ(prog().doc.j.first()->y, -200);
    EXPECT_EQ(undo_text(), "Undo Create Object\tCtr+Z");
    doc_undo(prog());
    EXPECT_TRUE(prog().doc.j.empty());
    EXPECT_EQ(prog().doc.s.size(), 1u);
}

TEST_F(DragEnd, ACtrlDragFromObjectToObjectLinksThemAsOneUndoStep) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    drag(grab(1), middle(2), Qt::ControlModifier);
    // The drag itself makes no link. It marks the two objects, source first, and sends the connect
    // command; the order of the marks then gives the link its direction.
    EXPECT_EQ(marked_objects(), (std::vector<uint16_t>{1, 2}));
    ASSERT_EQ(shell.commands, std::vector<int32_t>{mid_connect_ab});
    // The main window runs "Connect A-B" as the view's connect command.
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    ASSERT_EQ(prog().doc.b.size(), 1u);
    EXPECT_EQ(prog().doc.b.first()->from, 1);
    EXPECT_EQ(prog().doc.b.first()->to, 2);
    EXPECT_EQ(undo_text(), "Undo Create Link\tCtr+Z");
    doc_undo(prog());
    EXPECT_TRUE(prog().doc.b.empty());
}

// The status window counts the new link once the event that made it is
// over, however it was made.
TEST_F(DragEnd, ALinkMadeByTheMouseIsCountedInTheStatusWindow) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    drag(grab(1), middle(2), Qt::ControlModifier);
    // Refreshes still waiting from the drag are run and then cleared, so that the list checked at
    // the end holds just what the new link caused.
    QCoreApplication::processEvents();
    furniture.refreshed.clear();
    view_send(prog(), vev_connect_marked, connect_pattern_pair);
    ASSERT_EQ(prog().doc.b.size(), 1u);
    QCoreApplication::processEvents();
    // Button 2 shows the counts of objects and links.
    EXPECT_EQ(furniture.refreshed, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
}

TEST_F(DragEnd, ANewLinkReleasedOnEmptySpaceMakesAnObjectThere) {
    object(1, -200, 0);
    show();
    drag(grab(1), at(250, 150), Qt::ControlModifier);
    ASSERT_EQ(prog().doc.j.size(), 2u);
    const JRec made = prog().doc.j.to_vector().back();
    EXPECT_EQ(made.x, 250);
    EXPECT_EQ(made.y, 150);
    EXPECT_EQ(marked_objects(), (std::vector<uint16_t>{1, made.id}));
    // Within 200 units of an object's place it joins that object.
    paint();
    prog().registry.marked_obj.clear();
    // The release is 120 across and 80 down from the made object, 200 when added together, and
    // still joins it. The marks were cleared before, so the pair found below comes from this drag.
    drag(grab(1), at(250 + 120, 150 - 80), Qt::ControlModifier);
    EXPECT_EQ(prog().doc.j.size(), 2u);
    EXPECT_EQ(marked_objects(), (std::vector<uint16_t>{1, made.id}));
}

TEST_F(DragEnd, ALockedDocumentTakesNoLinkByACtrlDrag) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    // The lock is the checked state of its menu item. With it set, the Ctrl drag sends no command,
    // adds no link and leaves no gesture open.
    menu_check(prog(), mid_lock, 1);
    paint();
    drag(middle(1), middle(2), Qt::ControlModifier);
    EXPECT_TRUE(shell.commands.empty());
    EXPECT_TRUE(prog().doc.b.empty());
    EXPECT_FALSE(mouse_gesture(prog().view_state));
}

TEST_F(DragEnd, ALinksToEndDraggedToAnotherObjectMovesThereKeepingItsLabel) {
    object(1, -200, 0);
    object(2, 0, 200);
    object(3, 200, 0);
    link(1, 2, "why");
    show();
    // The link is marked before the paint, and the hit test then confirms that a point just beside
    // its drawn To end answers as a link end. Without that check the drag could start on something
    // else.
    prog().registry.marked_link.append(MarkedLinkRec{1, 2});
    paint();
    const LabelPtRec drawn = *mouse_drawn_link(prog(), 1, 2);
    ASSERT_EQ(mouse_hit_at_device(prog(), at(drawn.x2 - 3, drawn.y2 - 2))->hit_code, hit_link_end)
        << drawn.x1 << "," << drawn.y1 << " " << drawn.x2 << "," << drawn.y2;
    // The release at (190, 10) lies close to the centre of object 3, at (200, 0). The one link is
    // redirected with its label kept, its mark goes, and no undo step is expected.
    drag(at(drawn.x2 - 3, drawn.y2 - 2), at(190, 10));
    ASSERT_EQ(prog().doc.b.size(), 1u);
    EXPECT_EQ(prog().doc.b.first()->from, 1);
    EXPECT_EQ(prog().doc.b.first()->to, 3);
    EXPECT_EQ(prog().doc.b.first()->label, "why");
    EXPECT_TRUE(marked_links().empty());
    EXPECT_TRUE(prog().undo.can_undo.empty());
}

TEST_F(DragEnd, ALinkEndDroppedWhereALinkExistsIsRefused) {
    object(1, -200, 0);
    object(2, 0, 200);
    object(3, 200, 0);
    link(1, 2);
    link(1, 3);
    show();
    prog().registry.marked_link.append(MarkedLinkRec{1, 2});
    paint();
    const LabelPtRec drawn = *mouse_drawn_link(prog(), 1, 2);
    // The end is dropped on object 3, which 1 already links to. The user gets the message and both
    // links stay as they were.
    drag(at(drawn.x2 - 3, drawn.y2 - 2), at(190, 10));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"A Link already exists"});
    EXPECT_EQ(prog().doc.b.to_vector()[0].to, 2);
    EXPECT_EQ(prog().doc.b.size(), 2u);
}

TEST_F(DragEnd, ALabelMovesByWholeCellsOfThirtyFiveUnits) {
    object(1, -200, 0);
    object(2, 200, 0);
    link(1, 2, "label");
    show();
    const LabelPtRec drawn = *mouse_drawn_link(prog(), 1, 2);
    ASSERT_TRUE(drawn.text);
    const Pnt* c = drawn.text->corners;
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the label.
    const QPoint on_label = at((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    ASSERT_EQ(mouse_hit_at_device(prog(), on_label)->hit_code, hit_label);
    // 34 units: the label stays, and nothing is recorded.
    drag(on_label, moved(on_label, 34, 0));
    EXPECT_EQ(prog().doc.b.first()->colour_label_pos / 65536, 0u);
    EXPECT_TRUE(prog().undo.can_undo.empty());
    // 35 to the right and 80 up: one column right, two rows up.
    drag(on_label, moved(on_label, 35, 80));
    // The upper 16 bits hold the label's cell, and 0 is the value before any move. Counting from
    // 36, each row up takes off 10 and each column to the right adds 1; 80 / 35 gives two whole
    // rows, hence 36 - 20 + 1 = 17.
    EXPECT_EQ(prog().doc.b.first()->colour_label_pos / 65536, uint32_t(36 - 20 + 1));
    EXPECT_EQ(undo_text(), "Undo Move Label\tCtr+Z");
    EXPECT_TRUE(marked_links().empty());
    doc_undo(prog());
    EXPECT_EQ(prog().doc.b.first()->colour_label_pos / 65536, 0u);
}

TEST_F(DragEnd, ACtrlDragOnEmptySpacePansTheViewByThePointersWay) {
    object(1, 0, 0);
    show();
    const ViewPosition before = view_get_position(prog());
    const QPoint from = at(300, 200), to = QPoint(from.x() - 100, from.y() + 40);
    press(from, Qt::LeftButton, Qt::ControlModifier);
    point_at(to);
    drag_to(to, Qt::LeftButton, Qt::ControlModifier);
    release(to, Qt::LeftButton, Qt::ControlModifier);
    const ViewPosition after = view_get_position(prog());
    // The drawing follows the pointer: 100 pixels to the left raise the view's x by 100, and 40
    // pixels down lower its y by 40. The object's own place stays 0, since only the view moves.
    EXPECT_EQ(after.x, before.x + 100);
    EXPECT_EQ(after.y, before.y - 40);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, 0);
}

}  // namespace
}  // namespace vp::test
