// The state of the main-menu command dispatch: the command table and the
// installed dispatch.
#pragma once

#include <memory>

#include "util/command_table.h"

namespace vp {

class CommandDispatchService;

struct CommandsState {
    // The menu's rows, filled when the program is made.
    CommandTable table;
    // The dispatch installed at start-up (services.commands points at it).
    std::shared_ptr<CommandDispatchService> dispatch;
};

}  // namespace vp
