#include "app/program.h"
#include "app/shell_parts.h"

#include <stdexcept>

#include "app/formula_compute.h"
#include "app/furniture_windows.h"
#include "compute/formula_evaluator.h"
#include "dialogs/dialog_services.h"
#include "interaction/mouse_handler.h"
#include "interaction/view_command_handlers.h"
#include "marking/level_range.h"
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
    prog_->installed.push_back(compute_install(*prog_));
    prog_->installed.push_back(app_install_formula_compute(*prog_));
    prog_->installed.push_back(view_install_commands(*prog_));
    prog_->installed.push_back(level_range_install(*prog_));
    prog_->installed.push_back(seq_install(*prog_));
    mouse_install(*prog_);
    app_install_shell_parts(*prog_);
    prog_->installed.push_back(app_install_furniture(*prog_));
    prog_->installed.push_back(textwin_install(*prog_));
}

ProgramScope::~ProgramScope() {
    current = previous_;
    dialogs_.reset();
    util_scope_.reset();
    delete prog_;
}

}  // namespace vp
