/*
 * Builds a Program, wires its services and windows into it, and makes it the one that program()
 * answers while a ProgramScope lives. The constructor makes the utility and dialog scopes first,
 * then runs the installers, several of which fill the shared command table. What an installer
 * returns is kept in the Program's installed list, which holds the parts that the raw service
 * pointers refer to. Scopes can nest and must end in reverse order.
 */
#include "app/program.h"
#include "app/shell_parts.h"

#include <stdexcept>

#include "aidswin/aidswin_install.h"
#include "app/about_window.h"
#include "aidswin/checklist_dialogs.h"
#include "analysiswin/analysiswin_install.h"
#include "appearancewin/appearancewin_install.h"
#include "app/desktop_service.h"
#include "app/furniture_windows.h"
#include "app/shell_outside_services.h"
#include "commands/command_dispatch.h"
#include "compute/formula_evaluator.h"
#include "computewin/computewin_install.h"
#include "dialogs/dialog_services.h"
#include "findwin/findwin_install.h"
#include "formats/command_ids.h"
#include "outputwin/outputwin_install.h"
#include "interaction/mouse_handler.h"
#include "interaction/view_command_handlers.h"
#include "store/level_range.h"
#include "sequence/sequence_services.h"
#include "textwin/textwin_install.h"
#include "util/readers.h"
#include "wordswin/wordswin_install.h"

namespace vp {
namespace {
// Not owned: the innermost live scope's Program, or null when there is none.
Program* current = nullptr;

// The object action that opens a checklist reaches the Checklist dialog.
class Checklists : public ChecklistService {
public:
    explicit Checklists(Program& p) : p_(p) {}
    ~Checklists() override {
        // The slot is emptied only if it still holds this object, so a service that was there
        // first stays in place.
        if (p_.services.checklist == this) p_.services.checklist = nullptr;
    }
    void clist_open_file(const std::string& name) override { vp::clist_open_file(p_, name); }

private:
    Program& p_;
};

// The caller must keep the result, because the slot holds only a raw pointer. Even as
// shared_ptr<void> it runs the destructor of Checklists.
std::shared_ptr<void> install_checklists(Program& p) {
    auto installed = std::make_shared<Checklists>(p);
    if (!p.services.checklist) p.services.checklist = installed.get();
    return installed;
}
}  // namespace

Program& program() {
    if (!current) throw std::logic_error("no program is running");
    return *current;
}

bool has_program() { return current != nullptr; }

ProgramScope::ProgramScope()
    : prog_(std::make_unique<Program>()),
      previous_(current) {
    util_scope_.emplace(*prog_);
    dialogs_.emplace(*prog_);
    // Set before the installers run, so program() already answers the new Program in them; the two
    // scopes above are made while it still answers the previous one.
    current = prog_.get();
    prog_->installed.push_back(compute_install(*prog_));
    prog_->installed.push_back(view_install_commands(*prog_));
    prog_->installed.push_back(level_range_follow(*prog_));
    prog_->installed.push_back(seq_install(*prog_));
    mouse_install(*prog_);
    app_install_shell_parts(*prog_);
    // The command table first: each window library fills its rows of it.
    cmd_install(*prog_);
    CommandTable& menu = prog_->commands.table;
    prog_->installed.push_back(app_install_furniture(*prog_));
    prog_->installed.push_back(textwin_install(*prog_, menu));
    prog_->installed.push_back(aidswin_install(*prog_, menu));
    computewin_install(*prog_, menu);
    prog_->installed.push_back(appearancewin_install(*prog_, menu));
    prog_->installed.push_back(wordswin_install(*prog_, menu));
    prog_->installed.push_back(findwin_install(*prog_, menu));
    prog_->installed.push_back(analysiswin_install(*prog_, menu));
    prog_->installed.push_back(install_checklists(*prog_));
    prog_->installed.push_back(outputwin_install(*prog_, menu));
    Program* p = prog_.get();
    menu.fill("app", mid_about, [p](int32_t) {
        app_show_about(*p, util_main_window(p->registry));
        return ClauseOutcome::handled;
    });
    auto desktop = std::make_shared<QtDesktop>();
    prog_->services.desktop = desktop.get();
    // Shares ownership, so the desktop service outlives this constructor's local pointer.
    prog_->installed.push_back(desktop);
}

// With scope B opened inside A, ending B makes program() answer A's Program again. The dialog and
// utility scopes were made from the Program, so they go before it.
ProgramScope::~ProgramScope() {
    current = previous_;
    dialogs_.reset();
    util_scope_.reset();
    prog_.reset();
}

}  // namespace vp
