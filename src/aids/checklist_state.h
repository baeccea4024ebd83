// What the checklists keep while the program runs: the loaded index, the
// check marks, the checklist shown last, the Back history and the row the
// Checklist dialog selects when it opens next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aids/checklist_files.h"
#include "formats/fact_table.h"

namespace vp {

// A link line followed: the checklist left and the row of the link line.
struct ClistBackRec {
    std::string file;
    int32_t row = 0;
    friend bool operator==(const ClistBackRec&, const ClistBackRec&) = default;
};

struct ChecklistState {
    // The index in use (index_ and topic_ records).
    FactTable<ClistIndexRec> index;
    FactTable<ClistTopicRec> topics;
    // The marks of every checklist, as vornmind.chk holds them.
    FactTable<ClistChecksRec> checks;
    // vornmind.chk has been read in this run (or found missing).
    bool marks_loaded = false;
    // A file that could not be read whole (too large, damaged): the
    // program's own saving replaces it only when the user says Yes, and
    // keeps it first (files/file_io.h, file_may_replace_unread).
    std::string index_unreadable;
    bool marks_unreadable = false;
    // The marks read from a vornmind.chk that could not be read whole, each
    // checklist's rows in order of the checklists' names: while the marks
    // are these, a save has nothing to write and asks nothing.
    std::vector<std::pair<std::string, std::vector<int32_t>>> marks_as_read;
    // The user said No to replacing that file: it stays for the run.
    bool marks_file_kept = false;
    // The checklist shown last, the Back history (oldest first) and the row
    // of the description list to select at the next opening.
    std::optional<std::string> curr_file;
    std::vector<ClistBackRec> back;
    std::optional<int32_t> prev_list;
};

}  // namespace vp
