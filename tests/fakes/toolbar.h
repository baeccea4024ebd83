// A stand-in for the toolbar: counts the refreshes of its buttons (each
// announcement of a change their enabled state follows, while it follows
// the store).
#pragma once

#include "store/context.h"
#include "store/gui_events.h"
#include "store/notifier.h"

namespace vp::test {

class RecordingToolbar {
public:
    void follow(StoreContext& p) {
        follow_ = StoreSubscription(p.notifier, change_command_state, [this](uint32_t, int32_t) { ++refreshes; });
        follow_focus_ = GuiSubscription(p.gui, gui_focus, [this](uint32_t, int32_t) { ++refreshes; });
    }

    int refreshes = 0;

private:
    StoreSubscription follow_;
    GuiSubscription follow_focus_;
};

}  // namespace vp::test
