#include "app/program.h"
#include "app/shell_parts.h"

#include <stdexcept>

#include "app/desktop_service.h"
#include "app/furniture_windows.h"
#include "dialogs/dialog_services.h"
#include "interaction/mouse_handler.h"
#include "interaction/view_command_handlers.h"
#include "store/level_range.h"
#include "sequence/sequence_services.h"
#include "textwin/textwin_install.h"

namespace vp {
namespace {
Program* current = nullptr;
}

Program& program() {
    if (!current) throw std::logic_error("no program is running");
    return *current;
}

bool has_program() { return current != nullptr; }

ProgramScope::ProgramScope()
    : prog_(new Program),
      previous_(current) {
    util_scope_.emplace(*prog_);
    dialogs_.emplace(*prog_);
    current = prog_;
    prog_->installed.push_back(view_install_commands(*prog_));
    prog_->installed.push_back(level_range_follow(*prog_));
    prog_->installed.push_back(seq_install(*prog_));
    mouse_install(*prog_);
    app_install_shell_parts(*prog_);
    prog_->installed.push_back(app_install_furniture(*prog_));
    prog_->installed.push_back(textwin_install(*prog_));
    auto desktop = std::make_shared<QtDesktop>();
    prog_->services.desktop = desktop.get();
    prog_->installed.push_back(desktop);
}

ProgramScope::~ProgramScope() {
    current = previous_;
    dialogs_.reset();
    util_scope_.reset();
    delete prog_;
}

}  // namespace vp
