// What becomes of an object's text field when its properties are applied:
// hypertext moved into a text file, plain hypertext wrapped as rich text,
// rich text turned back into plain text, and the question before a
// non-empty text is replaced by another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

struct PropertiesContext;

// The rich text an Open Hypertext text becomes when its object turns into an
// Open RichText object: every line feed as "\par ", every tab as "\tab ",
// inside a fixed one-font document.
std::string obj_hypertext_as_rich(const std::string& text);

// The question asked before a non-empty text is replaced: its first 20
// characters, "... to be changed?", line feeds shown as blanks.
inline constexpr const char* obj_contents_changed_title = "Contents Changed";
std::string obj_contents_changed_question(const std::string& old_text);

// The plain text of a rich text (rtf_plain_text).
std::string obj_rich_plain_text(const std::string& rich);

// Where the text of an object turning into Open TextFile* goes: an absolute
// name as it is, a relative one beside the current document (in the
// program directory when there is none).
std::string obj_text_file_path(PropertiesContext& p, const std::string& name);

// The object's new text field, by the first rule that applies: hypertext to
// a text file (the file created, or the text appended to it), hypertext to
// rich text, rich text to hypertext, an empty Ext keeps the text, an empty
// old text (or one or two line feeds) takes Ext, an unchanged Ext keeps the
// text, otherwise the question. Nothing when the user declines or the text
// file cannot be read or written (reported).
std::optional<std::string> obj_convert_text(PropertiesContext& p, int32_t old_action, int32_t new_action,
                                            const std::string& old_text, const std::string& ext);

}  // namespace vp
