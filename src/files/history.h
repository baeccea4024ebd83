// The document history of one run: the documents opened in this run with
// their sequence numbers, the Back and Forward stacks, the four recent-file
// items of the File menu, whether the document needs saving, and the main
// window's caption.
//
// The current document itself (currentvrn_) is kept with the store
// (store/current_document.h); this module and the open road (files/open.h) are the
// only writers of the history. Names are stored as the caller gives them and
// compared byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/command_ids.h"
#include "formats/fact_table.h"

namespace vp {

struct FilesContext;

// largest_fileseq_, backwardvrn_, forwardvrn_: a sequence number.
struct SeqRec {
    int32_t seq = 0;
    friend bool operator==(const SeqRec&, const SeqRec&) = default;
};

// openedvrn_: a document opened in this run (most recent first). Number 0
// with the empty name is a placeholder that lives only inside the rebuild of
// the recent-file items and the settings save.
struct OpenedRec {
    int32_t seq = 0;
    std::string name;
    friend bool operator==(const OpenedRec&, const OpenedRec&) = default;
};

// file4_: the sequence number a recent-file item stands for.
struct RecentItemRec {
    int32_t menu_id = 0;
    int32_t seq = 0;
    friend bool operator==(const RecentItemRec&, const RecentItemRec&) = default;
};

struct HistoryState {
    // The highest sequence number handed out in this run.
    FactTable<SeqRec> largest_fileseq{FactKind::single};
    // The Back and Forward stacks; the first record is the top.
    FactTable<SeqRec> backwardvrn;
    FactTable<SeqRec> forwardvrn;
    FactTable<RecentItemRec> file4;
    FactTable<OpenedRec> openedvrn;
};

// The main-menu commands of the history.
inline constexpr int32_t recent_item_count = 4;

inline constexpr std::string_view window_title_format = "Vornpad - %s %s";
inline constexpr std::string_view gosub_title_format = "Subwindow of: %s";
// The text of recent-file item n (1..4): its accelerator, a blank and the
// document's name.
inline constexpr std::string_view recent_item_format = "&% %s";

// ---- numbering
// The number for name: 1 while the opened list is empty; the number of the
// first entry of that name; otherwise a new number from the counter.
int32_t file_seq_for_name(FilesContext& p, const std::string& name);
// When a document is current, takes its record away and pushes its number
// onto the Back stack.
void file_push_current_back(FilesContext& p);
// The opened list, front first.
std::vector<OpenedRec> file_each_opened(const FilesContext& p);
// Seeds the history of a run from the four most recent documents of the
// last one: the opened list (4, f[0]) .. (1, f[3]), f[0] current under 4, the
// counter at 4; then rebuilds the recent-file items.
void file_seed_history(FilesContext& p, const std::vector<std::string>& recent);

// ---- changed flag
// Whether the document has unsaved changes and is not locked.
bool file_needs_save(const FilesContext& p);

// ---- Back and Forward
enum class HistoryDirection { back = 0, forward = 1 };
// File > Back and File > Forward: asks to save a changed document, then
// loads the previous or next document of the history. The current document
// moves only when the other one has been loaded.
void file_go_back_forward(FilesContext& p, HistoryDirection direction);
// Whether Back can act: the Back stack is not empty or the label box is open.
bool file_can_go_back(const FilesContext& p);
bool file_can_go_forward(const FilesContext& p);

// ---- caption and names
// The caption, in UTF-8 (the name is held as UTF-8, formats/codec.h; the
// title and the ID texts are the document's 8-bit text): with Gosub returns
// pending, "Subwindow of: " and their ID texts, oldest first, joined by "|"
// (a text longer than 20 characters cut to 10 and "..."); otherwise
// "Vornpad - ", the name, a blank and the title.
std::string file_window_title(std::string_view name, std::string_view title, const std::vector<std::string>& gosub);
// Sets the main window's caption for the document name.
void file_set_window_title(FilesContext& p, const std::string& name);
// A name ending in ".ide" ends in ".vrn" instead; one whose file part has
// no point gets ".vrn" (a point in a folder's name does not count); one
// ending in ".vrn" stays. Any other name shows "File extension not valid"
// and comes back unchanged. The endings compare exactly.
std::string file_ensure_vrn_extension(std::string_view name);
// The home document: the setting "HomeFile", else the program directory's
// "index.vrn".
std::string file_home_file_name(const FilesContext& p);
// The document behind recent-file item menu_id; empty when it names none.
std::string file_recent_file_name(const FilesContext& p, int32_t menu_id);

// ---- recent-file items
// Rebuilds the four recent-file items from the front of the opened list:
// the first four entries that name existing files stay in front, the rest
// of the four leave the list; the items show and open them.
void file_rebuild_recent_menu(FilesContext& p);
// Appends four placeholder entries to the opened list.
void file_pad_recent_list(FilesContext& p);

}  // namespace vp
