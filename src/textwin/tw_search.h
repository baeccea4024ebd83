// The editor's own search, search-again and replace.
#pragma once

namespace vp {

class TextWindow;

// Asks for a text and selects its next occurrence after the caret (from the
// start again when none follows).
void tw_search_dialog(TextWindow& w);
// The next occurrence of the text searched for last.
void tw_search_again(TextWindow& w);
// Asks for a text and its replacement and replaces every occurrence; true
// when something was replaced.
bool tw_replace_dialog(TextWindow& w);

}  // namespace vp
