/*
 * Connects the dialog functions to the rest of the program: a small service object forwards calls
 * to them with the context bound, and two hooks report dialogs as they open and close. Both hold a
 * reference to the context, which must therefore outlive the wiring.
 */
#include "dialogs/dialog_services.h"

#include <memory>

#include "dialogs/context.h"
#include "dialogs/dialog_registry.h"
#include "dialogs/view_dialogs.h"
#include "store/document_dialogs_service.h"

namespace vp {

namespace {

class DocumentDialogs final : public DocumentDialogsService {
public:
    explicit DocumentDialogs(DialogsContext& p) : p_(p) {}
    void dlgs_update_modeless() override { vp::dlgs_update_modeless(p_); }
    void dlgs_cancel_document_dialogs() override { vp::dlgs_cancel_document_dialogs(p_); }
    void dlgs_store_ticked_dialogs() override { vp::dlgs_store_ticked_dialogs(p_); }

private:
    DialogsContext& p_;
};

}  // namespace

DialogsWiring::DialogsWiring(DialogsContext& p)
    : p_(p),
      service_(std::make_shared<DocumentDialogs>(p)),
      previous_hooks_(dialog_set_registry_hooks(DialogRegistryHooks{
          [&p](QWidget* window, int32_t dlg_id, int32_t kind) { dlgs_dialog_opened(p, window, dlg_id, kind); },
          [&p](QWidget* window, int32_t dlg_id, int32_t kind) { dlgs_dialog_closed(p, window, dlg_id, kind); },
      })) {
    p.services.document_dialogs = static_cast<DocumentDialogs*>(service_.get());
}

DialogsWiring::~DialogsWiring() {
    // Several wirings must end in reverse order of their making, or an older set of hooks replaces
    // a newer one.
    dialog_set_registry_hooks(std::move(previous_hooks_));
    // Clears the slot only if it still holds this service, so one installed later stays.
    if (p_.services.document_dialogs == service_.get()) p_.services.document_dialogs = nullptr;
}

}  // namespace vp
