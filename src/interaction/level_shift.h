// The buttons of the Shift dialog: moving every item (object, shape, point)
// of the current level sideways, up, down or to another level, and
// inserting or deleting a level by moving every item above it. Each press
// that moves something is one undo step; the tables keep their order.
#pragma once

#include <cstdint>
#include <optional>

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

// The levels an item may be shifted to: those the view can show.
inline constexpr int32_t level_lowest_allowed = -250;
inline constexpr int32_t level_highest_allowed = 250;
inline constexpr const char* level_shift_range_message = "Items cannot be shifted beyond level -250 or 250";
inline constexpr const char* level_not_empty_message = "Curr Level is not empty";

// The offsets of a direction button with the step (Y grows upward; In
// goes to a higher level); nothing for another button.
struct ShiftOffsets {
    int32_t dx = 0, dy = 0, dlevel = 0;
    friend bool operator==(const ShiftOffsets&, const ShiftOffsets&) = default;
};
std::optional<ShiftOffsets> level_shift_step(int32_t button, int32_t step);

// Runs the button with the step: a direction moves the current level's
// items ("Shift"); Insert Empty Level Below moves every item of the levels
// above the current one up by one ("Insert Level"); Delete Curr Empty Level
// moves them down by one ("Delete Level"), refused with
// level_not_empty_message while an object or a shape lies on the current
// level (points alone do not keep a level). A shift that would take an
// item beyond level -250 or 250 is refused with level_shift_range_message
// and moves nothing. After a shift the document's level range is
// recomputed. False for an id that is no button.
bool level_shift_command(InteractionContext& p, int32_t button, int32_t step);

}  // namespace vp
