// What other subsystems ask of the toolbar.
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
    // Refreshes the enabled look of the toolbar buttons from the program
    // state (Save by the document-changed flag, Back and Forward by the
    // document history).
    virtual void tbar_refresh_buttons() = 0;
    // The current drawing colour; when none is recorded yet, the index comes
    // from the document's current-colour parameter and is recorded.
    virtual ToolbarColour tbar_current_color() = 0;
};

}  // namespace vp
