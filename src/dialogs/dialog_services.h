// What the dialogs give the rest of the program: the service the store and
// the files call (the dialogs that show document values), and the hooks
// through which the platform's dialog service lists the open dialogs in the
// registry.
#pragma once

#include <memory>

#include "platform/dialogs.h"

namespace vp {

struct DialogsContext;

// Installs, for the wiring's life, the dialogs' service in the context's
// table and the hooks that list the open dialogs in the context's registry
// (dlgs_dialog_opened, dlgs_dialog_closed); the hooks installed before are
// installed again at its end. The program makes one when it starts; a test
// of the dialogs makes one beside its context.
class DialogsWiring {
public:
    explicit DialogsWiring(DialogsContext& p);
    ~DialogsWiring();
    DialogsWiring(const DialogsWiring&) = delete;
    DialogsWiring& operator=(const DialogsWiring&) = delete;

private:
    DialogsContext& p_;
    std::shared_ptr<void> service_;
    DialogRegistryHooks previous_hooks_;
};

}  // namespace vp
