/*
 * Keeps the ticker's queue in StatusState and turns it into single characters. Posting appends
 * entries; the feed takes the front entry, cuts off its first character and puts the rest back, so
 * an entry shrinks in place until its text is empty and after_char removes it. The character now
 * entering is held in next_char between calls, while the counters travel through the arguments and
 * FeedResult.
 */
#include "furniture/message_queue.h"

#include "furniture/status_table.h"

#include <iterator>

namespace vp {

namespace {

// The highest value of each element the readers use; the last two are
// reserved and read as they are.
constexpr int32_t hint_highest[4] = {6, 3, 2, 1};
constexpr int32_t stop_marker_code = 9999;
const ColourValue standing_line_colour = rgb_value(255, 0, 0);
constexpr std::string_view standing_line_gap = "    ";

void append_history(StatusState& s, const std::string& text, bool limited) {
    s.log += text;
    s.log += '\n';
    // Cuts from the front, so the newest text stays and the oldest line may lose its beginning.
    // Unlimited history text is cut too once a later message is posted.
    if (limited && s.log.size() > status_log_limit) s.log.erase(0, s.log.size() - status_log_limit);
}

// Copies the record before removing it, since first() points into the queue. The queue must not be
// empty.
MessageRec take_front(StatusState& s) {
    MessageRec m = *s.messg_q.first();
    s.messg_q.remove_this(s.messg_q.first());
    return m;
}

// The end of an entry: a finished entry is removed, a line of the standing
// file queued in its place, and the counters start again.
void after_char(StatusState& s, const FeedHooks& hooks, int32_t older, int32_t newer, FeedResult& r) {
    // Empty text is the sign of a finished entry, which is why queued entries carry at least a
    // blank.
    const MessageRec* finished = s.messg_q.first([](const MessageRec& m) { return m.text.empty(); });
    if (!finished) {
        r.older = older + 1;
        r.newer = newer + 1;
        return;
    }
    s.messg_q.remove_this(finished);
    if (const StandingFileRec* f = s.standing_file.first()) {
        const std::string line = hooks.standing_line ? hooks.standing_line(f->name) : std::string();
        // The gap keeps the entry from being empty even when the hook is unset or gives an empty
        // line.
        s.messg_q.append(MessageRec{line + std::string(standing_line_gap), standing_line_colour, 0});
    }
    // The finished entry's count becomes the older one: 50 and 20 turn into 20 and 1.
    r.older = newer;
    r.newer = 1;
}

}  // namespace

HintSetting hint_setting_from_list(const std::vector<int32_t>& stored) {
    if (stored.size() != hint_setting_size) return hint_setting_default;
    HintSetting h{};
    for (size_t i = 0; i < hint_setting_size; ++i) {
        // One bad number rejects the whole list; the two reserved ones are not checked.
        if (i < std::size(hint_highest) && (stored[i] < 0 || stored[i] > hint_highest[i])) return hint_setting_default;
        h[i] = stored[i];
    }
    return h;
}

bool status_post_message(StatusState& s, const HintSetting& hint, int32_t kind, ColourValue colour,
                         const std::string& text, int32_t ref) {
    switch (kind) {
    case post_kind_standing_file:
        s.messg_q.clear();
        // This blank starts the cycle: when it has been fed, after_char finds the standing file
        // and queues its first line.
        s.messg_q.append(MessageRec{" ", colour_black, 0});
        s.standing_file.clear();
        s.standing_file.append(StandingFileRec{text});
        return true;
    case post_kind_history:
        append_history(s, text, false);
        return true;
    case post_kind_message: {
        std::optional<ColourValue> drawn = status_message_colour(hint[hint_colour], colour);
        // Without a colour the message is dropped whole: no entry, no reference, no history.
        if (!drawn) return false;
        // Speed 0 gives 12 blanks and speed 3 gives 3. The speed must stay within 0..3, as a
        // negative result would wrap to a huge size.
        const size_t gap = size_t(12 - 3 * hint[hint_speed]);
        s.messg_q.append(MessageRec{text + std::string(gap, ' '), *drawn, ref});
        s.last3 = {s.last3[1], s.last3[2], ref};
        append_history(s, text, true);
        return true;
    }
    default: return false;
    }
}

bool status_next_message(StatusState& s) {
    // Happens even when the queue is empty and the result is false.
    s.standing_file.clear();
    if (s.messg_q.empty()) return false;
    const MessageRec front = take_front(s);
    // Goes to the back, behind the entries still waiting.
    s.messg_q.append(MessageRec{std::string(skipped_message_text), front.colour, 0});
    return true;
}

bool status_is_stop_marker(const MessageRec& m) {
    return m.text == "9999" && m.colour == ColourValue(stop_marker_code) && m.ref == stop_marker_code;
}

FeedResult status_feed_step(StatusState& s, const FeedHooks& hooks, int32_t older, int32_t newer, int32_t step) {
    FeedResult r;
    // A character 7 wide is taken with step 1 and repeated until step 7 comes in, which takes the
    // next. The test is for equality, so the step returned must be passed back unchanged.
    if (s.next_char.width != step) {
        r.ch = s.next_char.ch;
        r.colour = s.next_char.colour;
        r.older = older + 1;
        r.newer = newer + 1;
        r.step = step + 1;
        return r;
    }
    if (const MessageRec* front = s.messg_q.first(); front && status_is_stop_marker(*front)) {
        // Removes waiting markers as well, so that one pause uses them all up. The counters in
        // this result stay 0.
        s.messg_q.remove_all([](const MessageRec& m) { return status_is_stop_marker(m); });
        r.stopped = true;
        return r;
    }
    if (!s.messg_q.empty()) {
        MessageRec front = take_front(s);
        // An entry always holds a character until the end-of-entry step
        // removes it; an empty one left by another writer yields a blank.
        r.ch = front.text.empty() ? ' ' : front.text.front();
        r.colour = front.colour;
        const std::string rest = front.text.empty() ? std::string() : front.text.substr(1);
        // The marker is prepended before the rest of the text, so it ends up right behind it and
        // the pause comes after the last character.
        if (front.text == paused_text) s.messg_q.prepend(MessageRec{"9999", ColourValue(stop_marker_code), stop_marker_code});
        s.messg_q.prepend(MessageRec{rest, front.colour, front.ref});
        after_char(s, hooks, older, newer, r);
    } else {
        r.older = older + 1;
        r.newer = newer + 1;
        // Whatever the hook posts waits until this blank has moved in by its width.
        if (hooks.hint_step) hooks.hint_step();
        r.ch = ' ';
        r.colour = colour_black;
    }
    // A character without width (a control character) would never count as
    // moved in: it takes one pixel.
    int32_t width = hooks.char_width ? hooks.char_width(r.ch) : 1;
    if (width < 1) width = 1;
    s.next_char = NextCharRec{r.ch, width, r.colour};
    r.step = 1;
    return r;
}

}  // namespace vp
