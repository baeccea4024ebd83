// What the checklists keep while the program runs: the loaded index, the
// check marks, the checklist shown last, the Back history and the row the
// Checklist dialog selects when it opens next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
    // A file that could not be read whole: its first rewrite keeps the old
    // file as its ".BAK" copy, so that what could not be read is not lost.
    std::string index_unreadable;
    bool marks_unreadable = false;
    // The checklist shown last, the Back history (oldest first) and the row
    // of the description list to select at the next opening.
    std::optional<std::string> curr_file;
    std::vector<ClistBackRec> back;
    std::optional<int32_t> prev_list;
};

}  // namespace vp
