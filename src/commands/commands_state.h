// The state of the main-menu command dispatch: the installed dispatch and
// the platform choosers its File commands use.
#pragma once

#include <memory>

#include "platform/choosers.h"

namespace vp {

class CommandDispatchService;

struct CommandsState {
    // The dispatch installed at start-up (services.commands points at it).
    std::shared_ptr<CommandDispatchService> dispatch;
    // The file and printer choosers; null: the Qt dialogs.
    std::unique_ptr<PlatformChoosers> choosers;
};

}  // namespace vp
