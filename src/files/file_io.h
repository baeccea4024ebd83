// Small file helpers: whole-file read and write, append, create-if-missing,
// the private temporary file, the report output, a random line of a text
// file and the modification time of a file.
//
// Whole-file reads drop every carriage return; whole-file text writes put a
// carriage return before every line feed. A whole-file write that replaces
// a file keeps the earlier one as its ".BAK" copy and writes the new one
// atomically, so a failed write leaves the earlier file whole. File errors
// are FactError 7000 + n (formats/facts.h); the helpers that report their
// own failures say so.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_limits.h"
#include "formats/whole_file.h"

namespace vp {

struct FilesContext;

// The file's whole contents without carriage returns; a file of more than
// most bytes is refused unread (formats/data_limits.h). Raises FactError.
std::string file_read_whole(const std::string& name, uint64_t most = no_size_limit);
// The same, except that a name ending in "untitled.txt" reads as empty. A
// failure is reported as "Loading %s"; nothing then.
std::optional<std::string> file_read_text_file(const std::string& name, uint64_t most = no_size_limit);
// The same read a block at a time (a megabyte at most), asking go_on after
// each with the bytes read so far and the file's size, so that the program
// can answer meanwhile; go_on answering false stops the read, without a
// message, and gives nothing too.
std::optional<std::string> file_read_text_file(const std::string& name,
                                               const std::function<bool(uint64_t read, uint64_t size)>& go_on);

// The name of the ".BAK" copy of name: its extension (from the last '.' of
// its file part) replaced by ".BAK", or ".BAK" appended.
std::string file_bak_name(std::string_view name);
// The kept original of a file that the program could not read whole (a
// document read only in part, a data file refused unread), which may hold
// bytes that exist nowhere else: the file's whole name with ".kept"
// appended, or ".kept2", ".kept3" .. for the numbers from 2. No other writer
// writes these names, and none of them ever replaces another.
std::string file_kept_name(std::string_view name, int number = 1);
// Keeps the regular file name under the first of its kept names at which
// nothing stands, never replacing anything, and answers that name. Raises
// FactError naming the copy (FactError::backup) when it cannot be made: the
// file is then not to be replaced. With every kept name taken the error is
// file_err_exists (formats/whole_file.h), naming the last of them.
std::string file_keep_original(const std::string& name);
// Before the program's own saving replaces a file it could not read whole:
// asks "File %s was not read completely. Save it anyway?", naming where its
// present contents will be kept, and on Yes keeps them there. replace: Yes
// and the copy made (a message names it when another writer took the name
// meanwhile), or no such file stands there any more; declined: No; not_kept:
// the copy could not be made (reported as the file not saved, naming its
// copy). With every kept name taken nothing is asked: the report says the
// file was not saved and names the range of names, all taken (not_kept).
// The file is to be replaced only on replace.
enum class UnreadFile { replace, declined, not_kept };
UnreadFile file_may_replace_unread(const std::string& name);
// Whether a data file of the program written with size bytes stays within
// most, the most its reader takes (formats/data_limits.h), so that the next
// start reads it. When it would not, the writer keeps the earlier file and
// this says so: "File %s was not saved: it would be larger than 4 MiB, the
// most the program reads of a file of its kind."
bool file_within_read_limit(const std::string& name, uint64_t size, uint64_t most);
// The note of a data file written less some of its entries, so that its
// reader (which takes at most most bytes) reads it: what names the entries,
// and the first few of them by name (as stored, formats/codec.h), a long
// name cut short:
//   "Settings were left out of /h/vornmind.ini so that the next start can
//    read it (the most it reads of it is 4 MiB): "Pad", "Old" and 3 more."
std::string file_left_out_note(std::string_view what, const std::string& name, uint64_t most,
                               const std::vector<std::string>& entries);
// The text with a carriage return before every line feed.
std::string file_text_with_crlf(std::string_view text);
// Writes text as the whole file, a line feed as CR LF; bytes as they are.
// An existing regular file is kept as its ".BAK" copy, which takes the
// place of an earlier copy of the user's whole (formats/whole_file.h,
// copy_as_backup), just before the new file takes the file's place; a
// file named as its own copy keeps none. A read-only file is not replaced.
// Raises FactError; one naming the copy (FactError::backup) when the copy
// cannot be made, the file then not replaced.
void file_write_whole_text(const std::string& name, std::string_view text);
void file_write_whole_bytes(const std::string& name, std::string_view bytes);

// The same write made a piece at a time, for a text too long to write at
// once while the program answers: the earlier file is copied a block at a
// time (copy_backup), the text added piece by piece, and finish puts the
// ".BAK" copy and then the file in place. Until finish nothing at either
// name changes: a write given up (destroyed before finish, or after an
// error) leaves the file, its copy and their folder as they were. Raises
// FactError as file_write_whole_text does.
class TextFileWrite {
public:
    explicit TextFileWrite(const std::string& name);
    // The size of the earlier file, which its ".BAK" copy takes (0 when
    // none is kept).
    uint64_t backup_size() const { return backup_size_; }
    // Copies the earlier file into the ".BAK" copy a block at a time,
    // asking go_on after each with the bytes copied so far; false when
    // go_on stopped it. Nothing to copy without a copy.
    bool copy_backup(const std::function<bool(uint64_t copied)>& go_on);
    // Adds text, a line feed as CR LF.
    void add_text(std::string_view text);
    // Adds bytes as they are.
    void add_bytes(std::string_view bytes);
    // The bytes of the new file so far.
    uint64_t written() const { return written_; }
    void finish();

private:
    // The copy's write with its errors naming the copy.
    template <class Step>
    void on_backup(Step step);

    std::string path_;
    std::string bak_;
    uint64_t backup_size_ = 0;
    std::optional<WholeFileWrite> backup_;
    std::optional<WholeFileWrite> file_;
    std::string with_crlf_;  // the last piece of text with its CRs, kept for its room
    uint64_t written_ = 0;
};
// Appends text to the file, creating it when missing. Raises FactError.
void file_write_text_file(const std::string& name, std::string_view text);
// The error number of a file that holds nothing where the program needs its
// contents.
inline constexpr int file_err_empty = 7038;
// A data file of the program (a word list, rules, a list of words) that is
// there but empty is reported as "Loading %s" with file_err_empty, as a
// damaged one is; true when it was. A missing file is left to its reader.
bool file_report_empty_data_file(const std::string& path);

// Writes text as the whole file (CR LF line ends) when no such file exists;
// an existing one is left untouched. A failure is reported as "Saving %s".
void file_create_if_missing(const std::string& name, std::string_view text);

// The temporary file: the setting "TempFile" when one is set, else a file
// of this run private to the user. A file that is new or missing is filled
// with the program directory's "sample.txt". Raises FactError when that
// cannot be read or the temporary file cannot be written.
std::string file_temp_file_name(FilesContext& p);

// The report output. Opening closes the one before; the writers write into
// the current output until it is closed. The file is replaced atomically
// when the output is closed: until then the earlier file stays whole. A
// file that cannot be opened is reported ("Unable to open %s") and false
// answered; the lines written next reach no file.
bool file_open_output(FilesContext& p, const std::string& name);
// The same on the temporary file; its name, or empty when it cannot be
// opened ("Unable to open Tempfile").
std::string file_open_temp_output(FilesContext& p);
// Writes text to the current output (nothing while none is open).
void file_write_output(FilesContext& p, std::string_view text);
// Closes the current output; false when none was open or the file could
// not be put in place (reported as "Saving %s" with the cause; the earlier
// file then stays as it was).
bool file_close_output(FilesContext& p);

// A random line of a text file (a relative name is taken from the program
// directory): the line after the one holding a randomly drawn character,
// the first line after the last. A missing file shows "<name> not found"
// and gives the empty string. Raises FactError when the file cannot be read.
std::string file_random_line(FilesContext& p, const std::string& name);

// The file's last-modified local time as day number * 1440 + hour * 60 +
// minute (1 January 1980 is day 1; seconds are ignored). A missing file
// shows "Cannot find <name>" and gives 0.
double file_modified_minutes(const std::string& name);

}  // namespace vp
