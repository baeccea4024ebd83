// What the store asks of the diagram view.
#pragma once

#include <cstdint>

namespace vp {

struct ViewPosition {
    int32_t x = 0;             // horizontal scroll offset
    int32_t y = 0;             // vertical scroll offset
    int32_t level = 0;         // current level, -250..250
    int32_t zoom_percent = 0;  // the stored zoom (hundredths of a percent) / 100
};

class ViewService {
public:
    virtual ~ViewService() = default;
    virtual ViewPosition view_get_position() = 0;
    // Sets the scroll offsets, then the current level, without scrolling
    // the window, and redraws the view.
    virtual void view_set_position(int32_t level, int32_t x, int32_t y) = 0;
    // Changes one field of the view position and repaints (field 0/1 scroll
    // offsets, 10 level, 11 zoom in percent; code 1 +80, 2 -80, 24 set).
    virtual void view_scroll_command(int32_t field, int32_t code, int32_t value) = 0;
    // Gives the keyboard focus to the view window; false when there is none.
    virtual bool view_set_focus() = 0;
    // Invalidates the whole view window so that it is repainted.
    virtual void view_invalidate() {}
};

}  // namespace vp
