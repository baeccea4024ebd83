// The main menu refresh: just before a menu of the main window opens, the
// items are greyed or enabled from the program's state (the document's
// changed flag, the document history, the recent files, the marking, the
// clipboard, the undo memory, the repeat memory, the view's level and an
// open Print dialog), and the Undo item names the last undoable action. All
// greying goes through the menu-state service (store/menu_state.h), so the
// toolbar's menu_is_enabled sees the same result.
#pragma once

namespace vp {

struct CommandsContext;

// Recomputes which main-menu items are enabled, sets the Undo item's text
// and lets tool tips show again. Each rule stands alone; nothing fails.
void menu_refresh(CommandsContext& p);

}  // namespace vp
