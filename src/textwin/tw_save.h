// Writing a plain text window's text to its file while the program keeps
// answering, however long the text: the earlier file is copied to its
// ".BAK" copy a block at a time and the text written a stretch at a time,
// neither of them whole in memory, with the load's turns between
// (textwin/tw_load.h): after a second a box says "Saving <name>", with its
// progress and Cancel. Nothing at the file's name or its copy's changes
// until the whole text is written; Esc, Cancel or closing the box stops the
// save and leaves the file, its copy and their folder as they were.
#pragma once

#include <string>

namespace vp {

struct TextwinContext;
class TextWindow;

// Writes the window's whole text as the file name: line feeds as CR LF, a
// UTF-8 text with the byte order mark it was read with, the earlier file
// kept as its ".BAK" copy. True when the file was written. False when it
// was not: the user stopped it, or it failed and that was reported (as
// "Saving %s", or, for a character Windows-1252 cannot store, naming it).
// A file the program reads as its own data (the Dictionary Editor's custom
// dictionary; the settings, the check marks, a word list, a checklist or
// any other file of the data files' table, formats/data_limits.h) is not
// written larger than its reader takes: the earlier file stays, a message
// says why once the save's box has gone, and the window keeps its text.
bool tw_write_file(TextwinContext& p, TextWindow& w, const std::string& name);

}  // namespace vp
