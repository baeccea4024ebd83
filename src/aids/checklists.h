// The checklists without their windows: the index in use and its file, the
// line files, the check marks and their file, the lookups the dialogs make,
// the entries other parts call (clist_names, clist_file_of) and the search
// that opens a named checklist.
//
// Names: a checklist's File is lower-cased when the index is loaded and
// stays the key of its marks. A relative File is looked for in the folder
// of an index the user keeps elsewhere, then in the program directory, then
// among the shipped files; in each folder the exact name first, else a file
// whose name matches it in any case. A name is absolute when it starts with
// '/'. Reading never creates a file.
//
// Failures are shown and never stop the caller: a file that cannot be read
// "Loading %s", one that cannot be written "Saving %s", each with its
// number; what was read before the fault stays loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aids/checklist_state.h"

namespace vp {

struct AidsContext;

// ---- the index
// The index file of the document's index kind: the setting "Checklist"
// (standard) or "ChecklistUser" (user defined); a relative value is read
// from the program directory, or from the shipped files while the program
// directory has no copy of its own.
std::string clist_index_path(const AidsContext& p);
// Where the index of the kind is written: a relative value in the program
// directory.
std::string clist_index_write_path(const AidsContext& p);
// Loads the index when no index_ record is loaded. A missing file is an
// empty index.
void clist_load_index(AidsContext& p);
// Drops every index_ and topic_ record, so that the next use reads the file.
void clist_drop_index(AidsContext& p);

// ---- lookups (exact, byte for byte)
const ClistIndexRec* clist_entry_by_file(const AidsContext& p, const std::string& file);
const ClistIndexRec* clist_entry_by_description(const AidsContext& p, const std::string& description);
// The name of a topic, nothing when it has no record.
std::optional<std::string> clist_topic_name(const AidsContext& p, int32_t topic_no);
// The descriptions of the entries whose topics pass the filter, in the
// order of the Checklist dialog's sorted list.
std::vector<std::string> clist_listed_descriptions(const AidsContext& p, uint32_t mask);
// Every File of the index, sorted as the Checklist Editor lists them.
std::vector<std::string> clist_sorted_files(const AidsContext& p);

// ---- entries for other parts
// Loads the index when needed; every Description in index order.
std::vector<std::string> clist_names(AidsContext& p);
// The File of the first entry with the Description; nothing when none has
// it. An empty Description drops the index_ records and answers "".
std::optional<std::string> clist_file_of(AidsContext& p, const std::string& description);

// ---- line files
// The text of a checklist's line file, found as told above; "<name> not
// found" when it is found nowhere (an absolute name too).
std::string clist_read_list_file(AidsContext& p, const std::string& file);
// The file a relative or absolute name reads from; nothing when none. The
// name is one the index stores (its 8-bit text, formats/codec.h); the file
// found is a name of the system.
std::optional<std::string> clist_find_list_file(const AidsContext& p, const std::string& file);
// The existing file of the folder whose name is name, else one whose name
// equals it in any case; nothing when there is none.
std::optional<std::string> clist_file_in_folder(const std::string& folder, const std::string& name);

// ---- check marks
// Reads vornmind.chk once per run when it exists. A file that cannot be
// read whole is reported; what was read of it stays.
void clist_load_marks(AidsContext& p);
// Replaces the current checklist's marks by rows (none: drops them).
void clist_store_marks(AidsContext& p, const std::vector<int32_t>& rows);
// Writes every mark to vornmind.chk, atomically. A file that could not be
// read whole is replaced only when the user says Yes to it (its contents
// are then kept beside it, files/file_io.h), asked once the marks differ
// from those read of it; after a No it stays for the run.
void clist_save_marks(AidsContext& p);
// The stored rows of a checklist that lie within count rows; nothing when
// it has no stored marks.
std::optional<std::vector<int32_t>> clist_restore_rows(const AidsContext& p, const std::string& file, int32_t count);
// Removes every mark of a file from the table.
void clist_forget_marks(AidsContext& p, const std::string& file);
std::string clist_marks_path(const AidsContext& p);

// ---- the state of the Checklist dialog
void clist_set_current(AidsContext& p, const std::string& file);
// Sets the remembered row to the row the Description has in the sorted
// list of every description; nothing when it is not in the index.
void clist_remember_position(AidsContext& p, const std::string& description);

// ---- opening a named checklist
// Finds the checklist of the file name in the index in use, else in the
// other index (which then becomes the one in use), else, for a name with a
// folder, by its bare file name the same way. Found: the topic filter is
// cleared, its row remembered, and the answer is true. Not found: the
// index kind in use before is back, "Cannot find %s in Checklist Index
// file" is shown and the answer is false.
bool clist_find_for_open(AidsContext& p, const std::string& file);

// ---- the Checklist Editor's changes (in memory until clist_save_index)
// Replaces the entry of file with the description and topics, keeping its
// reserved number, and moves it to the front. False when there is none.
bool clist_edit_entry(AidsContext& p, const std::string& file, const std::string& description, uint16_t topics);
enum class ClistAddAnswer { added, name_taken, description_taken, bad_name };
// Adds a checklist (name lower-cased) at the front of the index and creates
// its empty line file in the program directory when missing; names topics 1
// and 2 when they have no record. Refuses a name or a description already
// in the index, and a relative name that leads out of the program
// directory, with their messages.
ClistAddAnswer clist_add_entry(AidsContext& p, const std::string& name, const std::string& description);
// Removes the first entry of file and its marks; the line file stays.
bool clist_delete_entry(AidsContext& p, const std::string& file);
// Sets the sixteen topic names, then writes the index to its file: every
// index_ record in order, then the topic_ records. False (after "Saving
// %s") when it cannot be written, or when it could not be read whole and
// the user did not say Yes to replacing it; the table keeps the changes
// either way.
bool clist_save_index(AidsContext& p, const std::vector<std::string>& topic_names);

}  // namespace vp
