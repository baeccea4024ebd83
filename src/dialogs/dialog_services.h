// The services the dialogs give the other subsystems, installed in the
// program's service table when the program is made.
#pragma once

#include <memory>

namespace vp {

struct Program;

// Installs the update of the open modeless dialogs; it stays valid while the
// caller keeps the object answered.
std::shared_ptr<void> dlgs_install_services(Program& p);

}  // namespace vp
