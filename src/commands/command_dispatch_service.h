// The main-menu commands: what the main window's handler asks of the
// command dispatch for every menu command after the command recorder.
#pragma once

#include <cstdint>

namespace vp {

class CommandDispatchService {
public:
    virtual ~CommandDispatchService() = default;
    // Runs main-menu command id (also the recent-file items and the Help
    // topics); false when no command clause handles id.
    virtual bool cmd_menu_command(int32_t id) = 0;
};

}  // namespace vp
