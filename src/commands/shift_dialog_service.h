// What the main-menu commands ask of the operations on levels: the Shift
// dialog.
#pragma once

class QWidget;

namespace vp {

class ShiftDialogService {
public:
    virtual ~ShiftDialogService() = default;
    // Runs the modal Shift dialog, whose buttons shift the diagram while it
    // is open; true when it ended with OK.
    virtual bool level_shift_dialog(QWidget* parent) = 0;
};

}  // namespace vp
