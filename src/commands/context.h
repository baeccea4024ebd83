// What the main-menu commands receive: the interaction's context and the
// computation's (Recompute runs the compute pass) plus the state of the
// command dispatch and its service.
#pragma once

#include "commands/commands_state.h"
#include "compute/context.h"
#include "interaction/context.h"

namespace vp {

class CommandDispatchService;  // commands/command_dispatch_service.h

#define VP_SLOTS_COMMANDS(X) X(CommandDispatchService, commands)

struct CommandsServices : virtual InteractionServices, virtual ComputeServices {
    VP_OWN_SLOTS(VP_SLOTS_COMMANDS, InteractionServices::each_slot(f); ComputeServices::each_slot(f);)
};

struct CommandsContext : virtual InteractionContext, virtual ComputeContext {
    VP_BOUND_SERVICES(CommandsContext, CommandsServices)

    CommandsState commands;
};

}  // namespace vp
