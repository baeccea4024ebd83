// What the store and the files ask of the dialogs that show values of the
// document: an undo step that changed a document parameter lets the open
// modeless dialogs show it again, closing or switching the document
// cancels the dialogs that hold its values or set its view live, and the
// dialogs that keep what the user ticked store it before the document is
// asked about.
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
    // Has every open Checklist and Questions dialog store what the user
    // ticked in it (the check marks written out, the question categories
    // and subject put into the document), the dialogs staying open.
    virtual void dlgs_store_ticked_dialogs() = 0;
};

}  // namespace vp
