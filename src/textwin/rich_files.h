// The rich text between a rich window's editor and its home: the object's
// stored text (RTF) or the window's file, read whole when the window opens
// and written whole by Save, Save as and the question at closing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QTextEdit;

namespace vp {

struct TextwinContext;
class RichWindow;

// Fills the editor of a new window from its home: object w's stored text,
// or for a file window the file named by its title (a name ending in
// "untitled.rtf" reads as empty). The editor then counts as unmodified.
// False, after "Loading %s", when the file cannot be read.
bool rich_stream_in(TextwinContext& p, RichWindow& w);

// The editor's contents as RTF when modified, else default_text unchanged.
std::string rich_stream_out(bool modified, const QTextEdit& control, const std::string& default_text);

// Writes the editor's text whole into the file name (line feeds as CR LF,
// an earlier file kept as its ".BAK" copy). A failure is reported as
// "Saving %s" and answers false.
bool rich_write_file(const QTextEdit& control, const std::string& name);

// Save of a rich window: a name ending in "untitled.rtf" is refused with
// "Cannot save as untitled.rtf"; a file window writes its file and counts
// as unmodified after a successful write; an object window writes nothing
// (its text goes back into the object when it closes). True when the file
// was written.
bool rich_save_file(TextwinContext& p, RichWindow& w, const std::string& name);

}  // namespace vp
