// A stand-in for the toolbar: counts the refreshes of its buttons and
// answers the drawing colour the test sets.
#pragma once

#include "store/toolbar_service.h"

namespace vp::test {

class RecordingToolbar : public ToolbarService {
public:
    void tbar_refresh_buttons() override { ++refreshes; }
    ToolbarColour tbar_current_color() override { return colour; }

    int refreshes = 0;
    ToolbarColour colour;
};

}  // namespace vp::test
