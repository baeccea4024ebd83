// The screen the program shows its windows on, as the parts of the program
// that keep no window of their own need it.
#pragma once

#include <cstdint>

namespace vp {

// The width of the primary screen in pixels; 0 without a screen (no GUI
// application running).
int32_t screen_width();
// The horizontal logical resolution of the primary screen in dots per inch;
// 96 without a screen.
int32_t screen_dpi_x();

}  // namespace vp
