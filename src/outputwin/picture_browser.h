// The Picture Browser: a modal dialog in which the user chooses a bitmap,
// metafile or icon file by moving through the folders (a row for "/" and
// each folder of the path, then the subfolders), with a strip previewing
// the selected file and the ones after it; Insert takes the file of the
// framed cell. The working folder of the process is never changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;
class QPainter;
class QRect;

namespace vp {

struct OutputwinContext;

inline constexpr int32_t picbrowse_path_field = 10032;
inline constexpr int32_t picbrowse_folder_list = 10035;
inline constexpr int32_t picbrowse_file_list = 10036;
inline constexpr int32_t picbrowse_type_list = 10038;
inline constexpr int32_t picbrowse_drive_list = 10040;
inline constexpr int32_t picbrowse_preview = 10041;
inline constexpr int32_t picbrowse_row_height = 17;

// What the browser keeps from one opening to the next in a run.
struct PictureBrowserMemory {
    std::string default_file = "cat.bmp";  // the file inserted last
    int32_t framed_cell = 0;
};

// Runs the browser in the folder of file (a folder, a file in it, or empty
// for the working folder) with the type type_index (0 "*.bmp", 1 "*.wmf",
// 2 "*.ico") selected; the chosen file's full name, nothing without a
// choice.
std::optional<std::string> picbrowse_choose_file(OutputwinContext& p, QWidget* parent, int32_t type_index,
                                                 const std::string& file);
// The last file inserted in this run, "cat.bmp" before the first.
std::string picbrowse_default_file(const OutputwinContext& p);

// Draws a picture file into cell of a strip whose cells have side box;
// false, drawing nothing, for a file that cannot be read as a picture.
bool picbrowse_draw_picture(QPainter& painter, int32_t cell, const std::string& file, int32_t box);
// Draws one row of the folder list: a folder open for the path rows, closed
// for the subfolders, indented by its depth.
void picbrowse_draw_row(QPainter& painter, const QRect& rect, int32_t row, int32_t current_row,
                        const std::string& text, bool selected);

}  // namespace vp
