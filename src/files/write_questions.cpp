#include "files/write_questions.h"

#include <QFileInfo>

#include <algorithm>

#include "files/context.h"
#include "files/file_names.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "platform/message_box.h"
#include "util/format.h"
#include "util/paths.h"

namespace vp {

bool file_ask_replace(std::string_view title, const std::string& name) {
    if (!file_exists(name)) return true;
    return msgbox_ask_utf8(title, util_format_name(file_replace_question, name), MsgIcon::question,
                           MsgButtons::yes_no, 1) == msg_answer_yes;
}

namespace {

// A file's name as the file system knows it: its folder's canonical path
// and its own name, so that another spelling of the folder (a link, "..")
// gives the same; empty when the folder does not exist.
QString known_as(const std::string& name) {
    const QFileInfo file(path_to_qstring(file_normalize_name(name)));
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + "/" + file.fileName();
}

// Whether the file known as file is the one at name.
bool is_file_at(const QString& file, const std::string& name) {
    return !file.isEmpty() && file == known_as(name);
}

// Whether a row of the data files' table names the file known as file.
bool names_the_file(const FilesContext& p, const DataFileLimit& row, const QString& file) {
    if (row.name.starts_with("*.")) {
        const QString ending = to_qstring(std::string(row.name.substr(1)));
        return file.endsWith(ending, Qt::CaseInsensitive);
    }
    const std::string name(row.name);
    if (is_file_at(file, file_program_dir_path(p, name))) return true;
    if (!p.shipped_dir.empty() && is_file_at(file, p.shipped_dir + "/" + name)) return true;
    if (row.setting.empty()) return false;
    const std::string chosen = file_normalize_name(file_get_setting_string(p, std::string(row.setting), ""));
    return !chosen.empty() && is_file_at(file, file_make_absolute(file_program_dir_path(p, ""), chosen));
}

}  // namespace

std::optional<std::string> file_shadowed_data_file(const FilesContext& p, const std::string& name) {
    if (p.shipped_dir.empty()) return std::nullopt;
    const QString file = known_as(name);
    const std::string own_name = path_from_qstring(QFileInfo(file).fileName());
    if (!is_file_at(file, file_program_dir_path(p, own_name))) return std::nullopt;
    const std::string shipped = p.shipped_dir + "/" + own_name;
    if (!QFileInfo(path_to_qstring(shipped)).isFile()) return std::nullopt;
    return shipped;
}

uint64_t file_data_read_limit(const FilesContext& p, const std::string& name) {
    const QString file = known_as(name);
    for (const DataFileLimit& row : data_files)
        if (names_the_file(p, row, file)) return row.limit;
    return no_size_limit;
}

bool file_ask_shadowing(FilesContext& p, std::string_view title, const std::string& name) {
    const std::optional<std::string> shadowed = file_shadowed_data_file(p, name);
    if (!shadowed) return true;
    std::vector<std::string>& agreed = p.file_names.shadowing_agreed;
    if (std::find(agreed.begin(), agreed.end(), name) != agreed.end()) return true;
    // The names are the system's (UTF-8): the question is asked in UTF-8.
    const std::string question = util_format(cp1252_to_utf8(file_shadow_question), {name, *shadowed});
    if (msgbox_ask_utf8(title, question, MsgIcon::question, MsgButtons::yes_no, 1) != msg_answer_yes) return false;
    agreed.push_back(name);
    return true;
}

}  // namespace vp
