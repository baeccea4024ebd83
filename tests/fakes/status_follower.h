// What the status window repaints for an announcement of the store or an
// event of the windows, as (area, value) pairs in the order it repaints
// them: the stand-ins of the furniture record these instead of repainting.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "store/context.h"
#include "store/gui_events.h"
#include "store/notifier.h"

namespace vp::test {

class StatusFollower {
public:
    using Repaint = std::function<void(int32_t area, int32_t value)>;

    void follow(StoreContext& p, Repaint repaint) {
        repaint_ = std::move(repaint);
        items_ = StoreSubscription(p.notifier, change_items, [this](uint32_t, int32_t) { repaint_(2, 0); });
        gui_ = GuiSubscription(p.gui, ~0u, [this](uint32_t what, int32_t value) {
            if (what & gui_pointer) repaint_(1, value);
            if (what & gui_zoom) repaint_(5, value / 100);
            if (what & gui_view_level) repaint_(8, value);
        });
    }

private:
    Repaint repaint_;
    StoreSubscription items_;
    GuiSubscription gui_;
};

}  // namespace vp::test
