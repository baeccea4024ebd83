// What the store asks of the diagram view, and the codes of its position's
// fields and of the commands that change them.
#pragma once

#include <cstdint>

namespace vp {

// Field codes of the position.
inline constexpr int32_t pos_field_x = 0;
inline constexpr int32_t pos_field_y = 1;
inline constexpr int32_t pos_field_level = 10;
inline constexpr int32_t pos_field_zoom = 11;

// Command codes of view_scroll_command. Codes 0 to 8 are the kinds of the
// scroll-bar events.
inline constexpr int32_t scroll_none = 0;
inline constexpr int32_t scroll_line_back = 1;
inline constexpr int32_t scroll_line_forward = 2;
inline constexpr int32_t scroll_page_back = 3;
inline constexpr int32_t scroll_page_forward = 4;
inline constexpr int32_t scroll_thumb_position = 5;
inline constexpr int32_t scroll_thumb_track = 6;
inline constexpr int32_t scroll_to_top = 7;
inline constexpr int32_t scroll_to_bottom = 8;
inline constexpr int32_t scroll_step_back = 20;
inline constexpr int32_t scroll_step_forward = 21;
inline constexpr int32_t scroll_zoom_out = 22;
inline constexpr int32_t scroll_zoom_in = 23;
inline constexpr int32_t scroll_set = 24;

// Ranges of the scroll offsets and of the stored zoom (hundredths of a
// percent). The zoom commands go from 1 % to 275 %. A fit of what the
// diagram holds, for the view or for the printed page, may go further out,
// to 0.1 %: there the view and the page frame hold the whole diagram (every
// place within 250,000 units of its centre), so that every item is shown
// and printed where it lies.
inline constexpr int32_t pos_offset_min = -2000, pos_offset_max = 2000;
inline constexpr int32_t pos_zoom_min = 100, pos_zoom_max = 27500;
inline constexpr int32_t pos_zoom_fit_min = 10;

// The stored zoom in whole percent, where the program counts in percent (the
// Zoom and Print dialogs, the status window, the document's zoom key): a
// fit below 1 % counts as 1 %.
constexpr int32_t zoom_whole_percent(int32_t stored_zoom) { return stored_zoom < 100 ? 1 : stored_zoom / 100; }

struct ViewPosition {
    int32_t x = 0;             // horizontal scroll offset
    int32_t y = 0;             // vertical scroll offset
    int32_t level = 0;         // current level, -250..250
    int32_t zoom_percent = 0;  // the stored zoom in whole percent (zoom_whole_percent)
    int32_t zoom = 0;          // the stored zoom, hundredths of a percent
};

class ViewService {
public:
    virtual ~ViewService() = default;
    virtual ViewPosition view_get_position() = 0;
    // Sets the scroll offsets, then the current level, without scrolling
    // the window, and redraws the view.
    virtual void view_set_position(int32_t level, int32_t x, int32_t y) = 0;
    // Changes one field of the view position (pos_field_*) by the command
    // code (scroll_*) and repaints. scroll_set sets the zoom in whole
    // percent, scroll_thumb_position the stored zoom itself.
    virtual void view_scroll_command(int32_t field, int32_t code, int32_t value) = 0;
    // Gives the keyboard focus to the view window; false when there is none.
    virtual bool view_set_focus() = 0;
};

}  // namespace vp
