// The one opener of files for reading, the one whole-file read and the one
// atomic whole-file write of the program: every file the program reads is
// opened through the opener, and every file replaced whole goes through the
// writer. File errors are FactError 7000 + n (platform/facts.h).
#pragma once

#include <string>
#include <string_view>

class QFile;

namespace vp {

// Opens file (made without a name) for reading the file at path. Anything
// that is not a regular file (a folder, a named pipe, a device) is refused
// without waiting on it, as a missing file is: false.
bool open_file_for_reading(QFile& file, const std::string& path);

// The whole contents of a regular file. Anything that is not a regular file
// (a folder, a named pipe, a device) is refused without waiting on it, as
// access denied. Raises FactError.
std::string read_whole_file(const std::string& path);

// Writes bytes as the whole file, replacing it atomically: a failed write
// leaves the earlier file whole. A new file gets the permissions mode when
// one is given (>= 0). Raises FactError.
void write_whole_file(const std::string& path, std::string_view bytes, int mode = -1);

// Copies the regular file from to the file to, with from's permissions,
// through the opener and the writer. Raises FactError.
void copy_regular_file(const std::string& from, const std::string& to);

}  // namespace vp
