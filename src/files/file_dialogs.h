// The dialogs of the document files: File Settings (the files the program
// uses, the backup copies and where a document's files are looked for
// first), More Files (every document opened in this run) and File
// Information (facts about the current document, its title and goal).
//
// Each is a modal dialog of the dialog service (platform/dialogs.h) with
// the main window as parent; the dialog service lists it among the open
// dialogs while it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/choosers.h"
#include "formats/command_ids.h"
#include "formats/fact_table.h"

class QWidget;

namespace vp {

struct FilesContext;
class Dialog;
class DialogValues;
struct Event;

// fileset_: one row of File Settings: its label (ending in "="), the file
// pattern Browse offers for it (empty: none) and its value.
struct FileSetRec {
    std::string label;
    std::string filter;
    std::string value;
    friend bool operator==(const FileSetRec&, const FileSetRec&) = default;
};

// curr_filetype_: the label of the row whose value the edit box holds.
struct FileSetLabelRec {
    std::string label;
    friend bool operator==(const FileSetLabelRec&, const FileSetLabelRec&) = default;
};

struct FileDialogsState {
    FactTable<FileSetRec> fileset;
    FactTable<FileSetLabelRec> curr_filetype{FactKind::single};
    // The rows as File Settings showed them when it opened.
    std::vector<FileSetRec> fileset_opened;
    // The file and printer choosers; null: the Qt dialogs.
    std::unique_ptr<PlatformChoosers> choosers;
};

// The choosers in use: the installed ones, or the Qt dialogs.
PlatformChoosers& file_choosers(FilesContext& p);

// ---- File Settings
inline constexpr int32_t fileset_list = 10448;
inline constexpr int32_t fileset_edit = 10449;
inline constexpr int32_t fileset_browse = 10443;
inline constexpr int32_t fileset_search_current_first = 10450;
inline constexpr int32_t fileset_backup_bak = 10444;
inline constexpr int32_t fileset_backup_minutes = 10445;
inline constexpr int32_t fileset_backup_bk2 = 10446;

// A row of File Settings: its label, the settings key it edits and the
// pattern Browse offers (empty: Browse is off for it).
struct FileSettingsRow {
    std::string_view label;
    std::string_view key;
    std::string_view filter;
};
// The ten rows, in the order they are added.
extern const FileSettingsRow file_settings_rows[10];

// The longest value a row takes.
inline constexpr size_t fileset_value_limit = 255;

// Runs File Settings over parent; after OK the settings, the backup options
// and the document's search order are stored. False without showing
// anything when "Backup" is not a list of three numbers.
bool file_settings_dialog(FilesContext& p, QWidget* parent);
// The dialog's handler.
bool dlg_file_settings_eh(FilesContext& p, Dialog& d, const Event& e);
// The values of the ten rows as the dialog shows them at opening: each key's
// setting, else its default.
std::vector<FileSetRec> file_settings_initial_rows(FilesContext& p);
// The row with this label; nothing when there is none.
std::optional<FileSetRec> file_settings_row(const FilesContext& p, std::string_view label);
// Fills the dialog's list with one line (label and value) for every row.
void file_settings_fill_list(const FilesContext& p, Dialog& d);
// What is wrong with a row's value ("" when nothing), in UTF-8: empty,
// longer than fileset_value_limit characters, a project path that climbs
// with "..", or a value the settings file cannot hold (files/settings.h).
std::string file_settings_refusal(const FileSetRec& row);
// The OK processing, after the dialog has closed with OK.
void file_settings_apply(FilesContext& p, const DialogValues& values);

// ---- More Files
inline constexpr int32_t more_files_list = 10471;

// Runs More Files over parent: the documents opened in this run, the most
// recent first. Open, or a double click on a line, opens the one selected
// through the open road. True when a document was opened.
bool file_more_files_dialog(FilesContext& p, QWidget* parent);

// ---- File Information
inline constexpr int32_t fileinfo_title = 10476;
inline constexpr int32_t fileinfo_goal = 10478;
inline constexpr int32_t fileinfo_text = 10474;
inline constexpr int32_t fileinfo_source = 10473;
// The first line of the goal list: "<Unknown>" padded to the width of an
// object line's label, then 0.
inline constexpr std::string_view fileinfo_unknown_goal = "<Unknown>           0";

// "Vorn98 or 99 Format" for release 0, otherwise formatted.
std::string file_format_release_name(int32_t release, std::string_view formatted);
// The information text of the current document: its name, format, last
// change and size, and the counts the view gives; "file not on disk" in
// place of the date and the size when its file is not there. Nothing when
// no document is current. In UTF-8, as the name (formats/codec.h).
std::optional<std::string> file_info_text(FilesContext& p);
// The goal list: "<Unknown>" first, then the document's object lines sorted.
std::vector<std::string> file_info_goal_list(const FilesContext& p);
// Runs File Information over parent. True when it was closed with OK and
// the title and goal were stored; false when it was closed otherwise, or
// when there is no current document (nothing is shown then). Source closes
// it and runs the Source Editor command.
bool file_show_info_dialog(FilesContext& p, QWidget* parent);
// Stores the title and the goal from the dialog's values.
void file_info_apply(FilesContext& p, const DialogValues& values);

}  // namespace vp
