// What the window furniture receives: the interaction's context plus the state
// of the status window, the toolbar, the toolbox and the tool tips, and the
// services it calls: the advice engine and the question lists (a later
// subsystem), and the ports through which the status window starts timers
// and shows its context menu and the tips start their delay and open their
// window (the program installs the Qt ones; tests install recording ones,
// so that no menu blocks a test and no test waits for real time).
#pragma once

#include "furniture/status_state.h"
#include "furniture/tool_tip.h"
#include "furniture/toolbar_model.h"
#include "furniture/toolbox_table.h"
#include "interaction/context.h"

namespace vp {

class AdviceService;  // furniture/advice_service.h
class StatusPorts;    // furniture/status_ports.h

#define VP_SLOTS_FURNITURE(X) \
    X(AdviceService, advice) \
    X(StatusPorts, status_ports) \
    X(TipPorts, tip_ports)

struct FurnitureServices : virtual InteractionServices {
    VP_OWN_SLOTS(VP_SLOTS_FURNITURE, InteractionServices::each_slot(f);)
};

struct FurnitureContext : virtual InteractionContext {
    VP_BOUND_SERVICES(FurnitureContext, FurnitureServices)

    StatusState status;
    ToolbarState toolbar;
    ToolboxState toolbox;
    TipState tips;
};

}  // namespace vp
