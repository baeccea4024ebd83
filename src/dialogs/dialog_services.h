// The services the dialogs give the other subsystems, installed in the
// program's service table when the program is made.
#pragma once

namespace vp {

struct Program;

// Installs the update of the open modeless dialogs (they stay valid for the
// program's life).
void dlgs_install_services(Program& p);

}  // namespace vp
