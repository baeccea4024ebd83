// A stand-in for the toolbar: counts the refreshes of its buttons (each
// announcement of a change their enabled state follows, while it follows
// the store) and answers the drawing colour the test sets.
#pragma once

#include "store/context.h"
#include "store/notifier.h"
#include "store/toolbar_service.h"

namespace vp::test {

class RecordingToolbar : public ToolbarService {
public:
    void follow(StoreContext& p) {
        follow_ = StoreSubscription(p.notifier, change_command_state, [this](uint32_t, int32_t) { ++refreshes; });
    }
    ToolbarColour tbar_current_color() override { return colour; }

    int refreshes = 0;
    ToolbarColour colour;

private:
    StoreSubscription follow_;
};

}  // namespace vp::test
