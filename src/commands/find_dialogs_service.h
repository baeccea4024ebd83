// What the main-menu commands ask of the search: the Find Objects and Find
// Links dialogs.
#pragma once

class QWidget;

namespace vp {

class FindDialogsService {
public:
    virtual ~FindDialogsService() = default;
    // Opens the modeless Find Objects dialog under parent; false, opening
    // nothing, while one is open, when the save question asked first is
    // cancelled or when no document is current.
    virtual bool findobj_dialog(QWidget* parent) = 0;
    // Runs the modal Find Links dialog; true when it ended with OK.
    virtual bool findlink_dialog(QWidget* parent) = 0;
};

}  // namespace vp
