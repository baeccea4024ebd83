/*
 * Builds the folder rows by walking a path down from the root, turns a row back into a path with
 * the same joining rule, and lists folders, files and volumes through Qt. A row number means
 * something only together with the FolderRows it was taken from, because the border between path
 * rows and subfolder rows lies at its current. The preview rectangles are plain arithmetic on
 * sizes and cell numbers. No state is kept between calls; input that leads nowhere gives an empty
 * list, an empty optional or a fallback folder or row.
 */
#include "output/picture_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>

#include "formats/codec.h"
#include "util/lists.h"

namespace vp {

namespace {

bool is_folder(const std::string& path) { return QFileInfo(path_to_qstring(path)).isDir(); }

// The root already ends in the separator: "/" and "usr" must give "/usr", not "//usr".
std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The parts of an absolute path, without empty ones.
std::vector<std::string> parts_of(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no "/" after it, so it is still pending when the loop ends.
    if (!part.empty()) parts.push_back(part);
    return parts;
}

int32_t round_half_away(double v) { return int32_t(std::lround(v)); }

}  // namespace

FolderRows picbrowse_path_rows(const std::string& path) {
    FolderRows out;
    out.rows.push_back("/");
    out.folder = "/";
    for (const std::string& part : parts_of(path)) {
        const std::string next = join(out.folder, part);
        if (!is_folder(next)) break;
        out.rows.push_back(part);
        out.folder = next;
    }
    // Taken before the subfolders are appended, so it marks the last path row: "/home/a" gives
    // "/", "home", "a" and current 2.
    out.current = int32_t(out.rows.size()) - 1;
    for (std::string& sub : picbrowse_subdirs(out.folder)) out.rows.push_back(std::move(sub));
    return out;
}

std::string picbrowse_row_path(const FolderRows& rows, int32_t row) {
    // A row outside the list, such as -1 for no selection, falls back to the deepest folder.
    if (row < 0 || row >= int32_t(rows.rows.size())) return rows.folder;
    if (row > rows.current) return join(rows.folder, rows.rows[size_t(row)]);
    std::string folder = "/";
    for (int32_t i = 1; i <= row; ++i) folder = join(folder, rows.rows[size_t(i)]);
    return folder;
}

std::vector<std::string> picbrowse_subdirs(const std::string& folder) {
    const QDir dir(path_to_qstring(folder));
    std::vector<std::string> names;
    for (const QString& n : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.push_back(path_from_qstring(n));
    return util_sort_names(names);
}

std::vector<std::string> picbrowse_files(const std::string& folder, const std::string& pattern) {
    // Without a dot find gives npos, which substr would reject with an exception; capped to the
    // size it gives an empty ending, and that lets every file through.
    const std::string ending = ascii_lower(pattern.substr(std::min(pattern.find('.'), pattern.size())));
    const QDir dir(path_to_qstring(folder));
    std::vector<std::string> names;
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::string name = path_from_qstring(n);
        if (ending.empty() || ascii_lower(name).ends_with(ending)) names.push_back(name);
    }
    return util_sort_names(names);
}

std::vector<std::string> picbrowse_drives() {
    std::vector<std::string> drives{"/"};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) drives.push_back(path_from_qstring(QDir::cleanPath(v.rootPath())));
    // unique drops only neighbours that are equal, so the sort must come first; the root put in by
    // hand may be reported again as a mounted volume.
    std::sort(drives.begin(), drives.end());
    drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
    return drives;
}

int32_t picbrowse_drive_row(const std::vector<std::string>& drives, const std::string& path) {
    int32_t best = 0;
    size_t best_len = 0;
    for (size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i];
        // The added "/" keeps "/mnt/usb" from claiming "/mnt/usb2/a".
        const bool holds = root == "/" || path == root || path.starts_with(root + "/");
        if (holds && root.size() >= best_len) {
            best = int32_t(i);
            best_len = root.size();
        }
    }
    return best;
}

std::string picbrowse_start_folder(const std::string& dir, const std::string& base) {
    std::string name = dir;
    // Must precede the test of the first character, or a name starting with a backslash would be
    // taken as relative.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty()) name = base;
    else if (name.front() != '/') name = base + "/" + name;
    return path_from_qstring(QDir::cleanPath(path_to_qstring(name)));
}

std::optional<CellRect> picbrowse_picture_rect(int32_t w, int32_t h, int32_t box, int32_t cell) {
    const int32_t m = std::max(w, h);
    if (m <= 0 || box <= 0) return std::nullopt;
    const double s = double(box) / m;
    // Half the growth in each direction, negative when the picture shrinks. For 100 x 50 in a box
    // of 80, s is 0.8, dx -10 and dy -5; in cell 1 ox is 70 and oy 15, which gives left 80, top
    // 20, right 160, bottom 60.
    const int32_t dx = round_half_away(w * (s - 1) * 0.5), dy = round_half_away(h * (s - 1) * 0.5);
    const int32_t ox = (box - w) / 2 + cell * box, oy = (box - h) / 2;
    return CellRect{-dx + ox, -dy + oy, w + dx + ox, h + dy + oy};
}

std::optional<CellRect> picbrowse_metafile_rect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t box,
                                                int32_t cell) {
    const int32_t w = r - l, h = b - t;
    if (w <= 0 || box <= 0) return std::nullopt;
    const int32_t m = std::max(w, h);
    const double s = double(box) / m;
    const int32_t dx = round_half_away(w * (s - 1) * 0.5), dy = round_half_away(h * (s - 1) * 0.5);
    // Subtracting both edges moves the frame's own centre to the cell's: l 100 and r 300 in a box
    // of 80 give dx -60 and ox -160, so cell 0 is filled from 0 to 80.
    const int32_t ox = (box - l - r) / 2 + cell * box, oy = (box - t - b) / 2;
    return CellRect{l - dx + ox, t - dy + oy, r + dx + ox, b + dy + oy};
}

std::optional<int32_t> picbrowse_insert_row(int32_t selected, int32_t framed_cell, int32_t rows) {
    if (selected < 0 || framed_cell < 0 || selected + framed_cell >= rows) return std::nullopt;
    return selected + framed_cell;
}

}  // namespace vp
