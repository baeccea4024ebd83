// The stand-in for the commands' dispatch: no main-menu command is handled.
#pragma once

#include <memory>

#include "commands/command_dispatch_service.h"
#include "fakes/stand_ins/tag.h"

namespace vp::test {

class NoCommands : public CommandDispatchService {
public:
    bool cmd_menu_command(int32_t) override { return false; }
};

VP_STAND_IN(CommandDispatchService, NoCommands)

}  // namespace vp::test
