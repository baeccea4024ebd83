// The plain text of a rich text, for code that sees no window (the store):
// the reader's model, without a QTextDocument.
#pragma once

#include <string>
#include <string_view>

namespace vp {

// The plain text of RTF bytes (or of plain text) as the program holds text:
// Windows-1252 bytes, one line feed between paragraphs and at every line
// break, tabs kept, bullets and numbers of lists left out, no line feed
// after the last paragraph.
std::string rtf_plain_text(std::string_view bytes);

}  // namespace vp
