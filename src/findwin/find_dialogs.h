// The Find Objects and Find Links dialogs.
//
// Find Objects is modeless: its list follows every keystroke and every
// filter. The open document is searched as it stands in memory; the other
// documents of its folder ("Cur Path") are read into stores of their own,
// so that a search, a Contents run or a row choice never empties the open
// document nor reads it back from its file, and its unsaved edits stay.
//
// Find Links is modal and lists the links of the view's last paint. A
// search of many links runs in steps between which the program answers its
// events, and its list fills from the top in blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "search/find_links.h"
#include "search/find_objects.h"

class QWidget;

namespace vp {

struct PropertiesContext;
class Dialog;
struct Event;

// Controls of the Find Objects dialog.
inline constexpr int findobj_ctl_list = 10267;
inline constexpr int findobj_ctl_cur_level = 10268;
inline constexpr int findobj_ctl_cur_shape = 10269;
inline constexpr int findobj_ctl_cur_color = 10270;
inline constexpr int findobj_ctl_effects = 10271;
inline constexpr int findobj_ctl_causes = 10272;
inline constexpr int findobj_ctl_search = 10273;
inline constexpr int findobj_ctl_cur_path = 10274;
inline constexpr int findobj_ctl_contents = 10275;

// Controls of the Find Links dialog.
inline constexpr int findlink_ctl_list = 10342;
inline constexpr int findlink_ctl_search = 10344;
inline constexpr int findlink_ctl_cur_color = 10346;
inline constexpr int findlink_ctl_cur_shape = 10347;
inline constexpr int findlink_ctl_cur_style = 10348;
inline constexpr int findlink_ctl_all = 10350;
inline constexpr int findlink_ctl_current = 10351;
inline constexpr int findlink_ctl_across = 10352;
inline constexpr int findlink_ctl_change = 10353;

// The question before Contents replaces a file.
inline constexpr const char* findobj_replace_question = "The file %s exists already. Replace it?";
inline constexpr const char* findlink_none_selected = "No link selected";

// The caption while a search reads the folder's documents: how many of
// them it has read.
inline constexpr const char* findobj_reading_caption = "Find Objects: %s of %s documents read";

// What Find Objects keeps: the last search text (lower case) for the whole
// run, and while the dialog is open its rows and the other documents read.
struct FindObjectsState {
    std::string searchword;
    std::vector<FoundObject> rows;
    OtherDocuments others;
    // A search is reading documents (the program answers meanwhile): a
    // keystroke or a filter then asks for the search again once it is done.
    bool searching = false;
    bool search_again = false;
    // How often a search that reads documents shows its progress and lets
    // the program answer.
    int progress_interval_ms = 50;
};

// Opens the Find Objects dialog under parent. False, opening nothing, while
// one is open (or a closed one's search still reads), when no document is
// current, or when the save question for a changed document is cancelled.
bool findobj_dialog(PropertiesContext& p, FindObjectsState& s, QWidget* parent);
bool dlg_find_objects_eh(PropertiesContext& p, FindObjectsState& s, Dialog& win, const Event& e);
// Runs the search with the dialog's settings and refills the list. The
// documents of the folder not yet read are read first; while that takes
// time, the caption counts them every 50 ms (progress_interval_ms) and the
// program answers its events (a search asked for meanwhile runs once this one is done). The
// rows come in the list's order without sorting the kept documents' rows.
void findobj_search(PropertiesContext& p, FindObjectsState& s, Dialog& win);
// Shows the object of the selected row. A row of the open document only
// moves the view; a row of another document makes that document current
// first (after the save question for a changed one; Cancel stays). False
// when nothing is shown: no row, a file or object that is gone, a Cancel.
bool findobj_goto_row(PropertiesContext& p, FindObjectsState& s, Dialog& win);
// Writes the listed objects' IDs and contents into the ".txt" file beside
// the current document (CR LF line ends, atomically; an existing file only
// after Yes) and opens it in a text window. False when nothing is written.
bool findobj_contents(PropertiesContext& p, FindObjectsState& s, Dialog& win);

// What Find Links keeps while it is open: the rows of its search, in the
// drawing order of their links, and their positions in the list's order as
// far as the list holds them; and the search that is still running.
struct FindLinksState {
    FindLinksState();
    ~FindLinksState();
    std::vector<LinkRow> rows;
    std::vector<uint32_t> listed;
    // The program answers its events after a step of this many
    // milliseconds (and at least this many rows), and the list takes this
    // many rows at once.
    int step_ms = 30;
    int block_rows = 2048;
    struct Run;
    std::unique_ptr<Run> run;
};

// The ID text of the first marked object that exists; empty when none.
std::string findlink_initial_text(const PropertiesContext& p);
// Runs the Find Links dialog under parent; true when it ended with OK.
bool findlink_dialog(PropertiesContext& p, QWidget* parent);
bool dlg_links_eh(PropertiesContext& p, FindLinksState& s, Dialog& win, const Event& e);
// Starts a search with the dialog's settings over the links of the last
// paint, in place of one that still runs, and takes its first step: the
// list empties, then takes the rows (alphabetically, letter case ignored)
// from the top. What a step leaves runs after the events that wait.
void findlink_search(PropertiesContext& p, FindLinksState& s, Dialog& win);
// Whether a search still runs (its list is not whole yet).
bool findlink_searching(const FindLinksState& s);
// Makes the selected row's link the only marked link; false without one.
bool findlink_select_row(PropertiesContext& p, const FindLinksState& s, Dialog& win);
// Opens Link Properties for the selected row's link, or says that no link
// is selected.
void findlink_change_selected(PropertiesContext& p, const FindLinksState& s, Dialog& win);

}  // namespace vp
