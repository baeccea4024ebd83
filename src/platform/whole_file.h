// The one whole-file read and the one atomic whole-file write of the
// program: every file read whole or replaced whole goes through them. File
// errors are FactError 7000 + n (platform/facts.h).
#pragma once

#include <string>
#include <string_view>

namespace vp {

// The whole contents of a regular file. Anything that is not a regular file
// (a folder, a named pipe, a device) is refused without waiting on it, as
// access denied. Raises FactError.
std::string read_whole_file(const std::string& path);

// Writes bytes as the whole file, replacing it atomically: a failed write
// leaves the earlier file whole. A write-protected file (below) is refused
// as access denied (7005) and left as it is. Raises FactError.
void write_whole_file(const std::string& path, std::string_view bytes);

// Whether the file exists and must not be written: its own permissions
// (those of a symbolic link's target) refuse this user, or grant writing to
// nobody at all. The second holds back also a user whom the system would let
// write anyway, so that a file made read-only stays as it is. A file's
// folder allows replacing it by a rename; these checks keep such a file.
bool file_write_protected(const std::string& path);

// Removes from the folder the temporary files of saves whose process has
// ended (a save killed before it completed); those of running processes
// stay. Files of other names are never touched.
void remove_stale_save_temporaries(const std::string& folder);

}  // namespace vp
