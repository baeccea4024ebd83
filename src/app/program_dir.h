// The program directory: the per-user folder in which the program keeps
// its settings, index document, knowledge files, user icons and
// dictionaries.
#pragma once

#include <string>

namespace vp {

// $VORNPAD_HOME when set, else ~/.local/share/vornpad. The folder is created
// when missing, and a new or empty folder is seeded with the files shipped
// with the program. Answers the folder's path, ending without a separator.
std::string app_resolve_program_dir();

// Where the shipped data files are: beside the program in a build tree
// ("data"), or in the installed share folder. Empty when neither exists.
std::string app_shipped_data_dir();

// Copies every file of from into to that to lacks, folders included.
void app_seed_folder(const std::string& from, const std::string& to);

}  // namespace vp
