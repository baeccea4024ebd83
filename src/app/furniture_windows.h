// The main window's side of the window furniture: the status window and
// the toolbar made, placed and destroyed, and the tool tips' pause while a
// menu is open and their delay timer, through FurnitureWindowsService.
#pragma once

#include <memory>

namespace vp {

struct Program;

// Installs the furniture's services and the main window's side of them
// when their slots are empty; answers what holds them.
std::shared_ptr<void> app_install_furniture(Program& p);

}  // namespace vp
