// The toolbar, the toolbox and the tool tips as the rest of the program
// reaches them: the toolbar's buttons, colours and palette, its Tools menu
// commands, the toolbox's creation and current tools, and the tips.
#pragma once

#include <memory>

namespace vp {

struct FurnitureContext;

// Installs the services whose slots are empty; answers what holds them,
// for the program to keep.
std::shared_ptr<void> tools_install(FurnitureContext& p);

}  // namespace vp
