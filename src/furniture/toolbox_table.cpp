/*
 * Keeps the button rows in one ordered table and finds what a slot shows by searching it from the
 * front, so moving rows is what changes the picture. The row found names its group, and the
 * group's pressed record tells whether the cell is down. Switching sets moves rows but leaves the
 * pressed records alone, so a set comes back with its old choice. Painting and hit testing share
 * one numbering of cells, two abreast.
 */
#include "furniture/toolbox_table.h"

#include <algorithm>

namespace vp {

namespace {

constexpr int32_t end_marker_slot = 9999;

// The buttons in their starting order: Close, the Objects set (object
// outlines, link routes, line widths), the other control buttons, then the
// Shapes set (drawing tools, fill styles, point markers).
const std::vector<ToolboxButtonRec>& initial_buttons() {
    // Slots repeat between groups, and the earlier row wins. Slot 27 stands here in group 5, then
    // 2, then 3, so the bar starts with Vert-Horz-Vert there and the Objects set on show. A pair
    // of group and slot occurs once, which row_of relies on.
    static const std::vector<ToolboxButtonRec> rows = {
        {2, 11106, 0, 19, "Close", "Close Shapebar"},
        {5, 10959, 4, 161, "Box", "Box Object"},
        {6, 10960, 4, 160, "Bar", "Bar Object"},
        {7, 10958, 4, 162, "Ellipse", "Ellipse Object"},
        {8, 10956, 4, 164, "Circle", "Circle Object"},
        {9, 10955, 4, 166, "Square", "Square Object"},
        {10, 10954, 4, 163, "Diamond", "Diamond Object"},
        {11, 10949, 4, 183, "Polygon3", "Polygon3 Object"},
        {12, 10948, 4, 184, "Polygon4", "Polygon4 Object"},
        {13, 10947, 4, 185, "Polygon5", "Polygon5 Object"},
        {14, 10946, 4, 186, "Polygon6", "Polygon6 Object"},
        {15, 10945, 4, 187, "Polygon7", "Polygon7 Object"},
        {16, 10944, 4, 188, "Polygon8", "Polygon8 Object"},
        {17, 10951, 4, 169, "Picture", "Picture Object"},
        {18, 10950, 4, 168, "Icon", "Icon Object"},
        {19, 10953, 4, 172, "Line1", "Line1 Object"},
        {20, 10952, 4, 167, "Line2", "Line2 Object"},
        {21, 10957, 4, 170, "Symbol", "Symbol Object"},
        {22, 10943, 4, 0, "(unused)", ""},
        {23, 10941, 5, 0, "Straight", "Straight Link"},
        {24, 10934, 5, 8, "Double", "Double Link"},
        {25, 10931, 5, 1, "Vert-Horz", "Vert-Horz Link"},
        {26, 10930, 5, 2, "Horz-Vert", "Horz-Vert Link"},
        {27, 10940, 5, 3, "Vert-Horz-Vert", "Vert-Horz-Vert Link"},
        {28, 10939, 5, 4, "Horz-Vert-Horz", "Horz-Vert-Horz Link"},
        {29, 10938, 5, 5, "Curve1", "Curve1 Link"},
        {30, 10937, 5, 6, "Curve2", "Curve2 Link"},
        {31, 10936, 5, 11, "Arc", "Arc Link"},
        {32, 10935, 5, 7, "Taper", "Taper Link"},
        {33, 10933, 5, 9, "Slope-Horz", "Slope-Horz Link"},
        {34, 10932, 5, 10, "Horz-Slope", "Horz-Slope Link"},
        {35, 10927, 6, 0, "Thin", "Thin Line"},
        {36, 10926, 6, 1, "Thick", "Thick Line"},
        {1, 10942, 0, 0, "Toggle", "Switch betw Objects and Shapes"},
        {3, 11095, 0, 18, "Grabber", "Move Toolbox"},
        {4, 11088, 0, 20, "Rotate", "Rotate Shapebar"},
        {5, 11094, 1, 0, "Handle", "Mark region"},
        {6, 10943, 1, 0, "unused", ""},
        {7, 11090, 1, 1, "Rectangle", "Rectangle"},
        {8, 11089, 1, 2, "RoundRect", "Round rectangle"},
        {9, 11098, 1, 3, "Ellipse", "Ellipse"},
        {10, 11102, 1, 4, "Diamond", "Diamond"},
        {11, 11084, 1, 5, "Triang1", "Triangle1"},
        {12, 11083, 1, 6, "Triang2", "Triangle2"},
        {13, 11092, 1, 7, "Line", "Straight line"},
        {14, 11111, 1, 14, "Arrow1", "Arrow1"},
        {15, 11110, 1, 15, "Arrow2", "Arrow2"},
        {16, 11105, 1, 8, "Corner", "Corner"},
        {17, 11108, 1, 21, "Bracket1", "Bracket1"},
        {18, 11107, 1, 22, "Bracket2", "Bracket2"},
        {19, 11112, 1, 23, "Arc1", "Arc with curvature1"},
        {20, 11113, 1, 9, "Arc2", "Arc with curvature2"},
        {21, 11087, 1, 10, "SemiEllipse1", "Semi ellipse1"},
        {22, 11086, 1, 11, "SemiEllipse2", "Semi ellipse2"},
        {23, 11100, 1, 12, "Ellip Line1", "Elliptical line1"},
        {24, 11099, 1, 13, "Ellip Line2", "Elliptical line2"},
        {25, 11101, 1, 16, "Point", "Click - single point, Drag - multiple points"},
        {26, 11097, 1, 24, "Eraser", "Drag to erase points"},
        {27, 11091, 2, 1, "Outline", "Outline style"},
        {28, 11085, 2, 2, "Solid", "Solid style"},
        {29, 11093, 2, 3, "=== hatch", "Horz hatch style"},
        {30, 11058, 2, 4, "|||| hatch", "Vertical hatch style"},
        {31, 11109, 2, 5, "\\\\\\ hatch", "Back hatch style"},
        {32, 11096, 2, 6, "/// hatch", "Forward hatch style"},
        {33, 11104, 2, 7, "+++ hatch", "Cross hatch style"},
        {34, 11103, 2, 8, "xxx hatch", "Diagonal cross hatch style"},
        {27, 10961, 3, 1, "Dots (::)", "Multiple dots"},
        {28, 10967, 3, 7, "Dot (\xB7)", "Single dot"},
        {29, 10966, 3, 2, "Cross(+)", "Cross +"},
        {30, 10965, 3, 3, "Cross(x)", "Cross x"},
        {31, 10963, 3, 5, "Square", "Square"},
        {32, 10964, 3, 4, "Circle(o)", "Circle"},
        {33, 10962, 3, 6, "Triangle", "Triangle"},
        {34, 10943, 3, 0, "unused", ""},
        {35, 10943, 3, 0, "unused", ""},
        {36, 10943, 3, 0, "unused", ""},
    };
    return rows;
}

const ToolboxButtonRec* row_of(const ToolboxState& s, int32_t group, int32_t slot) {
    return s.buttons.first([=](const ToolboxButtonRec& r) { return r.group == group && r.slot == slot; });
}

// Integer division and remainder as the bar's grid takes them: truncation
// toward zero, the remainder with the sign of the dividend.
int32_t tdiv(int32_t a, int32_t b) { return a / b; }
int32_t tmod(int32_t a, int32_t b) { return a % b; }

}  // namespace

ToolboxState::ToolboxState() { toolbox_reset(*this); }

void toolbox_reset(ToolboxState& s) {
    s.buttons.clear();
    for (const ToolboxButtonRec& r : initial_buttons()) s.buttons.append(r);
    s.pressed.clear();
    // One record for each group, which later changes replace rather than add to. The second
    // numbers are slots: group 1 starts at Handle, 2 at Outline, 3 at Dots, 4 at Box, 5 at
    // Straight and 6 at Thin.
    for (auto [group, slot] : {std::pair{0, toolbox_no_button}, {1, 5}, {2, 27}, {3, 27}, {4, 5}, {5, 23}, {6, 35}})
        s.pressed.append(ToolboxPressedRec{slot, group});
    s.position.reset();
    s.captured.reset();
    s.dragging.reset();
}

const ToolboxButtonRec* toolbox_shown_at(const ToolboxState& s, int32_t slot) {
    return s.buttons.first([=](const ToolboxButtonRec& r) { return r.slot == slot; });
}

std::optional<int32_t> toolbox_pressed_slot(const ToolboxState& s, int32_t group) {
    const ToolboxPressedRec* r = s.pressed.first([=](const ToolboxPressedRec& x) { return x.group == group; });
    if (!r) return std::nullopt;
    return r->slot;
}

bool toolbox_slot_pressed(const ToolboxState& s, int32_t slot) {
    const ToolboxButtonRec* shown = toolbox_shown_at(s, slot);
    // An empty optional never equals a slot. The group of the shown row matters: at the start
    // groups 2 and 3 both name slot 27, yet that slot shows a group 5 button whose record names
    // 23, so it is drawn up.
    return shown && toolbox_pressed_slot(s, shown->group) == slot;
}

std::optional<int32_t> toolbox_current_tool(const ToolboxState& s, int32_t group, bool window_open,
                                            int32_t current_icon) {
    if (group == toolbox_group_shape_tool) {
        if (!window_open) return 0;
        // At the start the first row is Close, of group 0, and the pressed drawing tool still
        // counts. After a switch back from the Shapes set the first row is of group 4, and the
        // answer is 0.
        const ToolboxButtonRec* first = s.buttons.first();
        if (first && first->group == toolbox_group_object_shape) return 0;
    }
    const std::optional<int32_t> slot = toolbox_pressed_slot(s, group);
    if (!slot) return std::nullopt;
    // Searches by group instead of asking what the slot shows, so a tool keeps its answer while
    // the other set covers its slot.
    const ToolboxButtonRec* r = row_of(s, group, *slot);
    if (!r) return std::nullopt;
    if (group == toolbox_group_object_shape && r->value == 168) return current_icon;
    return r->value;
}

CurrentTools toolbox_current_tools(const ToolboxState& s, bool window_open, int32_t current_icon) {
    CurrentTools tools;
    for (int32_t group = 1; group <= toolbox_tool_groups; ++group)
        tools.values[size_t(group - 1)] = toolbox_current_tool(s, group, window_open, current_icon).value_or(0);
    return tools;
}

bool toolbox_select(ToolboxState& s, int32_t group, int32_t value, std::optional<int32_t>* icon) {
    if (group == toolbox_group_object_shape && value > 200) {
        // The value 168 is not above 200, so the inner call goes no deeper. The icon number is
        // written only after the press succeeded.
        if (!toolbox_select(s, group, 168)) return false;
        if (icon) *icon = value;
        return true;
    }
    // A value no button carries would leave the group without a pressed
    // button for the rest of the run: keep the pressed button instead.
    const ToolboxButtonRec* r =
        s.buttons.first([=](const ToolboxButtonRec& x) { return x.group == group && x.value == value; });
    if (!r) return false;
    // Where buttons share a value the earlier row wins: group 1 with value 0 presses Handle in
    // slot 5, not the unused button in slot 6.
    const int32_t slot = r->slot;
    if (!s.pressed.remove_first([=](const ToolboxPressedRec& x) { return x.group == group; })) return false;
    s.pressed.append(ToolboxPressedRec{slot, group});
    return true;
}

std::vector<std::pair<int32_t, std::string>> toolbox_shape_tool_entries(const ToolboxState& s) {
    std::vector<std::pair<int32_t, std::string>> out;
    for (const ToolboxButtonRec& r : s.buttons.each())
        if (r.group == toolbox_group_shape_tool && r.value != 0 && r.value != 16 && r.value != 24)
            out.emplace_back(r.value, r.label);
    return out;
}

std::vector<std::pair<int32_t, std::string>> toolbox_fill_style_entries(const ToolboxState& s) {
    std::vector<std::pair<int32_t, std::string>> out;
    for (const ToolboxButtonRec& r : s.buttons.each())
        if (r.group == toolbox_group_fill_style && r.label != "unused") out.emplace_back(r.value, r.label);
    return out;
}

// For rows A1 B1 A2 and the marker M, the visit gives B1 A2 M A1, then B1 M A1 A2, and dropping M
// leaves B1 A1 A2.
void toolbox_move_group_last(ToolboxState& s, int32_t group) {
    // The end marker goes in first, so the visit meets it before any row
    // that the visit itself appends.
    s.buttons.append(ToolboxButtonRec{end_marker_slot, 0, group, 0, "", ""});
    for (const ToolboxButtonRec& r : s.buttons.each()) {
        if (r.group != group) continue;
        // The marker carries the group being moved, so it passes the test above and is told apart
        // here by its slot. Without this stop the visit would move the rows it has just appended
        // again.
        if (r.slot == end_marker_slot) break;
        // A copy, since the removal below takes away the very row that r refers to.
        const ToolboxButtonRec row = r;
        s.buttons.remove_all([&](const ToolboxButtonRec& x) {
            return x.slot == row.slot && x.bitmap == row.bitmap && x.group == row.group;
        });
        s.buttons.append(row);
    }
    s.buttons.remove_all([](const ToolboxButtonRec& x) { return x.slot == end_marker_slot; });
}

std::vector<int32_t> toolbox_switch_mode(ToolboxState& s, int32_t group_at_slot5) {
    std::vector<int32_t> moved;
    if (group_at_slot5 == toolbox_group_shape_tool) {
        // Leaves groups 4 and 5 in front for slots 5 to 34. Group 6 goes before 3 because both
        // have slots 35 and 36, and the line widths must win over the unused marker rows.
        moved = {1, 2, 6, 3};
    } else if (group_at_slot5 == toolbox_group_object_shape) {
        // From the starting table this gives the group order 1, 2, 4, 5, 0, 6, 3, so slot 5 shows
        // Handle and slot 27 Outline.
        moved = {4, 5, 0, 6, 3};
        const std::optional<int32_t> tool = toolbox_pressed_slot(s, toolbox_group_shape_tool);
        // With Point or Eraser pressed, slots 27 to 34 are to show the point markers. Moving 5 and
        // then 2 to the end makes the order 1, 4, 0, 6, 3, 5, 2, and slot 27 shows Dots.
        if (tool && *tool >= 25 && *tool <= 26) {
            moved.push_back(5);
            moved.push_back(2);
        }
    }
    for (int32_t g : moved) toolbox_move_group_last(s, g);
    return moved;
}

std::string toolbox_toggle_label(const ToolboxState& s, const std::string& label) {
    if (label != "Toggle") return label;
    const ToolboxButtonRec* at5 = toolbox_shown_at(s, 5);
    return at5 && at5->group == toolbox_group_object_shape ? "Toggle 1" : "Toggle 2";
}

QRect toolbox_cell_rect(int32_t slot, int32_t orientation) {
    // Slots run in pairs along the bar. Slot 8 has k = 7, pair 3 and side 1: upright its cell
    // starts at (25, 66), lying at (75, 22).
    const int32_t k = slot - 1, pair = k / 2, side = k % 2;
    const int32_t col = orientation == 0 ? side : pair;
    const int32_t row = orientation == 0 ? pair : side;
    return QRect(toolbox_cell_width * col, toolbox_cell_height * row, toolbox_cell_width, toolbox_cell_height);
}

QSize toolbox_client_size(int32_t orientation) { return orientation == 0 ? QSize(50, 396) : QSize(450, 44); }

ToolboxHit toolbox_hit_test(const std::optional<ToolboxPosition>& position, QPoint point) {
    int32_t c = 0, r = 0, slot = 0;
    if (position && position->orientation == 0) {
        c = tmod(tdiv(point.x(), toolbox_cell_width), 2);
        r = tdiv(point.y(), toolbox_cell_height);
        // Undoes toolbox_cell_rect: the point (30, 70) gives c = 1 and r = 3, so slot 8, whose
        // cell starts at (25, 66).
        slot = 2 * r + c + 1;
    } else {
        r = tmod(tdiv(point.y(), toolbox_cell_height), 2);
        c = tdiv(point.x(), toolbox_cell_width);
        slot = 2 * c + r + 1;
    }
    return {slot, QRect(toolbox_cell_width * c, toolbox_cell_height * r, toolbox_cell_width, toolbox_cell_height)};
}

std::optional<ToolboxPosition> toolbox_position_from_setting(const std::vector<int32_t>& list) {
    // The length is tested first because the elements are read by index. Only the orientation is
    // limited, so {10, 20, 5} gives a lying bar at (10, 20).
    if (list.size() != 3) return std::nullopt;
    return ToolboxPosition{list[0], list[1], std::clamp(list[2], 0, 1)};
}

ToolboxPosition toolbox_dragged_position(const ToolboxPosition& from, QPoint press, QPoint release, QSize view) {
    // The release point is a signed 16-bit number pair, as the captured
    // pointer reports it left of or above the bar.
    const auto s16 = [](int v) { return int32_t(int16_t(uint16_t(v))); };
    // Press and release are both relative to the bar, so their difference is the movement. From x
    // = 100 with a press at 30, a release at 65516 reads as -20 and gives 100 - 20 - 30 = 50.
    int32_t nx = from.x + s16(release.x()) - press.x();
    int32_t ny = from.y + s16(release.y()) - press.y();
    // The 50 by 44 pixels kept inside the view hold slots 1 to 4 in either orientation, so the
    // control buttons stay within reach after a drag, unless the view is smaller than that.
    nx = std::max(0, std::min(nx, view.width() - 50));
    ny = std::max(0, std::min(ny, view.height() - 44));
    return ToolboxPosition{nx, ny, from.orientation};
}

}  // namespace vp
