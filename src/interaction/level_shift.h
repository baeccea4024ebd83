// The buttons of the Shift dialog: moving every item of the current level
// sideways, up, down or to another level, and inserting or deleting a level.
#pragma once

#include <cstdint>

namespace vp {

struct InteractionContext;

inline constexpr int32_t shift_left = 10359;
inline constexpr int32_t shift_up = 10360;
inline constexpr int32_t shift_down = 10361;
inline constexpr int32_t shift_right = 10362;
inline constexpr int32_t shift_out = 10363;
inline constexpr int32_t shift_in = 10364;
inline constexpr int32_t shift_insert_level = 10365;
inline constexpr int32_t shift_delete_level = 10366;

// Runs the button with the step. False for an id that is no button.
bool level_shift_command(InteractionContext& p, int32_t button, int32_t step);

}  // namespace vp
