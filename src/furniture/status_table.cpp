/*
 * Holds the status window's tables and the arithmetic on them, without touching a widget.
 * status_reset fills the rows, status_layout_rows fits the two variable ones to a width, and
 * status_area_rect and status_hit_test work from the result. Offsets count from the right edge, so
 * a resize changes only the variable rows. The other functions turn the values passed to them into
 * captions, colours, message references and the tick period.
 */
#include "furniture/status_table.h"

#include <algorithm>

#include "util/format.h"

namespace vp {

void status_reset(StatusState& s) {
    s.but.clear();
    // Each fixed area starts one pixel beyond the one to its right: Up Lev has 66 + 19 + 1 = 86,
    // the offset of Down Lev. A changed width therefore moves the offsets of all rows above it,
    // status_message_offset included.
    const StatusButtonRec rows[] = {
        {status_area_description, status_unplaced, status_unplaced, "Status", "Status description"},
        {status_area_message, status_message_offset, status_unplaced, "Message", "Click for details"},
        {status_area_pause, 234, 19, "Pause/Resume", "Pause or Resume message movement"},
        {status_area_counts, 190, 43, "Objects:Links", "Tot Objects and Links"},
        {status_area_contract, 170, 19, "Contract", "Contract 10%"},
        {status_area_expand, 150, 19, "Expand", "Expand 10%"},
        {status_area_scale, 106, 43, "Scale", "Current magnification"},
        {status_area_down, 86, 19, "Down Lev", "Goto next Level, or PgDn"},
        {status_area_up, 66, 19, "Up Lev", "Goto prev Level, or PgUp"},
        {status_area_level, 0, 65, "Level", "Current Level"},
    };
    for (const StatusButtonRec& r : rows) s.but.append(r);
    s.text.clear();
    // A row with empty text, such as code 6, shows a blank description, whereas a code without a
    // row shows status_no_text.
    const StatusTextRec texts[] = {
        {0, "Dynamic"},
        {10, "Void: CtrDrag to Scroll"},
        {13, "Margin: Click to scroll"},
        {1, "Object: Click for Action"},
        {2, "Object: Drag-Move CtrDrag-Link"},
        {6, ""},
        {5, "Object with no Action"},
        {4, "Drag-Move"},
        {3, "Link"},
        {14, "Link: Drag to Move"},
        {12, "Label: Drag to Move"},
        {7, "Shape"},
        {9, "Change size"},
        {11, "Point"},
    };
    for (const StatusTextRec& t : texts) s.text.append(t);
    s.txt.reset();
    s.text_owner = nullptr;
    s.mag.reset();
    s.lev.reset();
    s.but_depressed.clear();
    s.last_depressed.clear();
    // Only the record is dropped; no timer is killed here, so a running ticker has to be stopped
    // beforehand.
    s.timer.clear();
    s.messg_q.clear();
    s.standing_file.clear();
    s.log.clear();
    s.last3 = {-1, -1, -1};
    s.next_char = NextCharRec{};
    s.tables_made = true;
}

void status_layout_rows(StatusState& s, int32_t client_width) {
    std::optional<StatusButtonRec> d, g;
    // Relies on the variable areas being the first two rows. They are told apart by id, so their
    // order between themselves does not matter.
    for (int i = 0; i < 2 && !s.but.empty(); ++i) {
        StatusButtonRec r = *s.but.first();
        s.but.remove_first([](const StatusButtonRec&) { return true; });
        (r.id == status_area_description ? d : g) = std::move(r);
    }
    if (!d || !g) return;
    // A window narrower than the fixed areas leaves the two without extent.
    const int32_t half = std::max((client_width - g->offset) / 2, 0);
    // For a width of 1000 half is (1000 - 254) / 2 = 373. The message area then spans 373 to 746,
    // and the description, at offset 629, ends at 371.
    g->width = half;
    d->offset = g->offset + half + 2;
    d->width = half;
    // The message row goes in first so that the description, with the larger offset, ends up at
    // the head.
    s.but.prepend(*g);
    s.but.prepend(*d);
}

int32_t status_band_left(bool toolbar_left) { return 1 + 28 * (toolbar_left ? 1 : 0); }

QRect status_area_rect(const StatusButtonRec& row, int32_t client_width) {
    const int32_t right = client_width - row.offset;
    // QRect takes its second corner as inclusive, hence the - 1. Level in a window 1000 wide
    // covers x 935 to 999, which is 65 pixels.
    return QRect(QPoint(right - row.width, 0), QPoint(right - 1, status_height - 1));
}

// Null for an unknown id. The pointer leads into the table, so it must not be kept across
// status_layout_rows, which takes rows out and puts new ones in.
const StatusButtonRec* status_area(const StatusState& s, int32_t id) {
    return s.but.first([id](const StatusButtonRec& r) { return r.id == id; });
}

std::optional<StatusHit> status_hit_test(const StatusState& s, int32_t client_width, int32_t x) {
    const int32_t distance = client_width - x;
    // In a window 1000 wide, x 999 has distance 1 and hits Level at offset 0, while x 1000 has
    // distance 0 and hits nothing. The gap pixel at x 934 has distance 66, which is not above Up
    // Lev's 66, so it counts as Level.
    const StatusButtonRec* hit = s.but.first([distance](const StatusButtonRec& r) { return r.offset < distance; });
    if (!hit || hit->width <= 0) return std::nullopt;
    return StatusHit{hit->id, status_area_rect(*hit, client_width)};
}

std::string status_level_range_text(int32_t lowest, int32_t highest) {
    if (lowest == 1) return std::to_string(highest);
    return std::to_string(lowest) + " to " + std::to_string(highest);
}

std::optional<std::string> status_button_caption(int32_t id, const StatusCaptionValues& v) {
    switch (id) {
    case status_area_description: return std::string(status_no_text);
    case status_area_counts: return util_format("%:%", {v.objects, v.links});
    case status_area_contract: return "z";
    case status_area_expand: return "Z";
    case status_area_scale: return std::to_string(v.magnification) + "%";
    case status_area_down: return "D";
    case status_area_up: return "U";
    case status_area_level: return std::to_string(v.level) + " of " + status_level_range_text(v.lowest, v.highest);
    // The letter stands for what a click will do, not for the present state.
    case status_area_pause: return v.paused ? "R" : "P";
    default: return std::nullopt;
    }
}

std::optional<ColourValue> status_message_colour(int32_t index, ColourValue posted) {
    switch (index) {
    case 0: return posted;
    case 1: return rgb_value(128, 128, 128);
    case 2: return rgb_value(0, 0, 0);
    case 3: return rgb_value(255, 0, 0);
    case 4: return rgb_value(0, 0, 255);
    case 5: return rgb_value(0, 255, 0);
    case 6: return rgb_value(255, 255, 0);
    default: return std::nullopt;
    }
}

int32_t status_which_message(int32_t distance, int32_t newer, int32_t older) {
    // With newer 40 and older 200, distance 39 gives 1, distances 40 to 200 give 2 and 201 gives
    // 3. Equal counters leave no room for a middle entry, so the newest is taken.
    if (newer == older || distance < newer) return 1;
    if (distance > older) return 3;
    return 2;
}

// The array runs from oldest to newest, so index 2 is the newest. The result can still be -1 while
// fewer than three messages have been posted.
int32_t status_message_ref(int32_t which, const std::array<int32_t, 3>& last3) {
    if (which == 1) return last3[2];
    if (which == 3 && last3[0] != -1) return last3[0];
    return last3[1];
}

// Speed 1 gives 100 ms and speed 5 gives 20 ms; from 6 on the period would no longer be positive.
int32_t status_ticker_period(bool queue_empty, int32_t speed) { return queue_empty ? 1000 : 120 - 20 * speed; }

}  // namespace vp
