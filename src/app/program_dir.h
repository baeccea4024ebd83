// The program directory: the per-user folder in which the program keeps
// its settings, index document, knowledge files, user icons and
// dictionaries.
#pragma once

#include <string>
#include <vector>

namespace vp {

// $VORNPAD_HOME when set, else ~/.local/share/vornpad, as a full path
// ending without a separator; nothing is made or changed.
std::string app_program_dir_path();

// The program directory of app_program_dir_path. The folder is created
// when missing, and at every start it gets a copy of each shipped document
// (*.vrn) it lacks, since the user edits and saves those there. The other
// shipped files are read where they were installed (file_program_read_path),
// so that a new version's files reach the user. Answers the folder's path,
// ending without a separator.
std::string app_resolve_program_dir();

// Where the shipped data files are: beside the program in a build tree
// ("data"), or in the installed share folder. Empty when neither exists.
std::string app_shipped_data_dir();

// Copies every file of from into to that to lacks, folders included; only
// the files whose names match one of patterns ("*.vrn") when any are given.
void app_seed_folder(const std::string& from, const std::string& to, const std::vector<std::string>& patterns = {});

}  // namespace vp
