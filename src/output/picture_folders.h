// The Picture Browser's folders without widgets: a folder shown as rows (the
// root "/" and each folder of the path, then the subfolders of the last,
// sorted without regard to case), a row turned back into a folder, the
// picture files of a folder, the list of mounted volumes, and the geometry
// of the preview strip. Names keep their case; nothing here changes the
// process's working folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vp {

// The rows of the folder list for path and the row of its deepest existing
// folder: "/", then each folder of the path down to the first part that is
// no folder (a path naming a file shows its folder), then the subfolders of
// that folder, hidden ones included, "." and ".." never.
struct FolderRows {
    std::vector<std::string> rows;
    int32_t current = 0;
    // The folder the rows end in, without a trailing "/" ("/" for the root).
    std::string folder;
};
FolderRows picbrowse_path_rows(const std::string& path);

// The folder a row of the folder list stands for: a path row (row up to
// current) gives the folder cut after that part ("/" for row 0); a
// subfolder row gives folder + "/" + its name.
std::string picbrowse_row_path(const FolderRows& rows, int32_t row);

// The subfolders of a folder, hidden ones included, sorted without regard
// to case; an unreadable folder gives what could be read (possibly none).
std::vector<std::string> picbrowse_subdirs(const std::string& folder);

// The files of a folder whose names end in the pattern's extension
// ("*.bmp"), in any case, sorted without regard to case.
std::vector<std::string> picbrowse_files(const std::string& folder, const std::string& pattern);

// "/" and the mounted volumes, sorted.
std::vector<std::string> picbrowse_drives();
// The row of the volume holding path: the longest root that contains it.
int32_t picbrowse_drive_row(const std::vector<std::string>& drives, const std::string& path);

// A start folder made absolute against base, cleaned of "." and ".." and
// doubled separators, a backslash taken as a separator, without a trailing
// "/"; an empty name gives base.
std::string picbrowse_start_folder(const std::string& dir, const std::string& base);

// The extensions of the type list, in its order.
inline constexpr const char* picbrowse_patterns[] = {"*.bmp", "*.wmf", "*.ico"};

// ---- the preview strip

// Where a picture of w x h pixels is drawn in cell (of side box): its larger
// side made box long, the aspect kept, centred in the cell. Nothing for a
// picture without size.
struct CellRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const CellRect&, const CellRect&) = default;
};
std::optional<CellRect> picbrowse_picture_rect(int32_t w, int32_t h, int32_t box, int32_t cell);
// The same for a metafile with its bounding rectangle (left, top, right,
// bottom in its own units).
std::optional<CellRect> picbrowse_metafile_rect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t box,
                                                int32_t cell);

// The row Insert takes: the selected row plus the framed cell, when that
// row exists.
std::optional<int32_t> picbrowse_insert_row(int32_t selected, int32_t framed_cell, int32_t rows);

}  // namespace vp
