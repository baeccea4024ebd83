// The main window's side of the window furniture: the status window made
// and placed through FurnitureWindowsService. There is no toolbar and no
// tool tip yet, so their calls find nothing to create, place or time.
#pragma once

#include <memory>

namespace vp {

struct Program;

// Installs the furniture's services and the main window's side of them
// when their slots are empty; answers what holds them.
std::shared_ptr<void> app_install_furniture(Program& p);

}  // namespace vp
