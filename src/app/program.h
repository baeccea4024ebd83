// All run-time state of the program lives in one Program object: the open
// document and the tables that live beside it, the global registry, and
// each subsystem's own state, held through the graph of the libraries'
// contexts (util/context.h). main creates it; a test creates a fresh one for every
// test, so nothing leaks between tests.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/services.h"
#include "dialogs/dialog_services.h"

namespace vp {

// The program: the contexts of the top libraries, which hold the state of
// every library below them, and the whole table of services (made first, so
// that every context binds its own table from it). Program converts to the
// context of each library, so that it is passed to any library's function.
struct Program final : virtual ServicesTable<Services>,
                       CommandsContext,
                       AidswinContext,
                       ComputewinContext,
                       AppearancewinContext,
                       WordswinContext,
                       OutputwinContext,
                       AnalysiswinContext {
    Program() : UtilContext(table), services(table) {}
    void complete_context() override {}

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
