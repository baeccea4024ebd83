// What the store asks of the mouse handling of the diagram view.
#pragma once

#include <cstdint>

namespace vp {

inline constexpr int32_t cursor_wait = 11;
inline constexpr int32_t cursor_view_normal = 11127;
inline constexpr int32_t status_text_empty = 6;

class MouseService {
public:
    virtual ~MouseService() = default;
    // Sets the view window's cursor (11 the wait cursor, 11127 the view's
    // normal cursor) and shows the status description status_text.
    virtual void mouse_set_cursor(int32_t cursor_no, int32_t status_text) = 0;
};

}  // namespace vp
