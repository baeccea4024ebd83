// What the other subsystems ask of the diagram view through its services:
// the keyboard focus, going to a point of a level, and zooming so that a
// rectangle fits. Without the view's services nothing is done.
#pragma once

#include <cstdint>
#include <utility>

#include "store/view_state.h"

namespace vp {

struct StoreContext;

// Gives the keyboard focus to the view window; false when there is none.
bool view_set_focus(StoreContext& p);
// Shows the level with the view scrolled to the diagram point (x, y).
void view_goto_point(StoreContext& p, int32_t x, int32_t y, int32_t level);
// The scroll offsets for a device offset (dx, dy): units of 1/640 of the
// screen width, rounded as mul_div rounds.
std::pair<int32_t, int32_t> view_scroll_offsets(int32_t dx, int32_t dy, int32_t screen_width);
// The view place remembered for the level; (0, 0) when none is.
std::pair<int32_t, int32_t> view_get_prev_level(const ViewState& v, int32_t level);
// Zooms and scrolls so that the diagram rectangle fits the view.
void view_zoom_to_extent(StoreContext& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t view_height,
                         int32_t view_width, int32_t extent_height, int32_t extent_width);
// The stored zoom (hundredths of a percent) that fits an extent, measured
// at the stored zoom `zoom`, into a view: the smaller of the two axis
// ratios, less 3 percent, in whole percent down to 1 %; an extent that does
// not fit at 1 % is fitted in hundredths, down to pos_zoom_fit_min. An axis
// with an empty extent does not limit the zoom.
int32_t view_fit_zoom(int32_t zoom, int32_t view_height, int32_t view_width, int32_t extent_height,
                      int32_t extent_width);

}  // namespace vp
