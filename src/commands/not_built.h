// The answer of a command whose subsystem is not built yet: one line "not
// built yet: " and the command's text as the status window's description,
// so that a user is never left wondering what happened.
#pragma once

#include <cstdint>
#include <string>

#include "util/clause_outcome.h"

namespace vp {

struct CommandsContext;

// The main-menu item's text as the menu shows it: without its mnemonic
// marks and its key label ("&Analyzer..." gives "Analyzer..."); "" for an
// id the main menu does not hold.
std::string cmd_menu_item_text(int32_t id);

// "not built yet: " and the text of item id.
std::string cmd_not_built_line(int32_t id);

// Shows the not-built line of id as the status description and answers
// handled.
ClauseOutcome cmd_not_built_yet(CommandsContext& p, int32_t id);

}  // namespace vp
