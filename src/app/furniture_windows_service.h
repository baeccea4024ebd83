// What the main window asks of the window furniture: creating, placing and
// destroying the status window and the toolbar, and the tool tips' pause
// while a menu is open and their delay timer.
#pragma once

#include <cstdint>

class QMainWindow;

namespace vp {

class FurnitureWindowsService {
public:
    virtual ~FurnitureWindowsService() = default;
    // Creates the status window in the main window; it records itself in
    // status_inst_.
    virtual void status_create(QMainWindow* main) = 0;
    // Reads the user toolbar styles from the settings and creates the
    // toolbar in the main window; it records itself in tbar_inst_.
    virtual void tbar_create(QMainWindow* main) = 0;
    // Destroys the toolbar window and removes tbar_inst_.
    virtual void tbar_destroy() = 0;
    // Place the toolbar band and the status window in the client area.
    virtual void tbar_layout() = 0;
    virtual void status_layout() = 0;
    // Stops tool tips until they are resumed (ToolTipService::tip_resume).
    virtual void tip_suspend() = 0;
    // The tool-tip delay timer timer_id of the main window ran out: shows the
    // pending tip; nothing for a timer without a pending tip.
    virtual void tip_tick(int32_t timer_id) = 0;
};

}  // namespace vp
