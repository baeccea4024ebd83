// A fixture for the tests of the dialogs: the dialogs' context with the
// dialogs wired into it as the program wires them, and the driving of modal
// dialogs from a test.
#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

#include "dialog_driver.h"
#include "dialogs/context.h"
#include "dialogs/dialog_services.h"
#include "test_support.h"

namespace vp::test {

template <class Context>
class DialogsTestOn : public ContextTest<Context> {
protected:
    DialogsWiring wiring_{this->prog()};
};

using DialogsTest = DialogsTestOn<DialogsContext>;

// The newest open modal dialog, or null.
inline Dialog* newest_modal() {
    const DialogInstRec* r = util_context().registry.modaldlg_inst.last();
    return r ? Dialog::of(r->window) : nullptr;
}

// Runs open(), which runs a modal dialog, and acts on the dialog once it is
// up. A dialog the action leaves open is destroyed, so the test never waits
// for a user.
template <class Open>
auto while_modal(std::function<void(Dialog&)> act, Open open) {
    bool acted = false;
    QTimer::singleShot(0, [&] {
        Dialog* d = newest_modal();
        if (!d) {
            ADD_FAILURE() << "no modal dialog is open";
            return;
        }
        QPointer<Dialog> guard(d);
        act(*d);
        acted = true;
        if (guard && !guard->ended()) guard->destroy();
    });
    // A watchdog against a dialog that never came up.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        while (Dialog* d = newest_modal()) d->destroy();
    });
    watchdog.start(20000);
    auto result = open();
    EXPECT_TRUE(acted) << "the dialog was never acted on";
    return result;
}

}  // namespace vp::test
