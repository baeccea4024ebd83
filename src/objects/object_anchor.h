// Link anchor points: where a link meets the outline of the object at one of
// its ends, computed on the rectangle that the last paint recorded for the
// object.
#pragma once

#include <cstdint>

#include "platform/mapping.h"

namespace vp {

struct ObjectsContext;

// End codes (the end positions of a link, 0 to 15, and the codes that pass
// only from the view to the anchoring).
inline constexpr int32_t link_end_auto = 0;
inline constexpr int32_t link_end_center = 1;
inline constexpr int32_t link_end_left = 2;
inline constexpr int32_t link_end_top = 3;
inline constexpr int32_t link_end_right = 4;
inline constexpr int32_t link_end_bottom = 5;
inline constexpr int32_t link_end_l_t = 6;
inline constexpr int32_t link_end_r_t = 7;
inline constexpr int32_t link_end_r_b = 8;
inline constexpr int32_t link_end_l_b = 9;
inline constexpr int32_t link_end_rectangle = 10;
inline constexpr int32_t link_end_ellipse = 11;
inline constexpr int32_t link_end_circle = 12;
inline constexpr int32_t link_end_diamond = 13;
inline constexpr int32_t link_end_line1 = 14;
inline constexpr int32_t link_end_t_or_b = 15;
inline constexpr int32_t link_end_auto_from = 51;
inline constexpr int32_t link_end_auto_to = 52;
inline constexpr int32_t link_end_l_or_r = 53;
inline constexpr int32_t link_end_triangle = 54;

// The end code of an automatic end: cluster_code is the object's cluster
// layout at a from-end and 0 at a to-end.
int32_t obj_auto_end_position(int32_t cluster_code, int32_t shape_code);

// The point where a link with end code end_code meets the object id drawn on
// level, whose position is (x, y), toward the object at (other_x, other_y).
// The object's own position when the object has no record on that level or
// the code is none of the above. Never fails.
Pnt obj_link_anchor(const ObjectsContext& p, int32_t end_code, int32_t shape_code, uint16_t id, int32_t level, int32_t y,
                    int32_t x, int32_t other_y, int32_t other_x);

}  // namespace vp
