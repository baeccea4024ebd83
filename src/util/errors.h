// The error report: the one routine through which failures are shown to the
// user.
//
// dlgs_error(Format, Arg, ErrNo) shows the error box with Format filled with
// Arg. A number other than 0 is the number of an error caught from a file,
// an exchange with another program, the clipboard or the shell; the report
// then adds the number and the text the error-text file "error.txt" of the
// program directory gives for it:
//     "Loading a.vrn ErrNo=7002 The file does not exist."
// A number the file does not list is shown alone ("Loading a.vrn ErrNo=7002"),
// and when the file cannot be read a first box says "Cannot load error.txt".
// The texts of the file are read anew for every numbered report and dropped
// right after it. The report never fails, so a caller's error path always
// completes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "formats/fact_table.h"

namespace vp {

inline constexpr std::string_view dlgs_error_file_name = "error.txt";
inline constexpr std::string_view dlgs_cannot_load_error_file = "Cannot load error.txt";

// err_(ErrNo, Text): one line of the error-text file. Text is a format for
// the report's argument.
struct ErrTextRec {
    static constexpr std::string_view fact_name = "err_";
    int32_t err_no = 0;
    std::string text;
    auto fields() { return std::tie(err_no, text); }
    auto fields() const { return std::tie(err_no, text); }
    friend bool operator==(const ErrTextRec&, const ErrTextRec&) = default;
};

// Shows the error report described above. Hides the tool tip first.
void dlgs_error(std::string_view format, std::string_view arg, int err_no);
// The same report for an argument held as UTF-8: a file or folder name
// (formats/codec.h) or a text of the system's. The report is shown in
// Unicode, so that a name reads as the system has it.
void dlgs_error_utf8(std::string_view format, std::string_view name, int err_no);
// The report of the file error e of reading or writing the file name
// (format "Loading %s" or "Saving %s"). When the error is that of the backup
// copy the write keeps first (FactError::backup), nothing was written: the
// report says so, naming the file and its copy, with the copy's error:
//     "File a.txt was not saved: its backup copy a.BAK could not be made
//      ErrNo=7005 Access was denied. ..."
// The text of a file refused as too large is filled with the most its
// reader takes ("4 MiB").
void dlgs_file_error(std::string_view format, std::string_view name, const FactError& e);
inline constexpr std::string_view dlgs_backup_refused_format = "File %s was not saved: its backup copy %s could not be made";
// A size as the reports give it: "4 MiB" when it is a whole number of
// MiB, else "4194303 bytes".
std::string dlgs_size_text(uint64_t bytes);

// While one of these is alive (the view paints), reports are kept instead of
// shown; when the outermost one ends they are shown in the order they came,
// from the event loop, so that no box opens in the middle of a paint and the
// window shows the finished picture behind them.
class DeferredReports {
public:
    DeferredReports();
    ~DeferredReports();
    DeferredReports(const DeferredReports&) = delete;
    DeferredReports& operator=(const DeferredReports&) = delete;
};
// The number of reports kept by the open scopes.
size_t deferred_report_count();

// The full name of the error-text file of the current program: the user's
// own copy, else the shipped one.
std::string dlgs_error_file_path();

// Appends the error texts of the file path to table, in file order. The file
// is saved-fact text of the dialog services' first section (dlg_rect_, err_,
// last_random_); only its err_ lines are kept. Raises FactError when the
// file cannot be read, is larger than data_limit_error_texts or holds a line
// that is no fact of that section.
void dlgs_read_error_texts(const std::string& path, FactTable<ErrTextRec>& table);

}  // namespace vp
