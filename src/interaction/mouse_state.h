// The mouse handling's own run-time state beside the gesture record (which
// the view state keeps, store/view_state.h): the auto-scroll loop and the
// objects behind the services it installs.
#pragma once

#include <memory>

#include "interaction/feedback.h"

namespace vp {

struct MouseState {
    // An auto-scroll step is running; a mouse move handled inside it that
    // finds the pointer still outside asks for one more step instead of
    // starting a nested one.
    bool autoscrolling = false;
    bool autoscroll_again = false;
    // The feedback figures on the view's canvas.
    FeedbackState feedback;
    // The installed mouse handler and the Qt ports.
    std::shared_ptr<void> owner;
};

}  // namespace vp
