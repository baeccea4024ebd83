// A fixture for the tests of the dialogs: the dialogs' context with the
// dialogs wired into it as the program wires them (modal dialogs are driven
// with while_modal of dialog_driver.h).
#pragma once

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

}  // namespace vp::test
