// The main-menu command dispatch: the command clauses of every menu of the
// main menu, tried in their fixed order after the main window's command
// recorder.
//
// The clauses stand in one table. Each row takes a range of command ids
// and says whether its command is done here, through a service of a lower
// layer, or by the window library that fills the row when the program is
// made (util/command_table.h). Where one command has several rows, the
// earlier ones are guards for one case each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_dispatch_service.h"
#include "util/clause_outcome.h"
#include "util/command_table.h"

class QWidget;

namespace vp {

struct CommandsContext;
class PlatformChoosers;

// How a clause reaches the work it does.
enum class Connection {
    connected,    // done here and by subsystems in place
    interface,    // through a service of a lower layer that the owning
                  // subsystem installs when the program is made
    installed,    // the row is filled by the window library that owns it
    main_window,  // taken by the main window's handler before the dispatch
};

using ClauseRun = ClauseOutcome (*)(CommandsContext& p, int32_t id);

struct CommandClause {
    int32_t first_id;
    int32_t last_id;
    const char* command;  // the menu item
    ClauseRun run;
    Connection connection;
    const char* through;  // the service or entry point it calls
    const char* owner = "commands";  // the library that fills the row
};

// The clauses in their order.
const std::vector<CommandClause>& cmd_clauses();

// The ids of every command item of the main menu, those without a clause
// included.
std::vector<int32_t> cmd_menu_ids();
// The ids of the Object, Link, Shape, Point, Align, Idea, Option, Tools and
// Help menus.
std::vector<int32_t> cmd_later_menu_ids();

// The command table of the clauses: the rows of the commands filled, those
// of the window libraries empty for them to fill.
CommandTable cmd_make_table(CommandsContext& p);

// Runs the rows of the program's command table for id in order; true when
// one answered.
bool cmd_dispatch(CommandsContext& p, int32_t id);

// The dispatch as the main window's service.
class CommandDispatch final : public CommandDispatchService {
public:
    explicit CommandDispatch(CommandsContext& p) : prog_(p) {}
    bool cmd_menu_command(int32_t id) override;

private:
    CommandsContext& prog_;
};

// Makes the program's command table and installs the dispatch as the
// program's command service; the window libraries fill their rows after.
void cmd_install(CommandsContext& p);

// The choosers in use (file_choosers of files/file_dialogs.h): the installed
// ones, or the Qt dialogs.
PlatformChoosers& cmd_choosers(CommandsContext& p);

}  // namespace vp
