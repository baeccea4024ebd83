// The toolbar, the toolbox, the tool tips and the label box as the rest of
// the program reaches them: the toolbar's buttons, colours and palette, the
// Tools menu's rows of the toolbar and the toolbox, the tips and the
// in-place label box; the toolbox's current tools are recorded in the store from the
// start (store/current_tools.h) and follow the current icon.
#pragma once

#include <memory>

namespace vp {

class CommandTable;
struct FurnitureContext;

// Installs the services whose slots are empty and fills the toolbar's and
// the toolbox's rows of menu; answers what holds them, for the program to
// keep.
std::shared_ptr<void> tools_install(FurnitureContext& p, CommandTable& menu);

}  // namespace vp
