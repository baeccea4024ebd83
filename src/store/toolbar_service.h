// What other subsystems ask of the toolbar. (Its buttons follow the
// store's announcements, store/notifier.h.)
#pragma once

#include <cstdint>

namespace vp {

// The toolbar's current drawing colour, as palette index and as colour value
// 0x00BBGGRR.
struct ToolbarColour {
    int32_t index = 0;
    int32_t colour = 0;
};

class ToolbarService {
public:
    virtual ~ToolbarService() = default;
    // The current drawing colour; when none is recorded yet, the index comes
    // from the document's current-colour parameter and is recorded.
    virtual ToolbarColour tbar_current_color() = 0;
};

}  // namespace vp
