// The toolbox's tools: the current tool of each group, selecting tools,
// switching between the Objects and the Shapes set by the table's order,
// the cell grid and hit test in both orientations, and the position read
// from the settings.
#include <gtest/gtest.h>

#include "furniture/toolbox_table.h"

namespace vp {
namespace {

// Checks the toolbox's button table, in which groups of buttons share slots and the button
// standing first in the table is the one shown. Selecting presses a button within its group, while
// switching sets or moving a group last reorders the table and so changes what the slots show. The
// grid, hit test and position checks need no table, only slot numbers, points and an orientation.
// Rectangles are compared by left + width and top + height, since QRect's right() and bottom() are
// one less.
std::tuple<int, int, int, int> box_ltrb(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

int32_t tool(const ToolboxState& s, int32_t group, bool open = true) {
    // 201 stands in as the current icon, and -1 reports that the group has no current tool.
    return toolbox_current_tool(s, group, open, 201).value_or(-1);
}

int32_t shown_group(const ToolboxState& s, int32_t slot) {
    const ToolboxButtonRec* r = toolbox_shown_at(s, slot);
    return r ? r->group : -1;
}

TEST(ToolboxTools, StartWithTheFirstButtonOfEachGroupAndNoDrawingToolWhileClosed) {
    ToolboxState s;
    EXPECT_EQ(tool(s, 1, false), 0);
    EXPECT_EQ(tool(s, 2), 1);
    EXPECT_EQ(tool(s, 3), 1);
    EXPECT_EQ(tool(s, 4), 161);
    EXPECT_EQ(tool(s, 5), 0);
    EXPECT_EQ(tool(s, 6), 0);
    EXPECT_FALSE(toolbox_current_tool(s, 0, true, 201).has_value());
}

TEST(ToolboxTools, SelectingAnIconNumberPressesTheIconButton) {
    ToolboxState s;
    std::optional<int32_t> icon;
    // 205 is no button's own value here: the icon button at slot 18 is pressed and the number is
    // handed back through icon.
    ASSERT_TRUE(toolbox_select(s, 4, 205, &icon));
    EXPECT_EQ(icon, 205);
    EXPECT_EQ(toolbox_pressed_slot(s, 4), 18);
    EXPECT_EQ(toolbox_current_tool(s, 4, true, 205), 205);
    // Cleared so that the 205 of the first call cannot pass for a result of the second.
    icon.reset();
    ASSERT_TRUE(toolbox_select(s, 4, 168, &icon));
    EXPECT_FALSE(icon.has_value());  // the current icon stays as it was
    // 168 is the icon button's own value. With it pressed, the current tool is whatever icon
    // number the caller passes in, here 201.
    EXPECT_EQ(toolbox_current_tool(s, 4, true, 201), 201);
}

TEST(ToolboxTools, SelectTakesTheFirstButtonOfTheValue) {
    ToolboxState s;
    ASSERT_TRUE(toolbox_select(s, 3, 0));
    // Values count within their group only: 0 is slot 34 in group 3 but slot 5 in group 1.
    EXPECT_EQ(toolbox_pressed_slot(s, 3), 34);
    ASSERT_TRUE(toolbox_select(s, 1, 0));
    EXPECT_EQ(toolbox_pressed_slot(s, 1), 5);
    ASSERT_TRUE(toolbox_select(s, 5, 11));
    EXPECT_EQ(tool(s, 5), 11);
}

TEST(ToolboxTools, AnUnknownValueLeavesThePressedButtonAsItWas) {
    ToolboxState s;
    ASSERT_TRUE(toolbox_select(s, 5, 4));
    EXPECT_FALSE(toolbox_select(s, 5, 77));
    EXPECT_EQ(tool(s, 5), 4);
    EXPECT_TRUE(toolbox_select(s, 5, 9));
    EXPECT_EQ(tool(s, 5), 9);
}

TEST(ToolboxTools, ListsTheShapeToolsAndFillStylesInTableOrder) {
    ToolboxState s;
    const auto tools = toolbox_shape_tool_entries(s);
    ASSERT_EQ(tools.size(), 18u);
    EXPECT_EQ(tools.front(), (std::pair<int32_t, std::string>{1, "Rectangle"}));
    // Entries follow the table and not the tool values: 14 stands at index 7, while 13 comes last.
    EXPECT_EQ(tools[7], (std::pair<int32_t, std::string>{14, "Arrow1"}));
    EXPECT_EQ(tools.back(), (std::pair<int32_t, std::string>{13, "Ellip Line2"}));
    const auto fills = toolbox_fill_style_entries(s);
    ASSERT_EQ(fills.size(), 8u);
    EXPECT_EQ(fills[4].second, "\\\\\\ hatch");
    // Both lists stay the same length whichever set is in front, as they do not depend on what the
    // slots show.
    toolbox_switch_mode(s, 4);
    EXPECT_EQ(toolbox_shape_tool_entries(s).size(), 18u);
    EXPECT_EQ(toolbox_fill_style_entries(s).size(), 8u);
}

TEST(ToolboxSets, SwitchingShowsTheShapesSetAndBack) {
    ToolboxState s;
    EXPECT_EQ(s.buttons.first()->label, "Close");
    EXPECT_EQ(toolbox_toggle_label(s, "Toggle"), "Toggle 1");
    // The argument is the group of the set being left: 4 puts the Objects behind and brings the
    // Shapes forward. The result fits moving each listed group last in turn, which leaves groups 1
    // and 2 at the head of the table.
    EXPECT_EQ((toolbox_switch_mode(s, 4)), (std::vector<int32_t>{4, 5, 0, 6, 3}));
    EXPECT_EQ(s.buttons.first()->group, 1);
    for (int slot : {1, 2, 3, 4}) EXPECT_EQ(shown_group(s, slot), 0) << slot;
    for (int slot = 5; slot <= 26; ++slot) EXPECT_EQ(shown_group(s, slot), 1) << slot;
    for (int slot = 27; slot <= 34; ++slot) EXPECT_EQ(shown_group(s, slot), 2) << slot;
    EXPECT_EQ(shown_group(s, 35), 6);
    EXPECT_EQ(shown_group(s, 36), 6);
    EXPECT_EQ(toolbox_toggle_label(s, "Toggle"), "Toggle 2");
    EXPECT_EQ(toolbox_toggle_label(s, "Box"), "Box");
    ASSERT_TRUE(toolbox_select(s, 1, 1));
    EXPECT_EQ(tool(s, 1), 1);
    toolbox_switch_mode(s, 1);
    EXPECT_EQ(s.buttons.first()->group, 4);
    EXPECT_EQ(tool(s, 1), 0);  // the Objects set after a switch back draws nothing
    for (int slot = 5; slot <= 22; ++slot) EXPECT_EQ(shown_group(s, slot), 4) << slot;
    for (int slot = 23; slot <= 34; ++slot) EXPECT_EQ(shown_group(s, slot), 5) << slot;
}

TEST(ToolboxSets, ThePointToolBringsTheMarkersAndRectangleTheFillStyles) {
    ToolboxState s;
    toolbox_switch_mode(s, 4);
    ASSERT_TRUE(toolbox_select(s, 1, 16));  // Point
    // Groups 2, 3 and 5 all have buttons in slots 27 to 34. Moving only 2 would uncover 5, which
    // then stands before 3, so 5 has to go last as well.
    toolbox_move_group_last(s, 2);
    toolbox_move_group_last(s, 5);
    for (int slot = 27; slot <= 34; ++slot) EXPECT_EQ(shown_group(s, slot), 3) << slot;
    EXPECT_EQ(toolbox_shown_at(s, 34)->label, "unused");
    EXPECT_EQ(shown_group(s, 35), 6);
    // Back to the Objects set and again to the Shapes set: still the markers.
    toolbox_switch_mode(s, 1);
    // The longer list ends with 5 and 2, which keeps both behind group 3 and so preserves the
    // choice of markers across the switch.
    EXPECT_EQ((toolbox_switch_mode(s, 4)), (std::vector<int32_t>{4, 5, 0, 6, 3, 5, 2}));
    EXPECT_EQ(shown_group(s, 27), 3);
    // Rectangle brings the fill styles back, Outline still pressed.
    ASSERT_TRUE(toolbox_select(s, 1, 1));
    toolbox_move_group_last(s, 3);
    // Needed again for the same reason: group 5 would otherwise stand before group 2 and cover the
    // fill styles.
    toolbox_move_group_last(s, 5);
    EXPECT_EQ(shown_group(s, 27), 2);
    EXPECT_TRUE(toolbox_slot_pressed(s, 27));
}

TEST(ToolboxSets, MovingAGroupKeepsItsOrderAndAnEmptyGroupChangesNothing) {
    ToolboxState s;
    const auto before = s.buttons.to_vector();
    // Group 9 has no buttons, so the order must stay exactly as it was.
    toolbox_move_group_last(s, 9);
    EXPECT_EQ(s.buttons.to_vector(), before);
    toolbox_move_group_last(s, 6);
    const auto after = s.buttons.to_vector();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[after.size() - 2].label, "Thin");
    EXPECT_EQ(after.back().label, "Thick");
}

struct CellCase {
    int slot, orientation, l, t, r, b;
};

TEST(ToolboxGrid, CellsInBothOrientations) {
    // Slots count from 1 in cells of 25 by 22, two to a row when upright and two to a column when
    // lying. Slot 36 is index 35: upright it is column 1, row 17 (25, 374); lying it is column 17,
    // row 1 (425, 22).
    const CellCase cases[] = {
        {1, 0, 0, 0, 25, 22},   {3, 0, 0, 22, 25, 44},    {36, 0, 25, 374, 50, 396},
        {1, 1, 0, 0, 25, 22},   {3, 1, 25, 0, 50, 22},    {36, 1, 425, 22, 450, 44},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(box_ltrb(toolbox_cell_rect(c.slot, c.orientation)), std::make_tuple(c.l, c.t, c.r, c.b))
            << c.slot << "/" << c.orientation;
    EXPECT_EQ(toolbox_client_size(0), QSize(50, 396));
    EXPECT_EQ(toolbox_client_size(1), QSize(450, 44));
}

struct BoxHitCase {
    std::optional<ToolboxPosition> position;
    int x, y, slot, l, t, r, b;
};

TEST(ToolboxGrid, HitTestInBothOrientations) {
    const ToolboxPosition upright{0, 0, 0}, lying{0, 0, 1};
    // Upright, (30, 50) is column 1, row 2, so slot 2 * 2 + 1 + 1 = 6. At x = 60 column 2 wraps to
    // 0 and gives slot 1. Lying, x = 460 is column 18, so slot 18 * 2 + 0 + 1 = 37, one past the
    // last; callers must expect such a number. The point (30, 30) is slot 4 in either orientation.
    const BoxHitCase cases[] = {
        {upright, 30, 50, 6, 25, 44, 50, 66},
        {lying, 30, 30, 4, 25, 22, 50, 44},
        {upright, 60, 10, 1, 0, 0, 25, 22},    // wraps across the bar
        {std::nullopt, 30, 30, 4, 25, 22, 50, 44},
        {lying, 460, 5, 37, 450, 0, 475, 22},  // right of the bar: no such slot
    };
    for (const BoxHitCase& c : cases) {
        const ToolboxHit h = toolbox_hit_test(c.position, QPoint(c.x, c.y));
        EXPECT_EQ(h.slot, c.slot) << c.x << "," << c.y;
        EXPECT_EQ(box_ltrb(h.cell), std::make_tuple(c.l, c.t, c.r, c.b)) << c.x << "," << c.y;
    }
}

TEST(ToolboxPlace, SettingOfTheWrongFormIsNotTakenAndOrientationIsClamped) {
    EXPECT_EQ(toolbox_position_from_setting({0, 0, 1}), (ToolboxPosition{0, 0, 1}));
    EXPECT_EQ(toolbox_position_from_setting({100, 20, 0}), (ToolboxPosition{100, 20, 0}));
    // Exactly three values are needed: both a shorter and a longer list are refused whole, whereas
    // an orientation out of range is only brought to 0 or 1.
    EXPECT_FALSE(toolbox_position_from_setting({1, 2}).has_value());
    EXPECT_FALSE(toolbox_position_from_setting({1, 2, 0, 4}).has_value());
    EXPECT_EQ(toolbox_position_from_setting({5, 6, 7}), (ToolboxPosition{5, 6, 1}));
    EXPECT_EQ(toolbox_position_from_setting({5, 6, -3}), (ToolboxPosition{5, 6, 0}));
}

TEST(ToolboxPlace, GrabberDragMovesTheBarInsideTheView) {
    const ToolboxPosition at{40, 40, 1};
    // The bar moves by the pointer's travel from where it was grabbed: 40 + (75 - 45) = 70 and 40
    // + (20 - 30) = 30.
    EXPECT_EQ(toolbox_dragged_position(at, QPoint(45, 30), QPoint(75, 20), QSize(800, 600)), (ToolboxPosition{70, 30, 1}));
    // The unclamped x would be 1995; it stops at 800 - 50 = 750, although a lying bar is 450 wide.
    EXPECT_EQ(toolbox_dragged_position(at, QPoint(45, 30), QPoint(2000, 30), QSize(800, 600)).x, 750);
    // The coordinates are read as signed 16-bit numbers, so 65535 is -1: x becomes 40 - 46 = -6,
    // held at 0, and y becomes 40 - 31 = 9.
    EXPECT_EQ(toolbox_dragged_position(at, QPoint(45, 30), QPoint(65535, 65535), QSize(800, 600)),
              (ToolboxPosition{0, 9, 1}));
    // In a view smaller than 50 the upper limit would be negative, 30 - 50 = -20; the lower limit
    // of 0 wins.
    EXPECT_EQ(toolbox_dragged_position(at, QPoint(0, 0), QPoint(10, 10), QSize(30, 30)), (ToolboxPosition{0, 0, 1}));
}

}  // namespace
}  // namespace vp
