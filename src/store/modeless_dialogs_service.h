// What an undo step asks of the open dialogs: a step that changed a
// document parameter lets the open modeless dialogs show it again.
#pragma once

namespace vp {

class ModelessDialogsService {
public:
    virtual ~ModelessDialogsService() = default;
    // Sends each open modeless dialog, newest first, an update of its whole
    // contents; each one has handled it before the next receives it.
    virtual void dlgs_update_modeless() = 0;
};

}  // namespace vp
