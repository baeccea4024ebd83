// The status window's tables and the rules that need no window: the areas
// as they stand at start, the layout of the two variable areas, the hit
// test, the areas' captions, the colour choice of the "Hint" setting and
// the choice of the message a click refers to.
//
// The window is a band 17 pixels high. Its areas are laid out from its right
// edge: an area with Offset X and Width N covers (R - X - N, 0, R - X, 17)
// with R the window's client width. The table keeps them in strictly
// decreasing Offset, the description (1) and the message area (10) first;
// the hit test takes the first row whose Offset is below the pointer's
// distance from the right edge, so the order is part of it.
#pragma once

#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "furniture/status_state.h"

namespace vp {

// The areas.
inline constexpr int32_t status_area_description = 1;
inline constexpr int32_t status_area_counts = 2;
inline constexpr int32_t status_area_contract = 3;
inline constexpr int32_t status_area_expand = 4;
inline constexpr int32_t status_area_scale = 5;
inline constexpr int32_t status_area_down = 6;
inline constexpr int32_t status_area_up = 7;
inline constexpr int32_t status_area_level = 8;
inline constexpr int32_t status_area_pause = 9;
inline constexpr int32_t status_area_message = 10;

inline constexpr int32_t status_height = 17;
// The Offset of the message area, and the Offset and Width the two
// variable areas carry before the first layout.
inline constexpr int32_t status_message_offset = 254;
inline constexpr int32_t status_unplaced = 9999;
// The text of an area whose description code has no text.
inline constexpr std::string_view status_no_text = "No text given!!!";
// The longest history kept, in characters.
inline constexpr size_t status_log_limit = 5000;

// Fills the area and description tables as they stand at start, and the
// queue's records (empty queue, history "", last3 (-1, -1, -1), next
// character a blank of width 1).
void status_reset(StatusState& s);

// Lays the two variable areas out for a window client_width pixels wide:
// each gets half of what the fixed areas leave (rounded toward zero), the
// description standing 2 pixels left of the message area; the table order
// stays. A width below the fixed areas' gives them no extent (width 0):
// they are then neither drawn nor hit.
void status_layout_rows(StatusState& s, int32_t client_width);
// The left edge of the status band in the main window's client area: 29
// with the toolbar on the left, else 1.
int32_t status_band_left(bool toolbar_left);

// The rectangle of an area in a window client_width pixels wide.
QRect status_area_rect(const StatusButtonRec& row, int32_t client_width);
const StatusButtonRec* status_area(const StatusState& s, int32_t id);

struct StatusHit {
    int32_t id = 0;
    QRect rect;
    friend bool operator==(const StatusHit&, const StatusHit&) = default;
};
// The area under client x coordinate x of a window client_width wide;
// nothing on the right edge or beyond it, and in a variable area without
// extent.
std::optional<StatusHit> status_hit_test(const StatusState& s, int32_t client_width, int32_t x);

// The level range of the Level area: the highest level, or "L to H" when
// the lowest is not 1.
std::string status_level_range_text(int32_t lowest, int32_t highest);

// What an area shows besides the description and the ticker.
struct StatusCaptionValues {
    int32_t objects = 0, links = 0;  // parameters 341, 342
    int32_t magnification = 100;
    int32_t level = 1;
    int32_t lowest = 1, highest = 1;  // parameters 50, 51
    bool paused = false;
};
// The caption of area id; nothing for the message area and unknown ids.
std::optional<std::string> status_button_caption(int32_t id, const StatusCaptionValues& v);

// The colour a message is drawn in under the "Hint" colour choice index:
// 0 the poster's colour, then grey, black, red, blue, green and yellow;
// nothing for another index.
std::optional<ColourValue> status_message_colour(int32_t index, ColourValue posted);

// Which of the three newest messages the ticker shows distance pixels left
// of the right end of the message area: 1 the newest, 2 the middle one, 3
// the oldest.
int32_t status_which_message(int32_t distance, int32_t newer, int32_t older);
// The reference of that message: the oldest falls back to the middle one
// while there is no oldest.
int32_t status_message_ref(int32_t which, const std::array<int32_t, 3>& last3);

// The period of the ticker's next tick: 1000 ms with an empty queue,
// 120 - 20 x speed ms while messages wait.
int32_t status_ticker_period(bool queue_empty, int32_t speed);

}  // namespace vp
