/*
 * Joins the shell's upper parts to the program's service table. app_install_shell_parts makes one
 * ShellParts per program, which puts its help object into the help slots and passes the other
 * calls on to free functions with its program. The program's installed list owns it, while the
 * slots hold plain pointers.
 */
#include "app/shell_parts.h"

#include "app/context_commands.h"
#include "app/help_access.h"
#include "app/object_actions.h"
#include "app/program.h"

namespace vp {

ShellParts::ShellParts(Program& p) : prog_(p), help_(std::make_unique<HelpAccess>(p)) {
    if (!p.services.help) p.services.help = help_.get();
    if (!p.services.help_access) p.services.help_access = help_.get();
}

ShellParts::~ShellParts() {
    Services& s = prog_.services;
    // Only slots still pointing here are cleared, so a replacement set by others stays.
    if (s.help == help_.get()) s.help = nullptr;
    if (s.help_access == help_.get()) s.help_access = nullptr;
    if (s.shell_parts == this) s.shell_parts = nullptr;
}

bool ShellParts::app_context_command(int32_t id) { return vp::app_context_command(prog_, id); }

bool ShellParts::help_context_popup(int64_t request) { return help_->context_popup(request); }

void ShellParts::act_tcard_event(int64_t card) { vp::act_tcard_event(prog_, card); }

void ShellParts::help_quit() { help_->quit(); }

bool ShellParts::act_perform_object_action(int32_t code, uint16_t obj_id, const std::string& arg) {
    return vp::act_perform_object_action(prog_, code, obj_id, arg);
}

void app_install_shell_parts(Program& p) {
    if (p.services.shell_parts) return;
    auto parts = std::make_shared<ShellParts>(p);
    p.services.shell_parts = parts.get();
    p.installed.push_back(parts);
}

}  // namespace vp
