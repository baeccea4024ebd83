// The point dialogs: Plot Points, which adds the points of two formula
// objects evaluated for J = 1 to N, Clear Points, which removes points by
// shape and colour, and Point Properties, which changes the shape and place
// of one point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computewin/context.h"
#include "platform/dialogs.h"

class QWidget;

namespace vp {

// The point shapes, in the order of the Point Properties list.
struct PointShape {
    int32_t list_index = 0;
    int32_t shape = 0;  // the symbol of the point record (1..7)
    int32_t size = 0;   // the margin repainted around a point of the shape
    std::string_view name;
};
inline constexpr PointShape point_para[] = {
    {0, 1, 5, "Dots(::)"},   {1, 7, 2, "Dot (\xB7)"}, {2, 2, 12, "Cross(+)"}, {3, 3, 12, "Cross(x)"},
    {4, 5, 12, "Square"},    {5, 4, 12, "Circle(o)"}, {6, 6, 11, "Triangle"},
};

// The help topic of Plot Points.
inline constexpr int32_t point_plot_help_topic = 148;

// Plot Points' controls.
inline constexpr int point_ctl_count = 10157;
inline constexpr int point_ctl_x_var = 10160;
inline constexpr int point_ctl_y_var = 10161;
inline constexpr int point_ctl_x_from = 10165;
inline constexpr int point_ctl_x_to = 10166;
inline constexpr int point_ctl_y_from = 10167;
inline constexpr int point_ctl_y_to = 10168;
inline constexpr int point_ctl_frame = 10169;
inline constexpr int point_ctl_clear = 10155;
inline constexpr int point_ctl_help = 10170;
// Clear Points' radio buttons.
inline constexpr int point_ctl_all_shapes = 10174;
inline constexpr int point_ctl_current_shape = 10175;
inline constexpr int point_ctl_all_colours = 10176;
inline constexpr int point_ctl_current_colour = 10177;
// Point Properties' controls.
inline constexpr int point_ctl_shape = 10180;
inline constexpr int point_ctl_x = 10183;
inline constexpr int point_ctl_y = 10184;

// The undo steps of the point dialogs.
inline constexpr std::string_view point_step_plot = "Plot Points";
inline constexpr std::string_view point_step_clear = "Clear Points";
inline constexpr std::string_view point_step_properties = "Point Properties";

// The default of the setting "Plot": X and Y variable positions, N, X from,
// X to, Y from, Y to.
inline constexpr std::string_view point_plot_setting = "Plot";

// The variable list of Plot Points: every formula object as its ID text cut
// or padded to 20 characters followed by its id, sorted.
std::vector<std::string> point_variable_items(const Document& d);
// The object id after the first 20 characters of an item.
std::optional<uint16_t> point_item_object(const std::string& item);

// Opens Plot Points and plots when it closes with Plot. False when it was
// cancelled or the setting "Plot" is not a list of seven integers.
bool point_plot_dialog(ComputewinContext& p, QWidget* parent);
// The Plot action on the dialog's values and its variable list.
void point_plot(ComputewinContext& p, const DialogValues& values, const std::vector<std::string>& items);

// Opens Clear Points; removes the chosen points after OK.
void point_clear_dialog(ComputewinContext& p, QWidget* parent);
void point_clear_apply(ComputewinContext& p, const DialogValues& values);

// Opens Point Properties for the point at (x, y) of the current level;
// false, opening nothing, when there is none or its shape is unknown.
bool point_properties_dialog(ComputewinContext& p, QWidget* parent, int32_t x, int32_t y);
// The OK action of Point Properties for the point that was at (x, y).
void point_properties_apply(ComputewinContext& p, const DialogValues& values, int32_t x, int32_t y);

}  // namespace vp
