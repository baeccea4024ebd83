// The questions asked before the program writes a file for the user: about
// an earlier file of that name, and about a name that would stand in the
// program folder in place of one of the program's own data files; and the
// most the program reads of a file written at a name that it reads as its
// own data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

struct FilesContext;

inline constexpr std::string_view file_replace_question = "File %s already exists. Replace it?";
inline constexpr std::string_view file_shadow_question =
    "File %s would take the place of the program's own %s. Write it anyway?";

// Whether name may be written: true when no file of that name exists, else
// the answer to the replace question under the caption (No the default).
bool file_ask_replace(std::string_view title, const std::string& name);

// The program's own data file that a file written at name would take the
// place of: name lies in the program folder, where the program looks for
// its data files first, and a data file of that name is shipped with the
// program. Nothing otherwise.
std::optional<std::string> file_shadowed_data_file(const FilesContext& p, const std::string& name);

// Whether a file the program writes for a document may be written at name:
// true when it takes the place of none of the program's own data files;
// else the user is asked, under the caption, naming the data file (No the
// default), and a Yes holds for that name for the rest of the run, so that a
// report written at every recompute asks once.
bool file_ask_shadowing(FilesContext& p, std::string_view title, const std::string& name);

// The most the program reads of the file at name (no_size_limit, of
// formats/data_limits.h, when it does not read that file as its own data):
// the limit of the first row of the data files' table that names it, in the
// program folder or among the shipped files, through the row's setting, or
// by its ending. Names are compared as the file system knows them, so that
// another spelling of a folder (a link, "..") is found too.
uint64_t file_data_read_limit(const FilesContext& p, const std::string& name);

}  // namespace vp
