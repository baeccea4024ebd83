// The state of the main-menu command dispatch: the installed dispatch.
#pragma once

#include <memory>

namespace vp {

class CommandDispatchService;

struct CommandsState {
    // The dispatch installed at start-up (services.commands points at it).
    std::shared_ptr<CommandDispatchService> dispatch;
};

}  // namespace vp
