// The commands of a rich text window (its copy of the main menu, its
// context menu and its keys) and the program's requests to it.
#pragma once

#include "platform/event.h"

namespace vp {

struct TextwinContext;
class RichWindow;

// The e_menu rules of win_rich_eh: the command recorder, Repeat, the
// context menu's items, the editor's own Edit commands, the window's
// commands, and last the forwarding of every other command to the main
// window. Always answers true.
bool rich_menu_command(TextwinContext& p, RichWindow& w, const Event& e);

// The e_user requests: 4 the menu refresh, 11 the selection takes the
// palette colour user_param, 52 Promote. False for any other request and
// when Promote does not apply (nothing selected, or a file window).
bool rich_request(TextwinContext& p, RichWindow& w, const Event& e);

}  // namespace vp
