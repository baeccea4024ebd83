// The menu commands of the plain text windows and the field commands they
// run.
#pragma once

#include <string>

#include "platform/event.h"

namespace vp {

struct TextwinContext;
class TextWindow;

// The e_menu cases of tw_eh: the command recorder, Repeat, the context
// menu's items, the window's own commands, and last the forwarding of
// every other command to the main window. Always answers true.
bool tw_menu_command(TextwinContext& p, TextWindow& w, const Event& e);

// Follows the field with the hidden text: the object whose ID text it is
// runs its action; else every object without an open window whose text
// holds it opens; else the Hidden Text dialog. False when that dialog
// was cancelled.
bool tw_follow_field(TextwinContext& p, TextWindow& w, const std::string& hidden);

// The Hidden Text dialog on the field at the caret; true after OK.
bool tw_edit_hidden_text(TextwinContext& p, TextWindow& w);

// The field commands and text commands; each answers whether it ran
// (false: its precondition failed and the command goes to the main window).
bool tw_hyperlink_to_object(TextwinContext& p, TextWindow& w);
bool tw_edit_hyperlink(TextwinContext& p, TextWindow& w);
bool tw_delete_hyperlink(TextwinContext& p, TextWindow& w);
bool tw_delete_all_hyperlinks(TextwinContext& p, TextWindow& w);
bool tw_promote(TextwinContext& p, TextWindow& w);
bool tw_sort(TextwinContext& p, TextWindow& w);

}  // namespace vp
