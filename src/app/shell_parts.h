// The upper parts of the application shell as the main window and the
// command clauses call them: the context-menu commands, help access with
// its training cards and the object actions. Installed with every program.
#pragma once

#include <memory>

#include "app/shell_parts_service.h"

namespace vp {

struct Program;
class HelpAccess;

class ShellParts final : public ShellPartsService {
public:
    explicit ShellParts(Program& p);
    ~ShellParts() override;
    bool app_context_command(int32_t id) override;
    bool help_context_popup(int64_t request) override;
    void act_tcard_event(int64_t card) override;
    void help_quit() override;
    bool act_perform_object_action(int32_t code, uint16_t obj_id, const std::string& arg) override;

private:
    Program& prog_;
    std::unique_ptr<HelpAccess> help_;
};

// Installs the shell's parts and the help access, unless they are.
void app_install_shell_parts(Program& p);

}  // namespace vp
