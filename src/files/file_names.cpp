/*
 * Turns file names into paths and looks for files in a fixed order of folders. The search leans on
 * two lists in p.file_names: the folder of the last document remembered, and the names already
 * reported missing. Finding a document by its absolute name sets that folder, which later searches
 * for relative names may then use.
 */
#include "files/file_names.h"

#include <QDir>
#include <QFileInfo>

#include "files/context.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "store/params.h"
#include "util/errors.h"
#include "util/strings.h"

namespace vp {

namespace {
constexpr int err_not_found = 102;
}

std::string file_data_dir_path(const FilesContext& p, std::string_view name) { return file_program_dir_path(p, name); }

std::string file_project_dir(const FilesContext& p) {
    return file_normalize_name(file_get_setting_string(p, "ProjDir", file_program_dir_path(p, "")));
}

// No separator is added, so dir must end in one: "/h/docs/" and "a.txt" give "/h/docs/a.txt".
std::string file_make_absolute(std::string_view dir, std::string_view name) {
    if (file_is_absolute(file_normalize_name(name))) return std::string(name);
    return std::string(dir) + std::string(name);
}

std::string file_absolute_from_current(std::string_view name) {
    // An empty name would otherwise come out as the current folder itself.
    if (name.empty()) return {};
    return path_from_qstring(QDir::cleanPath(QDir::current().absoluteFilePath(path_to_qstring(file_normalize_name(name)))));
}

// An absolute name that does not exist also falls back to the current document's folder.
std::optional<std::string> file_directory_of(const FilesContext& p, std::string_view name) {
    const std::string n = file_normalize_name(name);
    if (file_is_absolute(n) && file_exists(n)) return file_directory_part(n);
    std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return std::nullopt;
    return cur->dir;
}

std::optional<std::string> file_document_dir(const FilesContext& p) {
    const FileNameRec* r = p.file_names.relative_path.first();
    if (!r) return std::nullopt;
    return r->name;
}

void file_remember_document_dir(FilesContext& p, std::string_view name) {
    if (!file_has_ending(name, ".vrn")) return;
    // Clearing first keeps a single record, the one file_document_dir reads. A name without the
    // ending leaves the earlier folder in force.
    p.file_names.relative_path.clear();
    p.file_names.relative_path.append(FileNameRec{file_directory_part(file_normalize_name(name))});
}

void file_report_missing_once(FilesContext& p, const std::string& name) {
    auto& once = p.file_names.errmsg_once;
    // Names are compared exactly, so two spellings of one file are reported separately.
    if (once.first([&](const FileNameRec& r) { return r.name == name; })) return;
    once.append(FileNameRec{name});
    dlgs_error_utf8("Finding %s", name, err_not_found);
}

void file_forget_missing_reports(FilesContext& p) { p.file_names.errmsg_once.clear(); }

std::optional<std::string> file_find_file(FilesContext& p, std::string_view given) {
    if (given.empty()) {
        dlgs_error("Filename is empty%s", "", 0);
        return std::nullopt;
    }
    const std::string name = file_normalize_name(given);
    const std::string lower = ascii_lower(name);
    const int32_t current_first = doc_get_param(p.doc, param_search_current_path_first);
    const std::optional<std::string> doc_dir = file_document_dir(p);

    // Just the file part is used here, so a file beside the document wins even over an absolute
    // name that exists elsewhere.
    if (current_first == 1 && doc_dir) {
        std::string candidate = *doc_dir + file_file_part(name);
        if (file_exists(candidate)) return candidate;
    }
    // Web pages and addresses are handed on as they are.
    if (file_name_ending(name).starts_with(".htm") || lower.find("http:") != std::string::npos ||
        lower.find("https:") != std::string::npos || lower.find("mailto:") != std::string::npos)
        return std::string(given);
    if (file_is_absolute(name)) {
        if (file_exists(name)) {
            file_remember_document_dir(p, name);
            return name;
        }
        // The call at the end then finds the name listed and stays silent.
        file_report_missing_once(p, name);
    }
    // A relative name is looked for in the folders; an absolute one cannot
    // be found there.
    if (!file_is_absolute(name)) {
        // Unlike the first try, this keeps subfolders: "sub/a.txt" is sought under the document's
        // folder as "sub/a.txt". A parameter other than 0 or 1 skips that folder in both places.
        if (current_first == 0 && doc_dir) {
            std::string candidate = *doc_dir + name;
            if (file_exists(candidate)) return candidate;
        }
        // The project folder comes before the program's own path, so a project's file hides one of
        // the same name there.
        for (const std::string& candidate : {file_project_dir(p) + name, file_program_read_path(p, name)})
            if (file_exists(candidate)) return candidate;
    }
    file_report_missing_once(p, name);
    return std::nullopt;
}

}  // namespace vp
