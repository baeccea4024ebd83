// Loading a document file into the open document: reading the saved-fact
// text, converting files of older format versions, unpacking the stored
// point runs, and bringing the rest of the program in line with the new
// document. Also the choice of the document named on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

struct FilesContext;

// What the load remembers for the save.
struct DocFileState {
    // The file whose last load stopped at a bad line: the document holds
    // only the facts before it, so saving it under that name asks first.
    std::string incomplete_read;
    // The arguments the program was started with after its path, joined by
    // blanks, as the system gave them (bytes).
    std::string command_line;
    // Whether the user has been told that the command line's name cannot
    // be opened (the view reads the command line at each of its creations).
    bool command_line_told = false;
};

// What became of a load.
enum class DocOpenResult {
    not_found,   // the name could not be resolved: the document is as it was
    loaded,      // the document holds the file
    incomplete,  // a read error: the document holds what was read before it
};

// Loads name as the open document. A name that cannot be resolved leaves
// the open document as it was (when the current document already bears that
// name and the file exists, a save over it then asks first); a read error
// keeps the facts read before the bad line and skips the rest of the load.
DocOpenResult doc_open_document(FilesContext& p, const std::string& name);

// Reads a file into the document without emptying it first; the empty name
// empties the document instead. A missing file adds p_(1,1) and succeeds
// only for an untitled document; any other failure is reported as
// "Loading %s" and answers false, keeping the facts read so far.
bool doc_consult_file(FilesContext& p, const std::string& path);

// Converts the loaded facts when the version is below the current format
// and the path is not an untitled document; answers 1 when it converted.
int32_t doc_convert_old_format(FilesContext& p, int32_t version, const std::string& path);

// The document file a name given on the command line names: the name made
// absolute against the current folder, when that is an existing file with
// the ".vrn" ending; nothing otherwise.
std::optional<std::string> doc_command_line_document(const std::string& given);

// The document to open when the view window is created: an existing ".vrn"
// file named by the command-line text args (the arguments after the
// program's path), optionally in double quotes, which then becomes the
// current document's name, made absolute against the current folder;
// otherwise the current document. Nothing when no document is current. A
// name that is not valid UTF-8 cannot be opened: the user is told so (once
// a run), and the current document is shown.
std::optional<std::string> doc_open_command_line_file(FilesContext& p, std::string_view args);
// The same with the arguments the program was started with (command_line).
std::optional<std::string> doc_open_command_line_file(FilesContext& p);

}  // namespace vp
