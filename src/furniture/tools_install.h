// The toolbar, the toolbox, the tool tips and the label box as the rest of
// the program reaches them: the toolbar's buttons, colours and palette, its
// Tools menu commands, the toolbox's creation, the tips and the in-place
// label box; the toolbox's current tools are recorded in the store from the
// start (store/current_tools.h) and follow the current icon.
#pragma once

#include <memory>

namespace vp {

struct FurnitureContext;

// Installs the services whose slots are empty; answers what holds them,
// for the program to keep.
std::shared_ptr<void> tools_install(FurnitureContext& p);

}  // namespace vp
