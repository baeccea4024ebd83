/*
 * Puts records straight into the diagram's tables, asks mouse_hit_test what lies under one pointer
 * position, and checks the code, ids and level it answers. An object takes two records tied by its
 * id: object() stores its action and text in the document, and drawn() stores the rectangle the
 * pointer is compared with. Links and shapes are tested near their lines, with cases where several
 * items lie under one point to fix which of them wins. The margin tests vary the device pixel
 * instead of the diagram point. The last test checks the table that turns hit codes into pointers
 * and descriptions.
 */
#include <gtest/gtest.h>

#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "store/menu_state.h"
#include "object_builder.h"
#include "test_support.h"
#include "view/view_fixture.h"

namespace vp {
namespace {

class HitTest : public test::ContextTest<InteractionContext> {
protected:
    // The device pixel stays at (400, 300), so only the diagram point and the level vary between
    // calls.
    MouseHit at(int x, int y, int level = 1) { return mouse_hit_test(prog(), x, y, level, QPoint(400, 300)); }
    void object(uint16_t id, int32_t action, const std::string& text = "t") {
        test::object(id).label("O").action(action, text).add_to(prog().doc);
    }
    // The sides come in the order left, top, right, bottom, and Y grows upwards, so top is the
    // larger number: 100 down to 0.
    void drawn(uint16_t id, int32_t level, int l, int t, int r, int b) {
        prog().objects.objrect.append(ObjRectRec{id, level, l, t, r, b, 0, 0});
    }
    void shape(uint16_t id, int32_t kind, int l, int t, int r, int b, int level = 1) {
        prog().doc.s.append(SRec{id, kind, level, 0, 0, l, t, r, b});
    }
    // The label point defaults to (9000, 9000), far from the tested positions, so a link answers
    // by its label only where a test places one.
    void link(uint16_t from, uint16_t to, int route, int x1, int y1, int x2, int y2, int lx = 9000, int ly = 9000) {
        prog().links.label_pt.append(LabelPtRec{from, to, route, x1, y1, x2, y2, lx, ly, lx, ly, 0});
    }
};

TEST_F(HitTest, EmptyDiagramAnswersNothingOnTheGivenLevel) {
    const MouseHit h = at(10, 10, 3);
    EXPECT_EQ(h.hit_code, hit_nothing);
    EXPECT_EQ(h.first_id, 0);
    EXPECT_EQ(h.second_id, 0);
    EXPECT_EQ(h.level, 3);
}

TEST_F(HitTest, PointsAreHitInTheirCellOfTheTenUnitGrid) {
    prog().doc.xy.append(XYRec{1, 1, 7, 7, 0});
    // Division by ten truncates towards zero, so the cell holding (7, 7) runs from -9 to 9 on both
    // axes, and -10 is the first value outside it.
    EXPECT_EQ(at(0, 0).hit_code, hit_point);
    EXPECT_EQ(at(-9, -9).hit_code, hit_point);
    EXPECT_EQ(at(-10, 0).hit_code, hit_nothing);
    EXPECT_EQ(at(0, 0, 2).hit_code, hit_nothing);
    const MouseHit h = at(9, 9);
    // A point has no id of its own to answer with: both ids carry its stored coordinates, 7 and 7,
    // not the pointer's 9 and 9.
    EXPECT_EQ(h.first_id, 7);
    EXPECT_EQ(h.second_id, 7);
}

TEST_F(HitTest, ObjectHasADragStripOfAThirdAtMostOneHundredWide) {
    object(1, 0);
    object(2, 12);
    drawn(1, 1, 0, 100, 600, 0);
    drawn(2, 1, 0, 300, 30, 200);
    // A third of 600 is 200, cut to 100, so X 99 is the last of the strip. Object 2 is 30 wide and
    // gets a strip of 10, ending at X 9.
    EXPECT_EQ(at(99, 50).hit_code, hit_object);
    EXPECT_EQ(at(100, 50).hit_code, hit_object_action);
    EXPECT_EQ(at(9, 250).hit_code, hit_object);
    EXPECT_EQ(at(10, 250).hit_code, hit_object_no_action);
    EXPECT_EQ(at(10, 250).first_id, 2);
}

TEST_F(HitTest, LockModeHasNoDragStripAndEmptyHypertextHasNoAction) {
    object(1, 0, "");
    drawn(1, 1, 0, 100, 600, 0);
    // The empty text makes no difference yet: without lock mode, action 0 still answers as an
    // action.
    EXPECT_EQ(at(300, 50).hit_code, hit_object_action);
    menu_check(prog(), mid_lock, 1);
    EXPECT_EQ(at(5, 50).hit_code, hit_object_no_action);
    EXPECT_EQ(at(300, 50).hit_code, hit_object_no_action);
}

TEST_F(HitTest, StrictlyNestedObjectWinsWhicheverWasDrawnFirst) {
    object(1, 0);
    object(2, 0);
    for (bool inner_first : {false, true}) {
        prog().objects.objrect.clear();
        if (inner_first) drawn(2, 1, 100, 150, 300, 50);
        drawn(1, 1, 0, 200, 400, 0);
        if (!inner_first) drawn(2, 1, 100, 150, 300, 50);
        // Object 1 also contains (250, 100), so the inner object has to win by its rectangle and
        // not by its place in the table. At X 350 only the outer one is left.
        EXPECT_EQ(at(250, 100).first_id, 2) << inner_first;
        EXPECT_EQ(at(350, 100).first_id, 1) << inner_first;
    }
    // Sharing an edge is not strict nesting: the first drawn answers.
    prog().objects.objrect.clear();
    drawn(1, 1, 0, 200, 400, 0);
    drawn(2, 1, 0, 150, 300, 50);
    EXPECT_EQ(at(250, 100).first_id, 1);
}

TEST_F(HitTest, MarkedObjectAnswersHandlesOnlyNearThem) {
    object(1, 0);
    drawn(1, 1, 0, 100, 600, 0);
    prog().registry.marked_obj.append(MarkedIdRec{1});
    // Handles count clockwise from the top left corner: 1 there, 4 in the middle of the right
    // side, 6 in the middle of the bottom. The right one still answers ten units outside the
    // rectangle.
    EXPECT_EQ(at(0, 100).hit_code, hit_object_handle + 1);
    EXPECT_EQ(at(300, 0).hit_code, hit_object_handle + 6);
    EXPECT_EQ(at(610, 50).hit_code, hit_object_handle + 4);
    EXPECT_EQ(at(300, 50).hit_code, hit_object_action);
    EXPECT_EQ(at(20, 50).hit_code, hit_object);
}

TEST_F(HitTest, MarkedShapeClaimsItsWholeRectangle) {
    object(1, 0);
    drawn(1, 1, 100, 200, 200, 100);
    prog().doc.xy.append(XYRec{1, 1, 50, 50, 0});
    shape(5, 1, 0, 300, 400, 0);
    // Unmarked, its inside is not hit.
    EXPECT_EQ(at(150, 150).first_id, 1);
    EXPECT_EQ(at(55, 55).hit_code, hit_point);
    EXPECT_EQ(at(5, 150).hit_code, hit_shape);
    prog().registry.marked_shape.append(MarkedIdRec{5});
    MouseHit h = at(150, 150);
    EXPECT_EQ(h.hit_code, hit_shape_inside);
    EXPECT_EQ(h.first_id, 5);
    // Inside a marked shape second_id is the orientation, not a second item: 1 here, and -1 once
    // the corners are stored reversed on one axis.
    EXPECT_EQ(h.second_id, 1);
    EXPECT_EQ(at(55, 55).hit_code, hit_shape_inside);
    // A shape's handles answer with their bare number, while an object's are added to
    // hit_object_handle.
    EXPECT_EQ(at(0, 300).hit_code, 1);
    EXPECT_EQ(at(410, 0).hit_code, 5);
    // Stored reversed on one axis: orientation -1.
    prog().doc.s.clear();
    shape(5, 1, 400, 300, 0, 0);
    EXPECT_EQ(at(150, 150).second_id, -1);
    // On another level it is passed over.
    EXPECT_EQ(at(150, 150, 2).hit_code, hit_nothing);
}

TEST_F(HitTest, ObjectBehindAnswersNearItsDrawnCentreWithItsLevel) {
    object(1, 12);
    drawn(1, 2, 0, 100, 100, 0);
    prog().objects.objrect_dp.append(ObjRectDpRec{1, 400, 300});
    // The diagram point (5000, 5000) is far from the drawn rectangle, so only the device pixel can
    // find the object. It may be up to 19 pixels off sideways and 6 up or down.
    auto at_device = [&](int px, int py) { return mouse_hit_test(prog(), 5000, 5000, 1, QPoint(px, py)); };
    const MouseHit h = at_device(419, 306);
    EXPECT_EQ(h.hit_code, hit_object_no_action);
    EXPECT_EQ(h.level, 2);
    EXPECT_EQ(at_device(381, 294).hit_code, hit_object_no_action);
    EXPECT_EQ(at_device(420, 300).hit_code, hit_nothing);
    EXPECT_EQ(at_device(400, 307).hit_code, hit_nothing);
}

TEST_F(HitTest, LinkEndsBeatLinesAndLinesBeatLabels) {
    // Link 1-2's line passes through (300, 5); link 3-4 ends there.
    link(1, 2, 0, 0, 0, 600, 0, 100, 12);
    // This end at (305, 8) belongs to the link stored second, so its win at (300, 5) comes from
    // being an end and not from table order.
    link(3, 4, 0, 305, 200, 305, 8);
    MouseHit h = at(300, 5);
    EXPECT_EQ(h.hit_code, hit_link_end);
    EXPECT_EQ(h.first_id, 3);
    EXPECT_EQ(h.second_id, 4);
    EXPECT_EQ(at(300, 3).hit_code, hit_link_end);
    EXPECT_EQ(at(150, 4).hit_code, hit_link);
    EXPECT_EQ(at(150, 4).first_id, 1);
    EXPECT_EQ(at(5, -5).hit_code, hit_link_start);
    // Near the label grab point and the line: the line wins.
    EXPECT_EQ(at(100, 5).hit_code, hit_link);
    // Four units from the label point but sixteen from the line, so the label answers. At (100, 5)
    // both are near.
    EXPECT_EQ(at(100, 16).hit_code, hit_label);
    EXPECT_EQ(at(150, 30).hit_code, hit_nothing);
}

TEST_F(HitTest, LinkBetweenObjectsBehindIsNeverHit) {
    link(1, 2, 0, 0, 0, 600, 0);
    prog().objects.objrect_dp.append(ObjRectDpRec{1, 0, 0});
    prog().objects.objrect_dp.append(ObjRectDpRec{2, 0, 0});
    EXPECT_EQ(at(0, 0).hit_code, hit_nothing);
    EXPECT_EQ(at(300, 0).hit_code, hit_nothing);
}

TEST_F(HitTest, ThinShapeIsHitAlongItsLineBeforeItsOutline) {
    shape(7, 3, 0, 300, 5, 0);  // an ellipse 5 wide, 300 high
    // Three units outside the right edge still counts, as the shape is narrow enough to be treated
    // as a line.
    EXPECT_EQ(at(8, 150).hit_code, hit_shape);
    EXPECT_EQ(at(8, 150).first_id, 7);
    EXPECT_EQ(at(3, 150).hit_code, hit_shape);
    EXPECT_EQ(at(30, 150).hit_code, hit_nothing);
    shape(8, 1, 0, 1000, 100, 500);
    EXPECT_EQ(at(50, 750).hit_code, hit_nothing);
    EXPECT_EQ(at(95, 750).hit_code, hit_shape);
}

class HitMarginTest : public test::ViewTestOn<InteractionContext> {};

TEST_F(HitMarginTest, EightPixelsAlongEveryEdgeAreTheMargin) {
    // The rectangle fills the whole view, so a pixel that is not in the margin must answer with
    // the object.
    prog().objects.objrect.append(ObjRectRec{1, 1, -10000, 10000, 10000, -10000, 0, 0});
    auto code = [&](int px, int py) { return mouse_hit_test(prog(), 500, 500, 1, QPoint(px, py)).hit_code; };
    EXPECT_EQ(code(7, 300), hit_margin);
    EXPECT_EQ(code(8, 300), hit_object_no_action);
    EXPECT_EQ(code(792, 300), hit_object_no_action);
    EXPECT_EQ(code(793, 300), hit_margin);
    EXPECT_EQ(code(400, 7), hit_margin);
    EXPECT_EQ(code(400, 593), hit_margin);
    // A pixel outside the view counts as margin too.
    EXPECT_EQ(code(-5, 300), hit_margin);
}

TEST(HitCursor, CodesSelectTheirPointersAndDescriptions) {
    struct Case {
        int code, second;
        HitCursor cursor;
    };
    // For the shape corners 1 and 3, the orientation swaps the two diagonal pointers: corner 1 has
    // 8, or 6 when reversed. Object handles 101 and 103 match the unreversed shape.
    const Case cases[] = {
        {1, 1, {8, 9}},         {1, -1, {6, 9}},        {3, 1, {6, 9}},     {3, -1, {8, 9}},
        {4, 1, {9, 9}},         {9, 1, {11118, 4}},     {103, 0, {6, 9}},   {101, 0, {8, 9}},
        {56, 0, {11119, 11}},   {12, 0, {11123, 2}},    {10, 0, {11125, 1}}, {11, 0, {11122, 3}},
        {15, 0, {11115, 14}},   {16, 0, {11115, 14}},   {14, 0, {11117, 12}}, {50, 0, {11127, 10}},
        {57, 0, {11118, 13}},   {54, 0, {11124, 5}},    {13, 0, {11120, 7}},
    };
    for (const Case& c : cases) EXPECT_EQ(mouse_hit_cursor(c.code, c.second), c.cursor) << c.code;
    EXPECT_FALSE(mouse_hit_cursor(77, 0).has_value());
}

}  // namespace
}  // namespace vp
