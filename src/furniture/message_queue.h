// The message queue of the status window's ticker: posting, and the feed
// that turns the queue into the characters the ticker scrolls in.
//
// status_post_message is the one channel through which the program puts
// lines into the ticker. Kind 0 queues Text followed by a gap of blanks
// (12 - 3 x speed) in the colour the "Hint" setting chooses, records Ref
// among the three newest references and appends Text and a line feed to the
// history, which keeps its last 5000 characters. Kind -2 empties the queue
// down to one blank and makes Text the standing file: after every finished
// entry the ticker then appends a random line of it ("question.kba": a
// random question), red, followed by four blanks. Kind -1 only appends Text
// and a line feed to the history, without the limit.
//
// The feed takes one character per character width: the ticker moves the
// strip one pixel per step and takes the next character when the one
// entering has moved in by its own width. The stop marker ("9999", 9999,
// 9999) pauses the ticker when it reaches the front; an entry that is
// exactly "Paused." puts one there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "furniture/status_state.h"

namespace vp {

// The "Hint" setting: message colour, ticker speed, skill level, no repeat,
// two zeros; its readers want exactly six numbers.
inline constexpr size_t hint_setting_size = 6;
inline constexpr int32_t hint_colour = 0, hint_speed = 1, hint_skill = 2, hint_no_repeat = 3;

// The "Hint" setting as the status window uses it: [colour 0..6, speed
// 0..3, skill 0..2, no repeat 0..1, 0, 0].
using HintSetting = std::array<int32_t, 6>;
inline constexpr HintSetting hint_setting_default{0, 1, 0, 0, 0, 0};
// The setting as stored, or the default when the stored list is not six
// numbers or a number lies outside its range.
HintSetting hint_setting_from_list(const std::vector<int32_t>& stored);

inline constexpr int32_t post_kind_message = 0;
inline constexpr int32_t post_kind_history = -1;
inline constexpr int32_t post_kind_standing_file = -2;
inline constexpr std::string_view standing_questions = "question.kba";
inline constexpr std::string_view paused_text = "Paused.";
// What "Next Message" puts in place of the message it skips.
inline constexpr std::string_view skipped_message_text = ".   ";

// Posts a message (above). False, with nothing changed, for a kind no
// poster uses.
bool status_post_message(StatusState& s, const HintSetting& hint, int32_t kind, ColourValue colour,
                         const std::string& text, int32_t ref);

// "Next Message": forgets the standing file, removes the front entry and
// queues ".   " in its colour. False when the queue was empty.
bool status_next_message(StatusState& s);

// The stop marker.
bool status_is_stop_marker(const MessageRec& m);

// What the feed asks of its surroundings.
struct FeedHooks {
    // The width in pixels of a character in the status window's font.
    std::function<int32_t(char)> char_width;
    // A random line of a file, a random question for "question.kba".
    std::function<std::string(const std::string&)> standing_line;
    // One step of the advice engine (it may post).
    std::function<void()> hint_step;
};

struct FeedResult {
    bool stopped = false;  // the stop marker came up: the ticker pauses
    char ch = ' ';
    ColourValue colour = colour_black;
    int32_t older = 0, newer = 0, step = 0;
};

// One step of the feed with the counters of the tick. When the character
// entering has moved in by its width, takes the next one (from the queue,
// or a blank while it is empty, after a step of the advice engine).
FeedResult status_feed_step(StatusState& s, const FeedHooks& hooks, int32_t older, int32_t newer, int32_t step);

}  // namespace vp
