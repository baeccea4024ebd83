#include "files/desktop_setup.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "files/context.h"
#include "files/file_io.h"
#include "files/spelling_service.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/paths.h"

namespace vp {

namespace {

constexpr std::string_view menu_tool = "xdg-desktop-menu";
constexpr std::string_view mime_tool = "xdg-mime";
constexpr std::string_view tool_missing_format = "Opening File (%s)";
constexpr int tool_missing_error = 10002;  // the file was not found
constexpr std::string_view tool_failed_format = "Running %s failed";
constexpr int tool_wait_ms = 60000;
constexpr int32_t spell_build_index = 3;

// The characters a desktop entry's string values escape.
std::string escape_string_value(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// One argument of an Exec line: quoted, with the characters the quoting
// reserves escaped, then escaped once more as a string value; a '%' is
// doubled so that it is no field code.
std::string exec_argument(std::string_view s) {
    std::string quoted = "\"";
    for (char c : s) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return escape_string_value(quoted);
}

std::string replace_marker(std::string_view text, std::string_view marker, const std::string& by) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(marker, from)) != std::string_view::npos; from = at + marker.size()) {
        out.append(text.substr(from, at - from));
        out += by;
    }
    out.append(text.substr(from));
    return out;
}

// Runs the tool and reports a failure. A missing menu tool shows the
// message of a desktop that cannot be reached; any other missing tool is a
// program that cannot be opened.
bool run_reported(const std::string& tool, const std::vector<std::string>& args, bool menu) {
    switch (file_run_desktop_tool(tool, args)) {
    case DesktopToolResult::done: return true;
    case DesktopToolResult::missing:
        if (menu) msgbox_error(program_group_error);
        else dlgs_error_utf8(tool_missing_format, tool, tool_missing_error);
        return false;
    case DesktopToolResult::failed: {
        std::string line = tool;
        for (const std::string& a : args) line += " " + a;
        dlgs_error_utf8(tool_failed_format, line, 0);
        return false;
    }
    }
    return false;
}

}  // namespace

DesktopToolResult file_run_desktop_tool(const std::string& tool, const std::vector<std::string>& args) {
    const QString path = QStandardPaths::findExecutable(path_to_qstring(tool));
    if (path.isEmpty()) return DesktopToolResult::missing;
    QStringList list;
    for (const std::string& a : args) list << path_to_qstring(a);
    QProcess proc;
    proc.setProcessChannelMode(QProcess::ForwardedChannels);
    proc.start(path, list);
    if (!proc.waitForStarted(tool_wait_ms)) return DesktopToolResult::failed;
    if (!proc.waitForFinished(tool_wait_ms)) {
        proc.kill();
        proc.waitForFinished();
        return DesktopToolResult::failed;
    }
    return proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0 ? DesktopToolResult::done
                                                                             : DesktopToolResult::failed;
}

void file_first_run_setup(FilesContext& p) {
    file_create_if_missing(file_program_dir_path(p, user_checklist_index), "");
    p.services.spelling->spell_dictionary(spell_build_index);
}

std::string file_fill_desktop_entry(std::string_view text, const std::string& program, const std::string& icon) {
    return replace_marker(replace_marker(text, "P1", exec_argument(program)), "P2", escape_string_value(icon));
}

bool file_create_program_group(FilesContext& p, int32_t flag, const std::string& program) {
    if (flag != 1) return true;
    const std::string templ = file_program_read_path(p, desktop_entry_template);
    const std::string entry = file_program_dir_path(p, desktop_entry_file);
    std::string text;
    try {
        text = file_read_whole(templ, data_limit_knowledge);
    } catch (const FactError& e) {
        dlgs_file_error("Loading %s", templ, e);
        return false;
    }
    try {
        file_write_whole_bytes(entry,
                               file_fill_desktop_entry(text, program, file_program_read_path(p, program_icon_file)));
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", entry, e);
        return false;
    }
    return run_reported(std::string(menu_tool), {"install", "--mode", "user", "--novendor", entry}, true);
}

bool file_register_file_type(FilesContext& p, int32_t flag) {
    if (flag != 1) return true;
    const std::string mime = file_program_read_path(p, mime_package_file);
    return run_reported(std::string(mime_tool), {"install", "--mode", "user", "--novendor", mime}, false) &&
           run_reported(std::string(mime_tool),
                        {"default", std::string(desktop_entry_file), std::string(document_mime_type)}, false);
}

bool file_unregister_desktop(FilesContext& p) {
    const std::string entry = file_program_dir_path(p, desktop_entry_file);
    const std::string mime = file_program_read_path(p, mime_package_file);
    const bool menu = run_reported(std::string(menu_tool), {"uninstall", "--mode", "user", "--novendor", entry}, true);
    const bool type = run_reported(std::string(mime_tool), {"uninstall", "--mode", "user", "--novendor", mime}, false);
    return menu && type;
}

}  // namespace vp
