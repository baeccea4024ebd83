// What the store asks of the diagram view window itself: the slide-show
// state and the window's timers.
#pragma once

#include <cstdint>

namespace vp {

class ViewWindowService {
public:
    virtual ~ViewWindowService() = default;
    // Whether slide-show effects are on.
    virtual bool view_has_slideshow_effects() = 0;
    // Starts a timer of the view window with the period in milliseconds; its
    // ticks reach the view's handler as timer events. Answers the timer's
    // id, or 0 when there is no view window.
    virtual int32_t view_start_timer(int32_t period_ms) = 0;
    // Stops the view window's timer id.
    virtual void view_kill_timer(int32_t id) = 0;
};

}  // namespace vp
