// What the window furniture receives: the commands' context plus the state
// of the toolbar, the toolbox and the tool tips, and the ports through
// which the tips start their delay and open their window (the program
// installs the Qt ones; tests install recording ones, so that no test waits
// for real time).
#pragma once

#include "commands/context.h"
#include "furniture/tool_tip.h"
#include "furniture/toolbar_model.h"
#include "furniture/toolbox_table.h"

namespace vp {

struct FurnitureServices : CommandsServices {
    TipPorts* tip_ports = nullptr;
};

struct FurnitureContext : CommandsContext {
    explicit FurnitureContext(FurnitureServices& s) : CommandsContext(s), services(s) {}

    ToolbarState toolbar;
    ToolboxState toolbox;
    TipState tips;
    FurnitureServices& services;
};

}  // namespace vp
