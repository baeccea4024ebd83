// What the edit operations ask of the diagram view: its user events and the
// pending-creation cursor of a text paste.
#pragma once

#include <cstdint>

namespace vp {

// View user events the store, the files and the dialogs send.
inline constexpr int32_t vev_count = 1;
inline constexpr int32_t vev_send_behind = 9;
inline constexpr int32_t vev_bring_to_front = 10;
inline constexpr int32_t vev_shift_level = 13;
inline constexpr int32_t vev_pert_time_axis = 27;
inline constexpr int32_t vev_relayout = 32;
inline constexpr int32_t vev_clear_level = 39;

// What vev_count counts.
inline constexpr int32_t count_objects = 1;
inline constexpr int32_t count_links = 2;
inline constexpr int32_t count_shapes = 3;
inline constexpr int32_t count_clusters = 4;
inline constexpr int32_t count_points = 5;

// The cursor the view shows while a pasted text waits for its click.
inline constexpr int32_t cursor_paste_text = 11116;

class ViewEditService {
public:
    virtual ~ViewEditService() = default;
    // Sends the view window the user event (code, param) synchronously and
    // answers the handler's result.
    virtual int32_t view_send(int32_t code, int32_t param) = 0;
    // Gives the view window the cursor cursor_no and captures the mouse for
    // it; false when there is no view window.
    virtual bool view_capture_with_cursor(int32_t cursor_no) = 0;
};

}  // namespace vp
