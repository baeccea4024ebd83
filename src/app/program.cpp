#include "app/program.h"

#include "dialogs/dialog_services.h"
#include "interaction/view_command_handlers.h"

#include <stdexcept>

namespace vp {
namespace {
Program* current = nullptr;
}

Program& program() {
    if (!current) throw std::logic_error("no program is running");
    return *current;
}

bool has_program() { return current != nullptr; }

ProgramScope::ProgramScope() : prog_(new Program), previous_(current) {
    current = prog_;
    prog_->installed.push_back(dlgs_install_services(*prog_));
    prog_->installed.push_back(view_install_commands(*prog_));
}

ProgramScope::~ProgramScope() {
    current = previous_;
    delete prog_;
}

}  // namespace vp
