// The one opener of files for reading, the one whole-file read and the one
// atomic whole-file write of the program: every file the program reads is
// opened through the opener, and every file replaced whole goes through the
// writer. File errors are FactError 7000 + n (formats/facts.h). Names are
// the program's names of files (UTF-8, formats/codec.h), given to the system
// as Qt gives them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "formats/data_limits.h"

class QFile;

namespace vp {

// Opens file (made without a name) for reading the file at path. Anything
// that is not a regular file (a folder, a named pipe, a device) is refused
// without waiting on it, as a missing file is: false.
bool open_file_for_reading(QFile& file, const std::string& path);

// The whole contents of a regular file. Anything that is not a regular file
// (a folder, a named pipe, a device) is refused without waiting on it, as
// access denied, and so is a file of more than most bytes, unread, as too
// large (formats/data_limits.h). Raises FactError.
std::string read_whole_file(const std::string& path, uint64_t most = no_size_limit);

// Writes bytes as the whole file, replacing it atomically: a failed write
// leaves the earlier file whole. Only a regular file is replaced (through a
// symbolic link, its target): a folder, a device, a named pipe or a socket
// in its place is refused as access denied (7005), and so is a
// write-protected file (below); each is left as it is. A new file gets the permissions
// mode when one is given (>= 0). Raises FactError.
void write_whole_file(const std::string& path, std::string_view bytes, int mode = -1);

class TemporaryFile;

// An atomic whole-file write made a piece at a time, for a file too long to
// write at once while the program answers: the checks, the temporary file
// and the rename of write_whole_file (of copy_as_backup, for a backup).
// Until finish puts the new file in place the earlier file stands at its
// name as it was; a write given up (destroyed before finish, or after an
// error) leaves it so, and no temporary file behind. Raises FactError,
// naming the file; the write is then given up.
class WholeFileWrite {
public:
    // The write of the file at path, refused as write_whole_file refuses it.
    explicit WholeFileWrite(const std::string& path, int mode = -1);
    // The write of a copy of the regular file from at backup, refused as
    // copy_as_backup refuses it; the caller adds from's bytes.
    static WholeFileWrite backup_of(const std::string& from, const std::string& backup);
    WholeFileWrite(WholeFileWrite&&) noexcept;
    WholeFileWrite& operator=(WholeFileWrite&&) = delete;
    ~WholeFileWrite();

    // Adds bytes at the end of the new file.
    void add(std::string_view bytes);
    // Flushes the new file to the disk, renames it over the file and
    // flushes the folder.
    void finish();

    struct Target;

private:
    WholeFileWrite(std::string path, Target&& target);

    std::string path_;  // the name errors give
    std::string file_;  // the name replaced, as the system names it
    std::string dir_;   // its folder, the same
    std::unique_ptr<TemporaryFile> temporary_;
};

// Copies the regular file from to the file to, with from's permissions,
// through the opener and the writer. Raises FactError.
void copy_regular_file(const std::string& from, const std::string& to);

// Copies the regular file from to backup, with from's permissions, in one
// step: the copy is written whole beside backup and renamed over that name,
// so that an earlier backup stands until the new one takes its place. Only
// the user's own earlier backup is replaced: a regular file of the user that
// is not write-protected, or a symbolic link of the user (replaced itself,
// not followed). Anything else at that name (a folder, a device, a named
// pipe, a socket, a write-protected file, another user's file or link)
// stays as it is, and the copy is refused as access denied (7005). Raises
// FactError.
void copy_as_backup(const std::string& from, const std::string& backup);

// Copies the regular file from, with its permissions, to the first of the
// names name_at(1), name_at(2) .. name_at(most) at which nothing stands,
// and answers that name. Nothing that stands at any of the names is ever
// replaced, also when another writer takes a name meanwhile: the copy is
// written whole and flushed beside them first, and then given the name in
// one step that fails when the name is taken. Raises FactError naming
// name_at(1) (file_err_exists: every name taken).
inline constexpr int file_err_exists = 7080;
std::string copy_to_free_name(const std::string& from, const std::function<std::string(int)>& name_at, int most);

// Whether the file exists and must not be written: its own permissions
// (those of a symbolic link's target) refuse this user, or grant writing to
// nobody at all. The second holds back also a user whom the system would let
// write anyway, so that a file made read-only stays as it is. A file's
// folder allows replacing it by a rename; these checks keep such a file.
bool file_write_protected(const std::string& path);

// Removes from the folder the temporary files of writes killed before they
// completed, of every file: only those that are surely such leftovers, that
// is regular files of this user, of exactly the writer's name form, not
// written for an hour, whose process number names no process that may still
// be writing them (none that runs and began before the file was last
// written). A named pipe, a symbolic link, a folder, another user's file or
// a younger file stays, whatever its name, and so does every other name.
// Every write of the atomic writer does this in its folder.
void remove_stale_save_temporaries(const std::string& folder);

namespace whole_file_detail {
// While one stands, the writer takes every process number for one that no
// longer runs, as a copy in another process namespace does with this one's
// numbers: for the tests that show what keeps such a copy's writes whole.
class ProcessesUnseen {
public:
    ProcessesUnseen();
    ~ProcessesUnseen();
    ProcessesUnseen(const ProcessesUnseen&) = delete;
    ProcessesUnseen& operator=(const ProcessesUnseen&) = delete;
};
}  // namespace whole_file_detail

}  // namespace vp
