// Path names: the small helpers for the names of files. Names keep their
// case (file names are case-sensitive here); only the tests made on names
// look at a lower-cased copy. A backslash in a name is a path separator, and
// a name is absolute when it starts with '/'.
#pragma once

#include <string>
#include <string_view>

namespace vp {

// The name with every backslash turned into '/'.
std::string file_normalize_name(std::string_view name);
// A lower-cased copy (ASCII letters only), for the tests made on names.
std::string file_lower(std::string_view name);
bool file_is_absolute(std::string_view name);
// Everything up to and including the last '/'; empty when there is none.
std::string file_directory_part(std::string_view name);
// Everything after the last '/'.
std::string file_file_part(std::string_view name);
bool file_exists(const std::string& name);
// Whether two names name one file (the same name, or one existing file).
bool file_same_file(const std::string& a, const std::string& b);

}  // namespace vp
