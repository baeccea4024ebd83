// The services the dialogs give the other subsystems, installed in the
// program's service table when the program is made.
#pragma once

#include <memory>

#include "platform/dialogs.h"

namespace vp {

struct DialogsContext;

// Installs what the store and the files ask of the dialogs that show
// document values; it stays valid while the caller keeps the object
// answered.
std::shared_ptr<void> dlgs_install_services(DialogsContext& p);

// The hooks by which the dialog service lists the program's open dialogs in
// its registry (dlgs_dialog_opened, dlgs_dialog_closed).
DialogRegistryHooks dlgs_registry_hooks(DialogsContext& p);

}  // namespace vp
