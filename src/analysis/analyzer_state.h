// The Analyzer's state: the current scope, what it remembers between two
// openings, the running and stop flags, the pending re-run and the texts and
// items an analysis has not consumed yet. One object, held by the program.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vp {

// The scope the analyses read: its text as it was read and its object
// (0: the whole document).
struct AnalysisScope {
    std::string text;
    uint16_t obj_id = 0;
};

// One checklist line under count: its text, the occurrences found so far
// (0 to 16) and the characters of the text before the next search.
struct ChecklistItem {
    std::string item;
    int32_t count = 0;
    int32_t pos = 0;
};

struct AnalyzerState {
    // The current scope; none while the Analyzer is closed.
    std::optional<AnalysisScope> scope;
    // Kept from one opening to the next: the scope object and the Checklist row.
    uint16_t prev_obj_id = 0;
    int32_t prev_checklist_index = 0;
    // Whether the sequence numbers were shown when the Analyzer opened.
    std::optional<int32_t> prev_show_seq;
    // An analysis is running; a second start is ignored meanwhile.
    bool processing = false;
    // Stop was pressed: the running analysis ends at its next stop check.
    bool stop_pressed = false;
    // A re-run is scheduled.
    bool timer_pending = false;
    // The text the running analysis has not consumed yet; empty whenever no
    // analysis runs.
    std::deque<std::string> text_store;
    // The checklist lines of a frequency count, left behind by a listing
    // that was stopped until the next count.
    std::vector<ChecklistItem> checklist_items;
};

}  // namespace vp
