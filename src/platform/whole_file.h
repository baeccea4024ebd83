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
// leaves the earlier file whole. Raises FactError.
void write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace vp
