// The rich-text export of the outline: a rich window on the target file is
// filled with the numbered headings and the objects' texts, rich text kept
// where an object has one, and left open, edited and unsaved, for the user
// to save or close.
#pragma once

#include <string>

namespace vp {

struct TextwinContext;

// Creates the file when missing, opens a rich window on it and composes
// the outline at its caret: per numbered object the heading
// "<indent><number> [<label>]" and an empty line, the object's text (its
// rich text for an object with action Open RichText), and a line feed. The
// user's clipboard is not touched. False when no window opened or there is
// no numbered sequence entry (the window then stays open as it is).
bool export_rich_text_file(TextwinContext& p, const std::string& name);

}  // namespace vp
