// The gesture record as presses leave it, the pending creation and same-as
// picks that a release finishes, the feedback on the canvas, auto-scroll,
// and the gestures that end without a proper release.
#include <gtest/gtest.h>

#include <functional>

#include "interaction/cursors.h"
#include "interaction/feedback.h"
#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "mouse_harness.h"
#include "objects/object_cache.h"
#include "platform/draw_context.h"
#include "store/changed_flag.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

// Reads a gesture back from the program's state after the harness has sent real mouse events. The
// tests build the document first and call show() next, because a press is resolved by a hit test
// that relies on a painted view.
class MouseGesture : public MouseHarness {
protected:
    // The diagram point the view takes a client point for.
    Pnt diagram(QPoint p) {
        // Goes through the hit test itself, so expected points carry the same pixel rounding as
        // the press under test. The optional is unwrapped unchecked, so p has to be a point for
        // which the hit test gives an answer.
        const MouseHit h = mouse_hit_at_device(prog(), p).value();
        return Pnt{h.x, h.y};
    }
    DragRec record() {
        // A size other than one is reported without stopping the test. If there is no record, the
        // default one returned below makes the caller's comparison fail instead of throwing.
        EXPECT_EQ(prog().view_state.drag.size(), 1u);
        return mouse_gesture(prog().view_state).value_or(DragRec{});
    }
    std::string undo_name() {
        const LastDoRec* l = prog().undo.last_do.first();
        // The name in last_do counts as an undo step while can_undo holds something; otherwise the
        // answer is an empty name.
        return l && !prog().undo.can_undo.empty() ? l->name : "";
    }
    bool inverting() { return view->draw_context().raster_op() == RasterOp::invert; }
    // A deep copy, so that later painting on the canvas leaves the saved picture as it was.
    QImage canvas() { return view->canvas().image().copy(); }
};

TEST_F(MouseGesture, APressOnAnObjectsGrabBandStartsMovingItWithItsBoxInTheRecord) {
    object(1, 0, 0);
    show();
    // Nothing has been dragged yet at the press, so the record is expected to carry this same box
    // in both of its rectangles.
    const Rct r = obj_get_rect(prog(), 1).value();
    const QPoint p = grab(1);
    press(p);
    EXPECT_EQ(record(), drag_record(dragkind_move_objects, hit_object, 1, 0, 1, r, r, diagram(p)));
    EXPECT_TRUE(inverting());
    EXPECT_TRUE(marked_objects().empty());  // the release marks it
}

TEST_F(MouseGesture, ACtrlPressOnEmptySpaceReplacesALeftOverRecordByOnePan) {
    show();
    // Object 9 is not in the document: this stands for a move whose release was lost. As record()
    // expects exactly one entry, the pan has to replace it and not join it.
    mouse_start_gesture(prog().view_state, drag_record(dragkind_move_objects, hit_object, 9, 0, 1, {}, {}, {}));
    const QPoint p = at(100, 100);
    press(p, Qt::LeftButton, Qt::ControlModifier);
    const Pnt d = diagram(p);
    // A pan has no object box, so both rectangles shrink to the point of the press, with left
    // equal to right and top equal to bottom.
    const Rct at_press{d.x, d.y, d.x, d.y};
    EXPECT_EQ(record(), drag_record(dragkind_pan, hit_nothing, 0, 0, 0, at_press, at_press, d));
    EXPECT_EQ(cursor(), cursor_four_way);
}

TEST_F(MouseGesture, ACtrlPressOnAnObjectWithNothingMarkedDrawsANewLink) {
    object(1, 0, 0);
    show();
    const QPoint p = grab(1);
    press(p, Qt::LeftButton, Qt::ControlModifier);
    const DragRec d = record();
    EXPECT_EQ(d.kind, dragkind_link);
    EXPECT_EQ(d.hit, dragcode_new_link);
    EXPECT_EQ(d.id1, 1);
    // The far end is still open at the press, hence 0, and the press alone must not send a menu
    // command either.
    EXPECT_EQ(d.id2, 0);
    EXPECT_TRUE(shell.commands.empty());
}

TEST_F(MouseGesture, APressOnAHandleOfAMarkedShapeStartsResizingItByThatHandle) {
    shape(7, 3, Rct{-100, 100, 100, -100});
    show();
    prog().registry.marked_shape.append(MarkedIdRec{7});
    // Painted again after marking, so that the press below is tested against the shape in its
    // marked state, with handles.
    paint();
    const QPoint p = at(100, -100);  // right, bottom: handle 5
    press(p);
    const Rct r{-100, 100, 100, -100};
    EXPECT_EQ(record(), drag_record(dragkind_resize, 5, 7, 0, 3, r, r, diagram(p)));
}

TEST_F(MouseGesture, WithThePointToolAPressPlotsExceptOnAnObject) {
    object(1, -200, 0);
    show();
    drawing_tool(tool_point);
    press(at(150, 150));
    DragRec d = record();
    EXPECT_EQ(d.kind, dragkind_plot_points);
    EXPECT_EQ(d.hit, hit_nothing);
    EXPECT_EQ(d.id1, 0);
    EXPECT_EQ(cursor(), cursor_pencil);
    // Ends the plotting first, so that the next record can come from the press on the object
    // alone. The tool is still the point tool at that press.
    release(at(150, 150));
    press(grab(1));
    EXPECT_EQ(record().kind, dragkind_move_objects);
}

TEST_F(MouseGesture, APendingPickTakesNoPressWithoutKeysButAShiftPressStillMarks) {
    object(1, 0, 0);
    show();
    prog().registry.same_as.append(SameAsRec{1, 0});
    // The presses come without releases, so what is checked is the press itself: it must neither
    // open a gesture nor mark the object under it.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        press(grab(1), b);
        EXPECT_TRUE(prog().view_state.drag.empty());
        EXPECT_TRUE(marked_objects().empty());
    }
    // With Shift the mark is there right after the press, with no release sent, unlike a plain
    // press on an object, which marks at its release.
    press(middle(1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(marked_objects(), std::vector<uint16_t>{1});
}

TEST_F(MouseGesture, APendingObjectIsCreatedAtThePointerByALeftClickAndCancelledByARightOne) {
    show();
    view->set_pointer(cursor_insert_pending);
    prog().registry.create_obj_later.append(CreateObjLaterRec{"the text"});
    click(at(0, 0), Qt::MiddleButton);  // the middle button leaves it pending
    ASSERT_EQ(prog().registry.create_obj_later.size(), 1u);
    const QPoint p = at(120, -80);
    // A sent mouse event does not move the real cursor. The new object is placed where the pointer
    // is now, so the cursor has to be moved there before the click.
    point_at(p);
    click(p);
    ASSERT_EQ(prog().doc.j.size(), 1u);
    EXPECT_EQ(prog().doc.j.first()->ext, "the text");
    // One unit of tolerance, since the point goes from diagram units to whole pixels and back.
    EXPECT_NEAR(prog().doc.j.first()->x, 120, 1);
    EXPECT_NEAR(prog().doc.j.first()->y, -80, 1);
    EXPECT_TRUE(prog().registry.create_obj_later.empty());
    EXPECT_EQ(cursor(), cursor_arrow);

    // With a creation and a pick both pending, one right click takes away just one of them, the
    // creation first. It therefore takes two clicks to clear both, and neither may open a menu.
    prog().registry.create_obj_later.append(CreateObjLaterRec{""});
    prog().registry.same_as.append(SameAsRec{1, 0});
    click(p, Qt::RightButton);  // cancels the creation; the pick stays
    EXPECT_TRUE(prog().registry.create_obj_later.empty());
    EXPECT_EQ(prog().registry.same_as.size(), 1u);
    EXPECT_EQ(prog().doc.j.size(), 1u);
    EXPECT_TRUE(menus.shown.empty());
    click(p, Qt::RightButton);  // now the pick, and still no menu
    EXPECT_TRUE(prog().registry.same_as.empty());
    EXPECT_TRUE(menus.shown.empty());
}

TEST_F(MouseGesture, SameIdGivesTheMarkedObjectsTheModelsLabelAsOneUndoableStep) {
    object(4, 0, 200);
    for (uint16_t id : {1, 2, 3}) object(id, -300 + 150 * id, -100);
    // Swaps the built object 4 for a hand-made one with its own label at the head of the list. The
    // document then runs 4, 1, 2, 3.
    prog().doc.j.remove_all([](const JRec& j) { return j.id == 4; });
    JRec model;
    model.id = 4, model.id_text = "Model", model.level = 1, model.y = 200, model.shape = shape_box, model.size = 25;
    prog().doc.j.prepend(model);
    show();
    // Marked out of document order on purpose. The list expected below, 4, 2, 1, 3, shows that the
    // changed objects end up in the order of marking.
    for (uint16_t id : {2, 1, 3}) prog().registry.marked_obj.append(MarkedIdRec{id});
    prog().registry.same_as.append(SameAsRec{1, 0});
    click(middle(4));
    std::vector<std::pair<uint16_t, std::string>> labels;
    for (const JRec& j : prog().doc.j.each()) labels.push_back({j.id, j.id_text});
    EXPECT_EQ(labels, (std::vector<std::pair<uint16_t, std::string>>{{4, "Model"}, {2, "Model"}, {1, "Model"},
                                                                      {3, "Model"}}));
    EXPECT_EQ(undo_name(), "Same ID");
    EXPECT_TRUE(prog().registry.same_as.empty());
    // A single undo has to bring back all three labels, which for the built objects are "O" and
    // the id.
    doc_undo(prog());
    for (const JRec& j : prog().doc.j.each())
        EXPECT_EQ(j.id_text, j.id == 4 ? "Model" : "O" + std::to_string(j.id));
}

TEST_F(MouseGesture, SameWidthAndSameHeightTakeTheModelShapesMeasures) {
    struct Case {
        int32_t variant;
        Rct model, expected;
        const char* name;
    };
    // Shape 5 comes out as left 0, top 100, 50 wide and 100 high, and its top left corner stays
    // put. A model 200 wide moves right to 200; a model 30 high moves bottom to 100 - 30 = 70;
    // variant 0 takes both measures.
    const Case cases[] = {
        {2, Rct{300, 100, 500, 0}, Rct{0, 100, 200, 0}, "Same Width"},
        {1, Rct{300, 100, 400, 70}, Rct{0, 100, 50, 70}, "Same Ht"},
        {0, Rct{300, 100, 400, 70}, Rct{0, 100, 100, 70}, "Same Size"},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prog().doc.s.clear();
        shape(5, 1, Rct{50, 0, 0, 100});  // stored mirrored: it comes out normalised
        shape(6, 1, c.model);
        paint();
        // The cases share one registry, so marks left by the case before must go, or they would
        // take part in this pick too.
        mark_unmark_all(prog());
        prog().registry.marked_shape.append(MarkedIdRec{5});
        prog().registry.same_as.append(SameAsRec{3, c.variant});
        // Clicks two units inside the model's left edge at half its height, for example at (302,
        // 50) for the first model.
        click(at(c.model.left + 2, (c.model.top + c.model.bottom) / 2));
        // Looked up by id after the click, because the position of the record in the list is not
        // something to rely on once the shape has changed.
        const SRec* s = prog().doc.s.first([](const SRec& r) { return r.id == 5; });
        ASSERT_NE(s, nullptr);
        EXPECT_EQ((Rct{s->left, s->top, s->right, s->bottom}), c.expected);
        EXPECT_EQ(undo_name(), c.name);
    }
}

TEST_F(MouseGesture, APickWithoutAModelEndsThePickAndChangesNothing) {
    object(1, 0, 0);
    show();
    prog().registry.marked_obj.append(MarkedIdRec{1});
    const std::vector<JRec> before = prog().doc.j.to_vector();
    // The object is marked but the click lands on empty space, so for each of the three kinds the
    // pick is used up without a model to copy from.
    for (int32_t kind : {1, 2, 3}) {
        prog().registry.same_as.append(SameAsRec{kind, 0});
        click(at(200, 200));
        EXPECT_TRUE(prog().registry.same_as.empty());
    }
    EXPECT_EQ(prog().doc.j.to_vector(), before);
    EXPECT_TRUE(prog().undo.can_undo.empty());
}

TEST_F(MouseGesture, AGestureThatChangesNothingRecordsNoUndoStep) {
    object(1, -200, 0);
    shape(7, 1, Rct{100, 100, 300, -100});
    show();
    // A real move first: its step must stay the one to undo.
    press(grab(1));
    drag_to(at(-100, 50));
    release(at(-100, 50));
    ASSERT_EQ(undo_name(), "Move Object");
    // Taken after the real move, so that the comparison at the end concerns the empty move alone.
    const bool changed = file_document_changed(prog());
    mark_unmark_all(prog());
    prog().registry.marked_shape.append(MarkedIdRec{7});
    paint();
    const std::vector<SRec> shapes = prog().doc.s.to_vector();
    click(at(200, 0));  // inside the marked shape: a move by nothing
    EXPECT_EQ(prog().doc.s.to_vector(), shapes);
    EXPECT_EQ(undo_name(), "Move Object");
    EXPECT_EQ(file_document_changed(prog()), changed);
}

// Each way a gesture can end leaves the window drawing normally and the
// canvas showing the diagram without any feedback.
TEST_F(MouseGesture, EveryEndOfAGestureLeavesNoInvertingModeAndNoFeedback) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    struct Case {
        const char* how;
        // The steps are stored and run later in the loop, so that grab() and at() are worked out
        // against the document as the earlier cases left it.
        std::function<void()> run;
    };
    const QPoint far = at(0, 250);
    const Case cases[] = {
        {"a move released", [&] { press(grab(1)); drag_to(at(-150, 30)); release(at(-150, 30)); }},
        {"a pan released", [&] {
             press(at(0, -200), Qt::LeftButton, Qt::ControlModifier);
             drag_to(at(40, -220), Qt::LeftButton, Qt::ControlModifier);
             release(at(40, -220), Qt::LeftButton, Qt::ControlModifier);
         }},
        {"a rubber band released", [&] { press(at(-50, 250)); drag_to(at(50, 150)); release(at(50, 150)); }},
        {"a move with a right click in its middle", [&] {
             press(grab(2));
             drag_to(at(230, 40));
             // The left button stays down throughout: it is in the held set of both the right
             // press and the right release. The drag then goes on and ends with its own left
             // release.
             send(QEvent::MouseButtonPress, at(230, 40), Qt::RightButton, Qt::LeftButton | Qt::RightButton, {});
             send(QEvent::MouseButtonRelease, at(230, 40), Qt::RightButton, Qt::LeftButton, {});
             drag_to(at(240, 30));
             release(at(240, 30));
         }},
        {"a move released with Shift", [&] {
             press(grab(2));
             drag_to(at(230, 40));
             release(at(230, 40), Qt::LeftButton, Qt::ShiftModifier);
         }},
        {"a rubber band whose release went elsewhere", [&] {
             press(at(-50, 250));
             drag_to(at(50, 150));
             // A move with no button held stands in for the missing release; the handling has to
             // notice from it that the gesture is over.
             hover(far);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        mark_unmark_all(prog());
        paint();
        c.run();
        EXPECT_FALSE(inverting());
        EXPECT_FALSE(mouse_gesture(prog().view_state));
        // Lets the window carry out any repaint the gesture left waiting before the canvas is
        // copied. The full repaint afterwards must give the same picture, so any leftover feedback
        // shows up as a difference.
        client()->grab();
        const QImage after = canvas();
        paint();
        EXPECT_TRUE(after == canvas());
        // A gesture with no shape under it must not leave a record numbered 0 behind, neither
        // among the shapes nor among the marks.
        for (const SRec& s : prog().doc.s.each()) EXPECT_NE(s.id, 0);
        for (const MarkedIdRec& m : prog().registry.marked_shape.each()) EXPECT_NE(m.id, 0);
    }
}

TEST_F(MouseGesture, TheOutlineOfAMoveIsErasedByEachStepSoOnlyTheLastOneShows) {
    object(1, 0, 0);
    show();
    // These offsets are client pixels, so -40 is upwards.
    const QPoint p = grab(1), goal = p + QPoint(60, -40);
    press(p);
    // The outline is drawn by inverting, and inverting the same pixels again restores them. A step
    // that failed to erase the one before would leave its outline in the picture compared below.
    for (QPoint step : {p + QPoint(10, 10), p + QPoint(30, -20), p + QPoint(45, 5)}) drag_to(step);
    drag_to(goal);
    const QImage by_steps = canvas();
    drag_to(p);
    release(p);  // back where it began: a click
    ASSERT_EQ(prog().doc.j.first()->x, 0);
    // The click has marked the object, and its marking would make this canvas differ from the one
    // the first drag started on.
    mark_unmark_all(prog());
    paint();
    const QImage clean = canvas();
    press(p);
    drag_to(goal);
    EXPECT_TRUE(by_steps == canvas());
    // Guards the comparison above, which would also hold if no outline were drawn at all.
    EXPECT_FALSE(clean == canvas());
    release(goal);
}

TEST_F(MouseGesture, ReleasesWithoutAPressAndPressesOutsideTheLevelsChangeNothing) {
    object(1, 0, 0);
    show();
    const std::vector<JRec> objects = prog().doc.j.to_vector();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton}) release(grab(1), b);
    // A copy, so it outlives the clear() below and can go back as the one position record, changed
    // in nothing but its level.
    PosRec far = *prog().view.pos.first();
    far.level = 300;
    prog().view.pos.clear();
    prog().view.pos.append(far);
    click(grab(1));
    click(at(100, 100));
    EXPECT_EQ(prog().doc.j.to_vector(), objects);
    EXPECT_TRUE(prog().doc.s.empty());
    EXPECT_TRUE(marked_objects().empty());
    EXPECT_FALSE(mouse_gesture(prog().view_state));
    EXPECT_TRUE(prog().undo.can_undo.empty());
}

TEST_F(MouseGesture, BeyondTheWindowsEdgeTheViewScrollsEveryThreeHundredMillisecondsUpToItsLimitAndKeepsItsFeedback) {
    object(1, 0, 0);
    show();
    press(grab(1));
    drag_to(grab(1) + QPoint(5, 0));
    const QSize client_size = view->client_size();
    // Beyond the right edge but at half the height, so that the scrolling is purely horizontal.
    const QPoint outside(client_size.width() + 20, client_size.height() / 2);
    // The drag event alone does not move the real cursor, and the repeated scrolling depends on
    // where the pointer is now.
    point_at(outside);
    drag_to(outside);
    // 60 units a step until the next step would pass 2000.
    EXPECT_EQ(view_get_position(prog()).x, 1980);
    // 1980 / 60 = 33 steps, each after a wait of 30 centiseconds. The fake clock adds these to its
    // own time, so the test does not really take ten seconds.
    EXPECT_EQ(clock.waits, std::vector<int32_t>(33, 30));
    // Three marks after 33 scrolls: they are set anew at each scroll and do not pile up.
    EXPECT_EQ(prog().view_state.bumping.size(), 3u);
    // At the limit the drag goes on drawing its feedback in the inverting
    // mode; another move beyond the edge scrolls nothing and leaves the
    // marks of the last scroll as they were.
    EXPECT_EQ(view->draw_context().raster_op(), RasterOp::invert);
    drag_to(outside + QPoint(3, 0));
    EXPECT_EQ(view_get_position(prog()).x, 1980);
    EXPECT_EQ(view->draw_context().raster_op(), RasterOp::invert);
    EXPECT_EQ(prog().view_state.bumping.size(), 3u);
    // Brings the pointer back inside before the release, so that the gesture ends without a reason
    // to scroll.
    point_at(grab(1));
    release(grab(1));
    EXPECT_EQ(view->draw_context().raster_op(), RasterOp::copy_pen);
}

TEST(MouseTables, HandlePointsOnTwoBoxes) {
    // The odd width of 51 fixes the rounding: the middle of a is 51 / 2 = 25, cut down. For b the
    // centre is (-10 + 30) / 2 = 10 and (40 - 20) / 2 = 10.
    const Rct a{0, 100, 51, 0}, b{-10, 40, 30, -20};
    struct Case {
        int32_t handle;
        Pnt on_a, on_b;
    };
    // Handles run clockwise from the top left corner, 1 to 8, with 9 for the centre. 102 and 205
    // give the same points as 2 and 5, so the hundreds do not affect the position.
    const Case cases[] = {
        {1, {0, 100}, {-10, 40}}, {2, {25, 100}, {10, 40}},  {3, {51, 100}, {30, 40}}, {4, {51, 50}, {30, 10}},
        {5, {51, 0}, {30, -20}},  {6, {25, 0}, {10, -20}},   {7, {0, 0}, {-10, -20}},  {8, {0, 50}, {-10, 10}},
        {9, {25, 50}, {10, 10}},  {102, {25, 100}, {10, 40}}, {205, {51, 0}, {30, -20}},
    };
    for (const Case& c : cases) EXPECT_EQ(mouse_handle_point(c.handle, a, b), (HandlePoints{c.on_a, c.on_b})) << c.handle;
}

TEST(MouseTables, ResizingByEachHandle) {
    const Rct s{0, 100, 200, 0};
    const Pnt press{200, 0}, to{250, -30};
    struct Case {
        int32_t handle;
        Rct expected;
    };
    // Handles 1 to 8 put their edges on the pointer itself, so handle 1 gives left 250 and top
    // -30. The result is not normalised: left may pass right, as it does there. Handle 9 shifts
    // the whole box by the pointer's travel of (50, -30), giving left 0 + 50 and top 100 - 30.
    const Case cases[] = {
        {1, {250, -30, 200, 0}}, {2, {0, -30, 200, 0}},  {3, {0, -30, 250, 0}},  {4, {0, 100, 250, 0}},
        {5, {0, 100, 250, -30}}, {6, {0, 100, 200, -30}}, {7, {250, 100, 200, -30}}, {8, {250, 100, 200, 0}},
        {9, {50, 70, 250, -30}},
    };
    for (const Case& c : cases) EXPECT_EQ(mouse_resize_by_handle(c.handle, press, to, s), c.expected) << c.handle;
    // An object's handle scales about the centre and keeps the proportions:
    // the pointer twice as far from the centre doubles the box.
    EXPECT_EQ(mouse_resize_by_handle(105, Pnt{200, 0}, Pnt{300, -50}, s), (Rct{-100, 150, 300, -50}));
    // The scale is a ratio to the distance between press and centre, here (100, 50). That distance
    // is zero for this press, so no ratio exists and the box comes back unchanged.
    EXPECT_EQ(mouse_resize_by_handle(105, Pnt{100, 50}, Pnt{300, -50}, s), s);  // a press at the centre
}

TEST(MouseTables, TheAutoScrollStepGoesOneAxisAtATimeHorizontalFirst) {
    struct Case {
        QPoint pointer;
        std::optional<Pnt> step;
    };
    // For a client of 400 by 300. A pointer at (-5, 500) is outside on both axes and yields the
    // horizontal step alone. The far edges still count as inside: 400 and 300 give no step, while
    // 401 and 301 do.
    const Case cases[] = {
        {{-5, 500}, Pnt{-60, 0}}, {{450, -5}, Pnt{60, 0}},  {{200, -1}, Pnt{0, -60}}, {{200, 301}, Pnt{0, 60}},
        {{400, 300}, std::nullopt}, {{401, 300}, Pnt{60, 0}}, {{0, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mouse_autoscroll_step(c.pointer, 400, 300), c.step) << c.pointer.x() << "," << c.pointer.y();
}

TEST(MouseTables, TheGestureRecordHoldsOneRecordAndKeepsItsKind) {
    ViewState v;
    mouse_start_gesture(v, drag_record(dragkind_move_objects, hit_object, 1, 0, 1, {}, {}, {}));
    mouse_start_gesture(v, drag_record(dragkind_pan, hit_nothing, 0, 0, 0, {}, {}, {}));
    EXPECT_EQ(v.drag.size(), 1u);
    // An update may not turn one kind of gesture into another: the resize is refused with false
    // and the pan stays.
    EXPECT_FALSE(mouse_update_gesture(v, drag_record(dragkind_resize, 5, 0, 0, 0, {}, {}, {})));
    EXPECT_EQ(mouse_gesture(v)->kind, dragkind_pan);
    mouse_note_autoscroll(v);
    // Noting a second scroll leaves three marks, not six.
    mouse_note_autoscroll(v);
    EXPECT_EQ(v.bumping.size(), 3u);
    // One call more than there are marks, so consuming has to cope with an empty list as well.
    for (int i = 0; i < 4; ++i) mouse_consume_bumping(v);
    EXPECT_TRUE(v.bumping.empty());
    mouse_end_gesture(v);
    EXPECT_FALSE(mouse_gesture(v));
}

}  // namespace
}  // namespace vp::test
