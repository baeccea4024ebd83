// All run-time state of the program lives in one Program object: the open
// document and the tables that live beside it, the global registry, and
// each subsystem's own state, held through the chain of layer contexts
// (util/context.h). main creates it; a test creates a fresh one for every
// test, so nothing leaks between tests.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/services.h"
#include "dialogs/dialog_services.h"

namespace vp {

// The program: the context of the top layer, which holds the state of every
// layer below it, and the whole table of services. Program converts to the
// context of each layer, so that it is passed to any layer's function.
struct Program : ServicesTable<Services>, AnalysiswinContext {
    Program() : AnalysiswinContext(table), services(table) {}

    Services& services;
    // The objects behind the services the program installs when it is made.
    std::vector<std::shared_ptr<void>> installed;
};

// The current program. Creating a Program makes it current; destroying the
// current one leaves none.
Program& program();
bool has_program();

class ProgramScope {
public:
    ProgramScope();
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;
    Program& get() { return *prog_; }

private:
    std::unique_ptr<Program> prog_;
    Program* previous_;
    std::optional<UtilContextScope> util_scope_;
    std::optional<DialogsWiring> dialogs_;
};

}  // namespace vp
