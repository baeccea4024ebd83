// The tool tip of the window furniture, as other subsystems use it.
#pragma once

namespace vp {

class ToolTipService {
public:
    virtual ~ToolTipService() = default;
    // Hides the tool tip: destroys the tip window, stops a pending tip timer
    // and gives the focus back to the focused text window. Never fails.
    virtual void tip_hide() = 0;
    // Lets tool tips show again after they were suspended.
    virtual void tip_resume() {}
};

}  // namespace vp
