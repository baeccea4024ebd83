// The tool tip of the window furniture, as other subsystems use it.
#pragma once

#include <QRect>

#include <string>

namespace vp {

class ToolTipService {
public:
    virtual ~ToolTipService() = default;
    // Hides the tool tip: destroys the tip window, stops a pending tip timer
    // and gives the focus back to the focused text window. Never fails.
    virtual void tip_hide() = 0;
    // Lets tool tips show again after they were suspended.
    virtual void tip_resume() {}
    // Arms the tip for a box of the screen (after its delay, unless tips are
    // off, a slide show runs or a modal dialog is open). For an object of
    // the view, tip is the object's id in decimal and status is "".
    virtual void tip_start(const QRect& screen_box, const std::string& tip, const std::string& status) {
        (void)screen_box, (void)tip, (void)status;
    }
};

}  // namespace vp
