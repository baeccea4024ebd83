#include "files/desktop_setup.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "files/context.h"
#include "files/file_io.h"
#include "files/spelling_service.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "formats/facts.h"
#include "formats/whole_file.h"
#include "platform/external_tools.h"
#include "platform/message_box.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/paths.h"
#include "util/strings.h"

namespace vp {

namespace {

constexpr std::string_view menu_tool = "xdg-desktop-menu";
constexpr std::string_view mime_tool = "xdg-mime";
constexpr std::string_view tool_failed_format = "Running %s failed";
constexpr std::string_view menu_not_made_format = "Running %s did not put Vornpad into the desktop's program menu: %s.";
constexpr std::string_view type_not_made_format = "Running %s did not install the document type %s: %s.";
constexpr std::string_view file_not_made_format = "%s was not made";
constexpr std::string_view file_not_copied_format = "%s is not the file it was given";
constexpr std::string_view default_not_set_format =
    "Running %s did not make Vornpad the program for .vrn documents: \"%s\" names %s.";
constexpr std::string_view menu_not_taken_format =
    "Running %s did not take Vornpad out of the desktop's program menu: %s is still there.";
constexpr std::string_view type_not_taken_format =
    "Running %s did not take out the document type %s: %s is still there.";
constexpr std::string_view tool_said_format = " %s said: %s";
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

// The tool and its arguments, as a report names the command.
std::string command_line(const std::string& tool, const std::vector<std::string>& args) {
    return util_join(args, tool + (args.empty() ? "" : " "), " ");
}

// Runs the tool, passes on what it wrote to the program's own outputs, and
// reports a failure: a tool that is not installed is named with the package
// that brings it. True when the tool ended without an error.
bool run_reported(const std::string& tool, const std::vector<std::string>& args, DesktopToolRun& run) {
    run = file_run_desktop_tool(tool, args);
    std::fwrite(run.output.data(), 1, run.output.size(), stdout);
    std::fwrite(run.errors.data(), 1, run.errors.size(), stderr);
    std::fflush(stdout);
    switch (run.result) {
    case DesktopToolResult::done: return true;
    case DesktopToolResult::missing: msgbox_error_utf8(tool_missing_text(tool)); return false;
    case DesktopToolResult::failed: dlgs_error_utf8(tool_failed_format, command_line(tool, args), 0); return false;
    }
    return false;
}

// What the tool wrote on its error output, on one line, each different line
// once: the reason it gives, if any.
std::string tool_said(const std::string& tool, const DesktopToolRun& run) {
    std::vector<std::string> lines;
    const QStringList written = QString::fromLocal8Bit(run.errors).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : written) {
        const std::string text = line.trimmed().toStdString();
        if (!text.empty() && std::find(lines.begin(), lines.end(), text) == lines.end()) lines.push_back(text);
    }
    if (lines.empty()) return {};
    return util_format(tool_said_format, {tool, util_join(lines, "", " ")});
}

// Reports a step whose tool ended without an error and did not do its work:
// the format filled with the command and the details, then what the tool
// said.
void report_not_taken(std::string_view format, const std::string& tool, const std::vector<std::string>& args,
                      std::initializer_list<FormatArg> details, const DesktopToolRun& run) {
    const std::string command = command_line(tool, args);
    std::vector<FormatArg> all{FormatArg(command)};
    all.insert(all.end(), details.begin(), details.end());
    msgbox_error_utf8(util_format(format, all) + tool_said(tool, run));
}

// Where the tools put the user's menu entry and document type: the user's
// data folder, $XDG_DATA_HOME or else ~/.local/share.
std::string user_menu_entry() {
    return path_from_qstring(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           "/applications/" + std::string(desktop_entry_file);
}
std::string user_mime_package() {
    return path_from_qstring(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           "/mime/packages/" + std::string(mime_package_file);
}

bool exists(const std::string& path) { return QFileInfo::exists(path_to_qstring(path)); }

// Why the tool's copy of the file given is not at copy, or "" when it is.
std::string not_copied(const std::string& given, const std::string& copy) {
    std::string copied, original;
    try {
        copied = read_whole_file(copy);
    } catch (const FactError&) {
        return util_format(file_not_made_format, {copy});
    }
    try {
        original = read_whole_file(given);
    } catch (const FactError&) {
        return util_format(file_not_copied_format, {copy});
    }
    if (original != copied) return util_format(file_not_copied_format, {copy});
    return {};
}

}  // namespace

DesktopToolRun file_run_desktop_tool(const std::string& tool, const std::vector<std::string>& args) {
    DesktopToolRun run;
    const QString path = QStandardPaths::findExecutable(path_to_qstring(tool));
    if (path.isEmpty()) {
        run.result = DesktopToolResult::missing;
        return run;
    }
    QStringList list;
    for (const std::string& a : args) list << path_to_qstring(a);
    QProcess proc;
    proc.start(path, list);
    const bool ended = proc.waitForStarted(tool_wait_ms) && proc.waitForFinished(tool_wait_ms);
    if (!ended && proc.state() != QProcess::NotRunning) {
        proc.kill();
        proc.waitForFinished();
    }
    run.output = proc.readAllStandardOutput().toStdString();
    run.errors = proc.readAllStandardError().toStdString();
    if (ended && proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0)
        run.result = DesktopToolResult::done;
    return run;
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
    const std::string tool(menu_tool);
    const std::vector<std::string> args{"install", "--mode", "user", "--novendor", entry};
    DesktopToolRun run;
    if (!run_reported(tool, args, run)) return false;
    const std::string why = not_copied(entry, user_menu_entry());
    if (why.empty()) return true;
    report_not_taken(menu_not_made_format, tool, args, {why}, run);
    return false;
}

bool file_register_file_type(FilesContext& p, int32_t flag) {
    if (flag != 1) return true;
    const std::string tool(mime_tool), type(document_mime_type), entry(desktop_entry_file);
    const std::string package = file_program_read_path(p, mime_package_file);
    const std::vector<std::string> install{"install", "--mode", "user", "--novendor", package};
    DesktopToolRun run;
    if (!run_reported(tool, install, run)) return false;
    if (const std::string why = not_copied(package, user_mime_package()); !why.empty()) {
        report_not_taken(type_not_made_format, tool, install, {type, why}, run);
        return false;
    }
    const std::vector<std::string> make_default{"default", entry, type};
    if (!run_reported(tool, make_default, run)) return false;
    const std::vector<std::string> query{"query", "default", type};
    const DesktopToolRun answer = file_run_desktop_tool(tool, query);
    const std::string named = QString::fromLocal8Bit(answer.output).trimmed().toStdString();
    if (answer.result == DesktopToolResult::done && named == entry) return true;
    const std::string names = answer.result != DesktopToolResult::done ? "nothing, as it failed"
                              : named.empty()                          ? "no program"
                                                                       : named;
    report_not_taken(default_not_set_format, tool, make_default, {command_line(tool, query), names}, run);
    return false;
}

bool file_unregister_desktop(FilesContext& p) {
    const std::string menu(menu_tool), mime(mime_tool), type(document_mime_type);
    const std::vector<std::string> menu_args{"uninstall", "--mode", "user", "--novendor",
                                             file_program_dir_path(p, desktop_entry_file)};
    const std::vector<std::string> mime_args{"uninstall", "--mode", "user", "--novendor",
                                             file_program_read_path(p, mime_package_file)};
    DesktopToolRun run;
    bool menu_out = run_reported(menu, menu_args, run);
    if (menu_out && exists(user_menu_entry())) {
        report_not_taken(menu_not_taken_format, menu, menu_args, {user_menu_entry()}, run);
        menu_out = false;
    }
    // The entry the registration filled in the program folder goes with the
    // menu's copy of it, and so does the copy of the entry an earlier
    // registration filled, which the next one kept as its ".BAK".
    if (menu_out) {
        const std::string filled = file_program_dir_path(p, desktop_entry_file);
        QFile::remove(path_to_qstring(filled));
        QFile::remove(path_to_qstring(file_bak_name(filled)));
    }
    bool type_out = run_reported(mime, mime_args, run);
    if (type_out && exists(user_mime_package())) {
        report_not_taken(type_not_taken_format, mime, mime_args, {type, user_mime_package()}, run);
        type_out = false;
    }
    return menu_out && type_out;
}

}  // namespace vp
