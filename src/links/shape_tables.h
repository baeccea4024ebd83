// The shape kinds and fill styles in the order of the toolbox's buttons,
// with the labels the toolbox shows: the drawing tools that make free shapes
// (the region handle, the point tool and the eraser left out) and the fill
// styles. The Shape Properties dialog lists them in this order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vp {

struct ShapeToolRow {
    int32_t value = 0;  // the shape kind, or the fill style + 1
    std::string_view label;
};

std::span<const ShapeToolRow> shape_tool_rows();
std::span<const ShapeToolRow> shape_fill_rows();
// The list position of a shape kind or of a fill value; nothing when the
// list does not hold it.
std::optional<int32_t> shape_tool_position(int32_t kind);
std::optional<int32_t> shape_fill_position(int32_t value);

}  // namespace vp
