// What the window furniture receives: the commands' context plus the state
// of the status window, the toolbar, the toolbox and the tool tips, and the
// services it calls: the advice engine and the question lists (a later
// subsystem), and the ports through which the status window starts timers
// and shows its context menu and the tips start their delay and open their
// window (the program installs the Qt ones; tests install recording ones,
// so that no menu blocks a test and no test waits for real time).
#pragma once

#include "commands/context.h"
#include "furniture/status_state.h"
#include "furniture/tool_tip.h"
#include "furniture/toolbar_model.h"
#include "furniture/toolbox_table.h"

namespace vp {

class AdviceService;  // furniture/advice_service.h
class StatusPorts;    // furniture/status_ports.h

struct FurnitureServices : CommandsServices {
    AdviceService* advice = nullptr;
    StatusPorts* status_ports = nullptr;
    TipPorts* tip_ports = nullptr;
};

struct FurnitureContext : CommandsContext {
    explicit FurnitureContext(FurnitureServices& s) : CommandsContext(s), services(s) {}

    StatusState status;
    ToolbarState toolbar;
    ToolboxState toolbox;
    TipState tips;
    FurnitureServices& services;
};

}  // namespace vp
