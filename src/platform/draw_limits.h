// The reach of a document's coordinates and sizes in drawing. The drawing
// code adds sizes, offsets and label extents to an item's coordinates in 32
// bits; an item is drawn with its coordinates brought within
// draw_coord_limit (far beyond any view or page) and its size within
// draw_size_limit, so that no such sum or product can overflow, whatever a
// document holds. The document keeps the values it holds.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vp {

inline constexpr int32_t draw_coord_limit = 1 << 28;
inline constexpr int32_t draw_size_limit = 4000;

inline int32_t draw_coord(int32_t v) { return std::clamp(v, -draw_coord_limit, draw_coord_limit); }
inline int32_t draw_size(int32_t v) { return std::clamp(v, -draw_size_limit, draw_size_limit); }

}  // namespace vp
