// What the store and the files ask of the dialogs that show values of the
// document: an undo step that changed a document parameter lets the open
// modeless dialogs show it again, and closing or switching the document
// cancels the dialogs that hold its values or set its view live.
#pragma once

namespace vp {

class DocumentDialogsService {
public:
    virtual ~DocumentDialogsService() = default;
    // Sends each open modeless dialog, newest first, an update of its whole
    // contents; each one has handled it before the next receives it.
    virtual void dlgs_update_modeless() = 0;
    // Cancels every open Zoom, Level, Compute, Snap, Background and Print
    // dialog, as its Cancel button would, and closes the Checklist and
    // Questions dialogs as their Close and Cancel do, storing their ticks.
    virtual void dlgs_cancel_document_dialogs() = 0;
};

}  // namespace vp
