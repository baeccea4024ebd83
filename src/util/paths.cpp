/*
 * Most of these helpers work on the text of a name alone; file_exists and file_same_file ask the
 * file system, and file_program_read_path uses the former to choose between two folders. The
 * ending helpers share ending_start, so they agree on where an ending begins. The directory and
 * file parts split only at '/', so a name with backslashes must pass through file_normalize_name
 * first.
 */
#include "util/paths.h"

#include <QFileInfo>

#include "formats/codec.h"
#include "platform/message_box.h"
#include "util/context.h"

namespace vp {

std::string file_normalize_name(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

bool file_is_absolute(std::string_view name) { return !name.empty() && name.front() == '/'; }

std::string file_directory_part(std::string_view name) {
    size_t pos = name.rfind('/');
    // The slash stays with the directory, so both parts joined give the name back: "a/b.txt"
    // splits into "a/" and "b.txt".
    return pos == std::string_view::npos ? std::string() : std::string(name.substr(0, pos + 1));
}

std::string file_file_part(std::string_view name) {
    size_t pos = name.rfind('/');
    return std::string(pos == std::string_view::npos ? name : name.substr(pos + 1));
}

namespace {

// The position of the point that begins the name's ending; npos without one.
size_t ending_start(std::string_view name) {
    const size_t folder = name.find_last_of("/\\");
    const size_t point = name.rfind('.');
    // A point before the last separator belongs to a folder: in "proj.d/outline" the point at 4
    // lies before the slash at 6.
    if (point == std::string_view::npos || (folder != std::string_view::npos && point < folder))
        return std::string_view::npos;
    return point;
}

}  // namespace

std::string file_name_ending(std::string_view name) {
    const size_t at = ending_start(name);
    return at == std::string_view::npos ? std::string() : ascii_lower(name.substr(at));
}

bool file_has_ending(std::string_view name, std::string_view ending) { return file_name_ending(name) == ending; }

std::string file_cut_after_document_ending(std::string_view name) {
    constexpr std::string_view document_ending = ".vrn";
    const size_t at = ending_start(name);
    // A prefix test, so that "Plan.VRNx" matches too: its ending starts at 4 and the first 8
    // characters, "Plan.VRN", are kept.
    if (at == std::string_view::npos || !file_name_ending(name).starts_with(document_ending)) return std::string(name);
    return std::string(name.substr(0, at + document_ending.size()));
}

std::optional<std::string> file_stored_name(std::string_view path, std::string_view where) {
    std::optional<std::string> stored = path_to_stored(path);
    if (!stored) msgbox_note_utf8(path_not_stored_note(path, where));
    return stored;
}

bool file_exists(const std::string& name) {
    if (name.empty()) return false;
    QFileInfo info(path_to_qstring(name));
    return info.exists() && !info.isDir();
}

bool file_same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    QFileInfo fa(path_to_qstring(a)), fb(path_to_qstring(b));
    // Missing files have an empty canonical path, so without the exists tests two different
    // missing names would compare equal.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

std::string file_program_dir_path(const UtilContext& p, std::string_view name) {
    return p.program_dir + "/" + std::string(name);
}

std::string file_program_read_path(const UtilContext& p, std::string_view name) {
    std::string own = file_program_dir_path(p, name);
    if (p.shipped_dir.empty() || file_exists(own)) return own;
    std::string shipped = p.shipped_dir + "/" + std::string(name);
    return file_exists(shipped) ? shipped : own;
}

}  // namespace vp
