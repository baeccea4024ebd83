// File names: the current document's name, the program's search for a file
// named by the user or by a document, and the small name helpers.
//
// Names keep their case (file names are case-sensitive here); only the
// tests made on names (".vrn", ".htm", "http:", "mailto:") look at a
// lower-cased copy (ascii_lower). A backslash in a name is a path
// separator, and a name is absolute when it starts with '/'.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/fact_table.h"
#include "store/current_document.h"
#include "util/paths.h"

class QTemporaryFile;

namespace vp {

struct FilesContext;

// relative_path_, file_errmsg_once_: a directory or a file name.
struct FileNameRec {
    std::string name;
    friend bool operator==(const FileNameRec&, const FileNameRec&) = default;
};

struct FileNamesState {
    // The directory of the last document found under an absolute name.
    FactTable<FileNameRec> relative_path{FactKind::single};
    // Names already reported as not found since the last document switch.
    FactTable<FileNameRec> errmsg_once;
    // The private temporary file of this run, made when first asked for and
    // removed when the program ends.
    std::shared_ptr<QTemporaryFile> temp_file;
    // The report output: the one file reports and exports write into
    // between its open and its close; none while none is open. Its text is
    // kept until the close, which puts the file in place whole through the
    // atomic writer: nothing of it is on the disk before, so a writer killed
    // half-way leaves neither a part of the report nor a file beside it.
    struct ReportOutput {
        std::string path;
        std::string text;
    };
    std::optional<ReportOutput> report;
    // The names the user agreed to write in place of one of the program's
    // data files in this run (files/write_questions.h).
    std::vector<std::string> shadowing_agreed;
};

// ---- program and project directories (the program directory itself:
// file_program_dir_path and file_program_read_path of util/paths.h)
// The place of the program's own data files (the settings file,
// the checklist indexes, the untitled editor files).
std::string file_data_dir_path(const FilesContext& p, std::string_view name);
// The setting "ProjDir", else the program directory, ending with '/'.
std::string file_project_dir(const FilesContext& p);
// An absolute name as it is; any other name put after dir (which ends with
// its separator; none is added).
std::string file_make_absolute(std::string_view dir, std::string_view name);
// A name given from outside (the command line, another program) made
// absolute against the process's current folder and cleaned of "." and ".."
// steps; an empty name stays empty.
std::string file_absolute_from_current(std::string_view name);
// The directory of an existing absolute name; otherwise the directory of
// the current document. Nothing when neither applies.
std::optional<std::string> file_directory_of(const FilesContext& p, std::string_view name);

// ---- the current document (store/current_document.h)
// Records that the current document is now stored under name (after Save
// as), keeping its sequence number: the caption, the opened list, the
// current record and the recent-file items follow. Nothing when it already
// is so named. False when no document is current.
bool file_rename_current(FilesContext& p, const std::string& name);

// ---- the search
// The recorded document directory; nothing when none is recorded.
std::optional<std::string> file_document_dir(const FilesContext& p);
// When the lower-cased name contains ".vrn", records its directory.
void file_remember_document_dir(FilesContext& p, std::string_view name);
// Reports "Finding %s" (error 102) for a name not reported since the last
// document switch.
void file_report_missing_once(FilesContext& p, const std::string& name);
// Forgets the names reported missing (at every document switch).
void file_forget_missing_reports(FilesContext& p);

// Resolves a name by the program's search order: the document's directory
// first, for the name's file part (when the document asks for it); web
// pages and addresses ("http:", "https:", "mailto:") as they are; an
// existing absolute name; then, for a relative name, the document's
// directory (when the document does not ask for it first), the project
// directory and the program directory (then the shipped files). Reports an empty name and a name
// found nowhere (each name once until the next document switch); nothing
// then.
std::optional<std::string> file_find_file(FilesContext& p, std::string_view name);

}  // namespace vp
