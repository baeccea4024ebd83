/*
 * Holds two constant lists whose row order is the list order, and finds a value's position by
 * searching its list from the start.
 */
#include "links/shape_tables.h"

#include <array>

namespace vp {
namespace {

// Values are not in ascending order, so a kind can't serve as an index: kind 14 stands at position
// 7.
constexpr std::array<ShapeToolRow, 18> tool_rows{{
    {1, "Rectangle"},    {2, "RoundRect"},    {3, "Ellipse"},      {4, "Diamond"},     {5, "Triang1"},
    {6, "Triang2"},      {7, "Line"},         {14, "Arrow1"},      {15, "Arrow2"},     {8, "Corner"},
    {21, "Bracket1"},    {22, "Bracket2"},    {23, "Arc1"},        {9, "Arc2"},        {10, "SemiEllipse1"},
    {11, "SemiEllipse2"}, {12, "Ellip Line1"}, {13, "Ellip Line2"},
}};

// Values are one above the shape_fill_ codes: solid, code 1, has value 2 and position 1.
constexpr std::array<ShapeToolRow, 8> fill_rows{{
    {1, "Outline"},    {2, "Solid"},      {3, "=== hatch"}, {4, "|||| hatch"},
    {5, "\\\\\\ hatch"}, {6, "/// hatch"}, {7, "+++ hatch"}, {8, "xxx hatch"},
}};

std::optional<int32_t> position_in(std::span<const ShapeToolRow> rows, int32_t value) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].value == value) return int32_t(i);
    return std::nullopt;
}

}  // namespace

std::span<const ShapeToolRow> shape_tool_rows() { return tool_rows; }
std::span<const ShapeToolRow> shape_fill_rows() { return fill_rows; }
std::optional<int32_t> shape_tool_position(int32_t kind) { return position_in(tool_rows, kind); }
std::optional<int32_t> shape_fill_position(int32_t value) { return position_in(fill_rows, value); }

}  // namespace vp
