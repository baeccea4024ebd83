// The modeless Insert Text dialog: lists of prepared texts (operators,
// functions and miscellaneous items of "insert.kba" in the program
// directory, and every character from 32 to 255) inserted at the caret of
// the focused text window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "textwin/hypertext.h"
#include "textwin/textwin_state.h"

class QWidget;

namespace vp {

struct TextwinContext;

// Opens the dialog under parent; false, opening nothing, while it is open
// or when "insert.kba" cannot be read (the error is shown).
bool tw_open_insert_dialog(TextwinContext& p, QWidget* parent);

// The 224 generated items of the "Ansi" list: each character from 32 to
// 255, two blanks and its code in parentheses.
std::vector<InsertItem> tw_ansi_items();
// The text an item inserts: the part before its first blank, expanded
// ("DATE", "DATE/TIME"); nothing without a blank.
std::optional<std::string> tw_insert_item_text(const std::string& item, const LocalTime& now);

}  // namespace vp
