// How far from the diagram's origin a position may be made or moved to.
//
// The view reaches a point by its scroll offsets (at most pos_offset_max,
// each 1/640 of the screen's width) and its zoom (at least 1 %). With the
// offset S, the zoom z (percent), the screen's width W and the view's client
// height H in pixels, the view's centre lies at
//
//     S * 250 * W / (H * z)  units
//
// from the origin along either axis, so at the limits 500,000 * W / H units
// (1,000,000 on a 1920 x 1080 screen with a 960-pixel view). The reach
// allowed here is that at a view twice as high as the screen is wide, the
// tallest view of any screen turned upright: every position within it can
// be centred in the view on every screen. Files that hold positions farther
// out still open and save unchanged; only making or moving something beyond
// the reach is refused, and an item already beyond it may be moved inward.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/errors.h"

namespace vp {

inline constexpr int32_t diagram_reach = 250000;

inline constexpr std::string_view diagram_reach_message =
    "That place lies too far from the centre of the diagram: X and Y must be from -250000 to 250000.";

// True when the coordinate lies within the reach.
constexpr bool within_reach(int64_t v) { return v >= -diagram_reach && v <= diagram_reach; }

// True when a coordinate may change from `was` to `to`: it stays within the
// reach, or it comes no farther out than it was.
constexpr bool reach_allows(int64_t was, int64_t to) {
    return within_reach(to) || (to < 0 ? -to : to) <= (was < 0 ? -was : was);
}

// The same two answers for a box (a shape record or a rectangle: anything
// with left, top, right and bottom), edge by edge.
template <class Box>
constexpr bool box_within_reach(const Box& b) {
    return within_reach(b.left) && within_reach(b.top) && within_reach(b.right) && within_reach(b.bottom);
}
template <class Was, class To>
constexpr bool box_reach_allows(const Was& was, const To& to) {
    return reach_allows(was.left, to.left) && reach_allows(was.top, to.top) && reach_allows(was.right, to.right) &&
           reach_allows(was.bottom, to.bottom);
}

// Reports a refused place.
inline void report_beyond_reach() { dlgs_error("%s", diagram_reach_message, 0); }

}  // namespace vp
