// What code without a window (the store) needs of rich text: whether bytes
// are RTF, the plain text of a rich text (through the reader's model,
// without a QTextDocument), and what cut a text read only in part short.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vp {

// Whether the bytes are RTF (they begin with "{\rtf", after blanks).
bool rtf_is_rtf(std::string_view bytes);

// What made the reader stop before the end of a text: groups nested deeper
// than it follows (their formats and destinations would be misread), more
// paragraphs or characters than a rich text holds; or what it read without
// its formats: more changes of format in a word, a paragraph or in all than
// it keeps.
enum class RtfCut { none, depth, paragraphs, length, formats };

// The message that tells the user a text was read only in part.
std::string rtf_cut_message(RtfCut cut);
// The message that tells the user a pasted text was pasted only in part or
// without some of its formats.
std::string rtf_paste_cut_message(RtfCut cut);


// The plain text of RTF bytes (or of plain text) as the program holds text:
// Windows-1252 bytes, one line feed between paragraphs and at every line
// break, tabs kept, bullets and numbers of lists left out, no line feed
// after the last paragraph.
std::string rtf_plain_text(std::string_view bytes);
// The same with every character the rich text holds, for the ways text
// leaves the program (plain text exports, the clipboard).
QString rtf_plain_unicode(std::string_view bytes);

}  // namespace vp
