#include "files/write_questions.h"

#include <QFileInfo>

#include <algorithm>

#include "files/context.h"
#include "formats/codec.h"
#include "platform/message_box.h"
#include "util/format.h"
#include "util/paths.h"

namespace vp {

bool file_ask_replace(std::string_view title, const std::string& name) {
    if (!file_exists(name)) return true;
    return msgbox_ask_utf8(title, util_format_name(file_replace_question, name), MsgIcon::question,
                           MsgButtons::yes_no, 1) == msg_answer_yes;
}

std::optional<std::string> file_shadowed_data_file(const FilesContext& p, const std::string& name) {
    if (p.shipped_dir.empty()) return std::nullopt;
    const QFileInfo file(path_to_qstring(file_normalize_name(name)));
    // The folders compared as the file system knows them, so that another
    // spelling of the program folder (a link, "..") is found too.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString program = QFileInfo(path_to_qstring(file_program_dir_path(p, ""))).canonicalFilePath();
    if (folder.isEmpty() || folder != program) return std::nullopt;
    const std::string shipped = p.shipped_dir + "/" + path_from_qstring(file.fileName());
    if (!QFileInfo(path_to_qstring(shipped)).isFile()) return std::nullopt;
    return shipped;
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
