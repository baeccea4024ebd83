// The program settings: string settings i1_(Key, Value) and integer-list
// settings i2_(Key, Values), kept for the run in the files' context and read from
// and written to the settings file "vornmind.ini" of the program directory
// as one saved-fact section.
//
// Every string setting names a file, a folder or an address: in the run a
// value is held as the program holds names (UTF-8, formats/codec.h); the
// file stores it in Windows-1252 where that code page holds it, else in
// UTF-8 (path_to_stored, path_from_stored).
//
// Keys compare exactly (case included). The setters keep one record per key
// and append it at the end of its table; when a hand-edited file holds
// several records of a key, the lookups use the first.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "formats/fact_table.h"
#include "formats/facts.h"

namespace vp {

struct FilesContext;

struct SettingStringRec {
    static constexpr std::string_view fact_name = "i1_";
    std::string key;
    std::string value;
    auto fields() { return std::tie(key, value); }
    auto fields() const { return std::tie(key, value); }
    friend bool operator==(const SettingStringRec&, const SettingStringRec&) = default;
};

struct SettingListRec {
    static constexpr std::string_view fact_name = "i2_";
    std::string key;
    std::vector<int32_t> value;
    auto fields() { return std::tie(key, value); }
    auto fields() const { return std::tie(key, value); }
    friend bool operator==(const SettingListRec&, const SettingListRec&) = default;
};

using SettingsSection = FactSection<SettingStringRec, SettingListRec>;

struct SettingsState {
    FactTable<SettingStringRec> i1;
    FactTable<SettingListRec> i2;
    // Whether the settings file was read at start.
    bool read_ok = false;
    // The file stood there at start and could not be read whole (too large,
    // damaged): it is written over only on the user's Yes, its contents
    // kept first (files/file_io.h, file_may_replace_unread).
    bool refused = false;
    // The keys of the string and list settings the run has set: a file
    // that would outgrow its reader's limit keeps them before the others.
    std::set<std::string> strings_set, lists_set;
    // The elements of "Menu" whose replay at start no command handler took
    // (its subsystem is not there): they are written back as they were read.
    std::vector<size_t> menu_not_taken;
};

inline constexpr std::string_view settings_file_name = "vornmind.ini";

// ---- the keys and their defaults
// The menu state "Menu": toolbar style, status bar, ID separator index,
// scroll bars, toolbar placement (0 left, 1 top, 2 none), tool tips, status
// display (0 commands, 1 mouse position, 2 preference), duplicate-ID
// warning, automatic text window, label box seconds - 3, action code of new
// objects, link label always created.
inline const std::vector<int32_t> setting_menu_default{1, 1, 0, 0, 1, 1, 0, 1, 0, 2, 0, 0};
inline constexpr size_t setting_menu_size = 12;
inline const std::vector<int32_t> setting_hint_default{0, 1, 0, 0, 0, 0};
inline const std::vector<int32_t> setting_toolbox_default{0, 0, 1};
inline const std::vector<int32_t> setting_toolbar_default{0, 1, 1, 7, 8, 11, 12, 13};  // "Toolbar1" .. "Toolbar4"
inline const std::vector<int32_t> setting_plot_default{0, 1, 10, -600, 600, -600, 600};
inline const std::vector<int32_t> setting_rword_default{1, 0, 0, 0};
inline constexpr std::string_view setting_vornweb_default = "https://vornpad.org/";
inline constexpr std::string_view setting_vornemail_default = "info@vornpad.org";
// "Window": left, top, right, bottom of the main window; the whole screen.
std::vector<int32_t> setting_window_default(int32_t screen_width, int32_t screen_height);
// The default of a string setting: "File1", "HomeFile", "Question",
// "CustDictionary", "TodoFile" and "ProjDir" name files of the program
// directory; "Checklist" and "ChecklistUser" are bare names the checklists
// take from there; "TempFile" is empty, meaning the private temporary file
// of the run. Empty for any other key.
std::string setting_string_default(const FilesContext& p, std::string_view key);
// The default of a list setting ("Menu", "Backup" (backup_setting_default of
// files/save.h), "Hint", "Toolbox",
// "Toolbar1".."Toolbar4", "Plot", "RWord"); empty for any other key.
std::vector<int32_t> setting_list_default(std::string_view key);

// The value of the first string setting of key; def when there is none.
std::string file_get_setting_string(const FilesContext& p, std::string_view key, std::string_view def);
// The value of the first list setting of key; def when there is none.
std::vector<int32_t> file_get_setting_list(const FilesContext& p, std::string_view key, const std::vector<int32_t>& def);
// Removes every string setting of key, then appends (key, value); the pair
// ("File1", "") only removes.
void file_set_setting_string(FilesContext& p, std::string_view key, std::string value);
// Removes every list setting of key, then appends (key, value).
void file_set_setting_list(FilesContext& p, std::string_view key, std::vector<int32_t> value);

// The settings file of the program directory.
std::string file_settings_path(const FilesContext& p);
// Appends the settings of a file to the tables. Raises FactError on a file
// that cannot be read or a line that is no setting; the settings of the
// lines before it stay.
void file_read_settings(FilesContext& p, const std::string& path);
// What a write of the settings left out of the file: the string values it
// cannot hold (never written with "?"), and the keys of the settings left
// out so that the file stays within what its reader takes
// (data_limit_settings): first the repeated records of a key, which no
// lookup reads, then the settings the run has not set, the largest first,
// and only then the run's own.
struct SettingsLeftOut {
    std::vector<std::string> values;
    std::vector<std::string> keys;
};
// Writes both tables to the file, replacing it whole, less what it leaves
// out; raises FactError and leaves an earlier file as it was when the write
// fails.
SettingsLeftOut file_write_settings(const FilesContext& p, const std::string& path);

// At start: creates an empty settings file when there is none, reads it,
// seeds the document history with "File1".."File4" (the first current) and
// replays the menu state "Menu" through the main-menu commands. A file that
// cannot be read is reported ("Loading %s"); the run then goes on with every
// setting at its default. A "Menu" value that is not a valid menu state is
// ignored in favour of the default. Never fails.
void file_load_settings(FilesContext& p);
// Mode 1 (at the close): stores the four most recent documents as "File1"
// .. "File4" and the menu state as "Menu", then writes the file; mode 0:
// writes the file only; any other mode does nothing. Nothing is written
// before the file was read at start. A file refused at start is written
// over only on the user's Yes to "File %s was not read completely. Save it
// anyway?", which keeps its contents beside it first; a No leaves it as it
// is. A failed write is reported ("Saving %s"); a name the file cannot hold
// is left out with a note that says so (a recent document's place goes to
// the next one), and so are the settings left out to keep the file within
// its reader's limit. Never fails.
void file_save_settings(FilesContext& p, int32_t mode);
// Flag 1 sends main-menu command id; flag 0 does nothing; false for any
// other flag.
bool file_replay_menu_flag(FilesContext& p, int32_t id, int32_t flag);
// Whether a "Menu" value can be replayed: twelve integers, the switches 0
// or 1, the placement and the status display 0 to 2.
bool setting_menu_valid(const std::vector<int32_t>& menu);
// The menu state as it is now, for "Menu"; the elements whose replay no
// handler took keep their stored values.
std::vector<int32_t> file_current_menu_state(const FilesContext& p);

}  // namespace vp
