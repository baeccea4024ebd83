// Path names: the small helpers for the names of files. Names keep their
// case (file names are case-sensitive here); only the tests made on names
// look at a lower-cased copy (ascii_lower). A backslash in a name is a path separator, and
// a name is absolute when it starts with '/'. A name is the operating
// system's, held as UTF-8 (formats/codec.h); a name a document or the
// settings file stores is taken in with path_from_stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vp {

struct UtilContext;

// The name with every backslash turned into '/'.
std::string file_normalize_name(std::string_view name);
bool file_is_absolute(std::string_view name);
// Everything up to and including the last '/'; empty when there is none.
std::string file_directory_part(std::string_view name);
// Everything after the last '/'.
std::string file_file_part(std::string_view name);

// ---- a name's ending
// The name's ending: the last point of its file part (after the last '/' or
// '\\') and what follows it, in lower case: ".vrn", ".txt". Empty when the
// file part has no point. Only this last suffix counts: points in the
// folders and earlier suffixes do not ("proj.vrn.d/outline.txt" and
// "plan.vrn.txt" both end in ".txt").
std::string file_name_ending(std::string_view name);
// Whether the name's ending is ending (given in lower case, with its point).
bool file_has_ending(std::string_view name, std::string_view ending);
// A document name typed on beyond its ending (".vrnx", ".vrn#Level 2") cut
// right after ".vrn"; any other name as it is. Found in any case; the name
// keeps its own case.
std::string file_cut_after_document_ending(std::string_view name);

// ---- names that documents and the settings file store
inline constexpr std::string_view stored_in_document = "the document";
inline constexpr std::string_view stored_in_settings = "the settings file";
// The name as a document or the settings file (where) stores it
// (path_to_stored); when it cannot be stored there, the note that says so is
// shown and nothing comes back.
std::optional<std::string> file_stored_name(std::string_view path, std::string_view where);

bool file_exists(const std::string& name);
// Whether two names name one file (the same name, or one existing file).
bool file_same_file(const std::string& a, const std::string& b);

// ---- the program directory
// The program directory followed by '/' and name; the directory itself
// (with its '/') for an empty name.
std::string file_program_dir_path(const UtilContext& p, std::string_view name);
// The file of the program directory to read: the user's own copy when it
// exists, else the shipped one when that exists, else the user's (missing)
// copy. What the program writes always goes to the program directory.
std::string file_program_read_path(const UtilContext& p, std::string_view name);

}  // namespace vp
