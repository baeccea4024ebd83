// Opening, creating, switching and saving documents by name: the one road
// by which a document named by the user or by another part of the program
// becomes the current document.
//
// The history (files/history.h), the current record and the caption move to
// a new name only once its document has been loaded: a name that cannot be
// created or found leaves everything as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/command_ids.h"

namespace vp {

// Answers of the save question.
inline constexpr int32_t save_answer_yes = 1;     // the document has been saved
inline constexpr int32_t save_answer_no = 2;      // not saved, or nothing to ask
inline constexpr int32_t save_answer_cancel = 3;  // the caller stops

struct FilesContext;

inline constexpr std::string_view save_question_format = "File %s has been changed, save it?";
inline constexpr std::string_view save_question_title = "Save File";
inline constexpr std::string_view create_question_format = "File %s does not exist, create it?";
inline constexpr std::string_view create_question_title = "Open File";
// A new document file: three saved-fact lines, the navy background, the
// light blue that new objects and links take on it (the program's starting
// blue would hardly show there, the lightest colours not on a white printed
// page), and the format version, with a CR LF between them and none after.
inline constexpr std::string_view new_document_template = "p_(1,1)\np_(310,22)\np_(350,%)";

// The close sequence for the document (files/close_sequence.h): asks "File
// %s has been changed, save it?" when the current document needs saving (no
// slide show, no lock mark), then each edited text window; closes the text
// windows and saves the document on Yes. Answers 1 Yes (saved), 2 No or not
// asked (the text windows are closed), 3 Cancel or a save that did not
// happen (nothing closed by the question; the caller stops).
int32_t file_ask_save_changes(FilesContext& p);
// The same question for a document that stays open (Find Objects): Yes
// closes the text windows and saves the document as above; No closes and
// drops nothing, each window keeping its text.
int32_t file_ask_save_staying(FilesContext& p);

enum class OpenResult {
    failed = -1,    // not created, not found or not loaded: nothing changed
    cancelled = 0,  // the user cancelled the save question
    opened = 1,
};

// Opens the document file name: runs the close sequence (a Cancel there
// gives cancelled and changes nothing), offers to
// create a missing file, loads it, and records it as the current and most
// recently opened document (the old one goes onto the Back stack, the
// Forward stack empties).
OpenResult file_open_document(FilesContext& p, const std::string& name);

// Loads name as the current document without touching the Back and Forward
// stacks, the opened list or the recent-file items: closes the text windows
// and the label box, loads the document, then makes it current and sets the
// caption. False when the document could not be loaded; the current record
// then stays, and the caption shows it.
bool file_switch_document(FilesContext& p, const std::string& name);

// Opens a file by its extension: ".vrn" as a document, ".txt" in a text
// window, ".rtf" in a rich text window (case counts). False for any other
// name.
bool file_open_by_type(FilesContext& p, const std::string& name);

}  // namespace vp
