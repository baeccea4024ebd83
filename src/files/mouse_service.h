// What the store asks of the mouse handling of the diagram view.
#pragma once

#include <QPoint>

#include <cstdint>
#include <optional>

namespace vp {

inline constexpr int32_t cursor_wait = 11;
inline constexpr int32_t cursor_view_normal = 11127;
inline constexpr int32_t status_text_empty = 6;

// What lies under a point of the view: the hit code, the two ids of the
// item, the diagram point and the level of the hit.
struct MouseHit {
    int32_t hit_code = 0;
    int32_t first_id = 0;
    int32_t second_id = 0;
    int32_t x = 0, y = 0;
    int32_t level = 0;
};

// Mouse buttons as the mouse handling numbers them, and its modifier keys
// (added up; 0 when none is held).
inline constexpr int32_t mouse_button_left = 0;
inline constexpr int32_t mouse_button_right = 1;
inline constexpr int32_t mouse_button_middle = 2;
inline constexpr int32_t mouse_keys_shift = 1;
inline constexpr int32_t mouse_keys_ctrl = 2;
inline constexpr int32_t mouse_keys_alt = 4;

class MouseService {
public:
    virtual ~MouseService() = default;
    // Sets the view window's cursor (11 the wait cursor, 11127 the view's
    // normal cursor) and shows the status description status_text.
    virtual void mouse_set_cursor(int32_t cursor_no, int32_t status_text) = 0;

    // The view's mouse events. mouse_locate converts a client point through
    // the view's mapping and runs the hit test; nothing when the point does
    // not convert. Buttons are numbered as above.
    virtual std::optional<MouseHit> mouse_locate(QPoint device_point) = 0;
    // False when no rule took the move (the window's default processing
    // runs, and neither the tool tip nor the position display follows).
    virtual bool mouse_move(int32_t hit_code, int32_t shift_ctl_alt, int32_t second_id, int32_t x, int32_t y) = 0;
    virtual void mouse_show_tip(int32_t hit_code, int32_t first_id) = 0;
    // The status text "Lev=%  X=%  Y=%" when show is 1.
    virtual void mouse_show_position(int32_t show, int32_t level, int32_t x, int32_t y) = 0;
    virtual void mouse_down(int32_t hit_code, int32_t shift_ctl_alt, int32_t button, int32_t first_id,
                            int32_t second_id, int32_t x, int32_t y) = 0;
    // False when the release was not taken; the view then keeps the mouse
    // capture and does not follow the release up.
    virtual bool mouse_up(int32_t hit_code, int32_t shift_ctl_alt, int32_t button, int32_t first_id,
                          int32_t second_id, int32_t x, int32_t y) = 0;
    // The second press of a double click; false when nothing took it.
    virtual bool mouse_double_click(const MouseHit& hit, int32_t shift_ctl_alt, int32_t button) = 0;
    // The pointer moved with no button held while a gesture was running: the
    // release went elsewhere (the window lost the mouse). Ends the gesture
    // without changing the document; its feedback is painted over.
    virtual void mouse_release_lost() = 0;
    // The view's drawing mode back from the inverting mode of drag feedback.
    virtual void mouse_xor_end() = 0;
    // What the hit test prepares from the records of a paint while the
    // program is at rest: whether nothing waits, and a turn of it over at
    // most `count` records, true once nothing is left.
    virtual bool mouse_hit_test_prepared() = 0;
    virtual bool mouse_prepare_hit_test(uint32_t count) = 0;
};

}  // namespace vp
