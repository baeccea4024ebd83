// The toolbox's tools: the table of its 76 buttons, the pressed button of
// each group, the order of the table (which decides what each of the 36
// slots shows), the cell grid in its two orientations and the position
// record. Everything here takes the toolbox's state as a parameter; the
// window (furniture/toolbox_window.h) paints it and runs the buttons.
//
// Groups (store/current_tools.h): 0 control buttons (Toggle, Close, Grabber,
// Rotate), 1 drawing tool, 2 fill style, 3 point marker, 4 object outline
// (168 the Icon button, standing for the current icon), 5 link route, 6 line
// width.
//
// A slot shows the first row with that slot number in table order. The
// Objects set and the Shapes set share slots 5 to 36; switching between
// them moves whole groups behind all other rows.
#pragma once

#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/fact_table.h"
#include "store/current_tools.h"

namespace vp {

// The pressed slot of the control group while no control button is down.
inline constexpr int32_t toolbox_no_button = 999;
inline constexpr int32_t toolbox_slots = 36;
inline constexpr int32_t toolbox_cell_width = 25;
inline constexpr int32_t toolbox_cell_height = 22;

// but_(Slot, BitmapResId, Group, Value, Label, Tooltip).
struct ToolboxButtonRec {
    int32_t slot = 0;
    int32_t bitmap = 0;
    int32_t group = 0;
    int32_t value = 0;
    std::string label;
    std::string tooltip;
    friend bool operator==(const ToolboxButtonRec&, const ToolboxButtonRec&) = default;
};

// but_depressed_(Slot, Group).
struct ToolboxPressedRec {
    int32_t slot = 0;
    int32_t group = 0;
    friend bool operator==(const ToolboxPressedRec&, const ToolboxPressedRec&) = default;
};

// prev_pos_(X, Y, Orientation): the corner of the toolbox's client area in
// the view's client coordinates; orientation 0 upright, 1 lying.
struct ToolboxPosition {
    int32_t x = 0;
    int32_t y = 0;
    int32_t orientation = 1;
    friend bool operator==(const ToolboxPosition&, const ToolboxPosition&) = default;
};

struct ToolboxState {
    ToolboxState();
    FactTable<ToolboxButtonRec> buttons;
    FactTable<ToolboxPressedRec> pressed;
    // Absent until the toolbox is first opened in the run.
    std::optional<ToolboxPosition> position;
    // The slot the left button went down on, waiting for the release.
    std::optional<int32_t> captured;
    // The press point of a Grabber drag.
    std::optional<QPoint> dragging;
};

// Puts the table and the pressed records back as the program starts.
void toolbox_reset(ToolboxState& s);

// The first row of the slot in table order; nullptr when none.
const ToolboxButtonRec* toolbox_shown_at(const ToolboxState& s, int32_t slot);
// The pressed slot of the group; nothing when it has none.
std::optional<int32_t> toolbox_pressed_slot(const ToolboxState& s, int32_t group);
// Whether the slot is drawn pressed: the pressed record of the shown row's
// own group names it.
bool toolbox_slot_pressed(const ToolboxState& s, int32_t slot);

// The current tool of the group. The drawing tool (group 1) is 0 while the
// toolbox window is closed and while the Objects set is shown after a
// switch back; the Icon button gives current_icon. Nothing for a group
// without a pressed button.
std::optional<int32_t> toolbox_current_tool(const ToolboxState& s, int32_t group, bool window_open,
                                            int32_t current_icon);
// The current tools of groups 1..6 as above, a group without a pressed
// button giving 0.
CurrentTools toolbox_current_tools(const ToolboxState& s, bool window_open, int32_t current_icon);
// Presses the first button of the group that carries value. A value above
// 200 in group 4 presses the Icon button and answers the icon number to
// make current in *icon. A value no button of the group carries changes
// nothing and answers false, as does a group without a pressed record.
bool toolbox_select(ToolboxState& s, int32_t group, int32_t value, std::optional<int32_t>* icon = nullptr);

// The drawing tools a shape can take (group 1 but Handle, unused, Point and
// Eraser) and the fill styles, each (value, label) in table order.
std::vector<std::pair<int32_t, std::string>> toolbox_shape_tool_entries(const ToolboxState& s);
std::vector<std::pair<int32_t, std::string>> toolbox_fill_style_entries(const ToolboxState& s);

// Moves every row of the group behind all other rows, keeping their order.
void toolbox_move_group_last(ToolboxState& s, int32_t group);
// Switches between the Objects set (group_at_slot5 4) and the Shapes set
// (1); any other value does nothing. Answers the groups moved, in order.
std::vector<int32_t> toolbox_switch_mode(ToolboxState& s, int32_t group_at_slot5);
// The tip text of a button: "Toggle 1" or "Toggle 2" for the Toggle button
// (Objects or Shapes set shown), else the label itself.
std::string toolbox_toggle_label(const ToolboxState& s, const std::string& label);

// The cell of a slot (1..36) in the orientation.
QRect toolbox_cell_rect(int32_t slot, int32_t orientation);
// The client size: 50 x 396 upright, 450 x 44 lying.
QSize toolbox_client_size(int32_t orientation);
// The slot under a point of the client area and its cell. Without a
// position record the lying grid is used. Points outside the area wrap by
// the remainder across the bar and may give slots above 36.
struct ToolboxHit {
    int32_t slot = 0;
    QRect cell;
};
ToolboxHit toolbox_hit_test(const std::optional<ToolboxPosition>& position, QPoint point);

// The position read from the "Toolbox" setting list [X, Y, Orientation].
// A list of another length is not taken: nothing is answered, and the
// caller falls back to the default. An orientation outside 0..1 is clamped.
std::optional<ToolboxPosition> toolbox_position_from_setting(const std::vector<int32_t>& list);
inline const std::vector<int32_t> toolbox_default_setting = {0, 0, 1};
// The corner after a Grabber drag from press to release within a view of
// the size: moved by the drag, kept inside 0..width-50 and 0..height-44
// (the lower bound wins on a small view).
ToolboxPosition toolbox_dragged_position(const ToolboxPosition& from, QPoint press, QPoint release, QSize view);

}  // namespace vp
