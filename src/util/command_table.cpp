/*
 * Maps command ids to functions held in ordered rows; row order decides which empty row a fill
 * takes and which function sees an id first.
 */
#include "util/command_table.h"

#include <stdexcept>

namespace vp {

void CommandTable::fill(std::string_view owner, int32_t first_id, CommandRun run) {
    for (CommandRow& row : rows_) {
        if (row.first_id != first_id || !row.owner || owner != row.owner) continue;
        // With two rows of the same owner and first id, the second call fills the later one.
        if (row.run) continue;
        row.run = std::move(run);
        return;
    }
    throw std::logic_error("command table: " + std::string(owner) + " has no empty row at " +
                           std::to_string(first_id));
}

std::vector<std::string> CommandTable::empty_rows() const {
    std::vector<std::string> out;
    for (const CommandRow& row : rows_)
        if (row.owner && !row.run) out.push_back(std::string(row.owner) + ": " + row.command);
    return out;
}

bool CommandTable::dispatch(int32_t id) const {
    for (const CommandRow& row : rows_) {
        if (id < row.first_id || id > row.last_id) continue;
        if (!row.run) {
            // An owned empty row stops the search even when a later row covers the id.
            if (row.owner) return false;
            continue;
        }
        switch (row.run(id)) {
        case ClauseOutcome::handled: return true;
        case ClauseOutcome::failed: return false;
        case ClauseOutcome::declined: break;
        }
    }
    return false;
}

}  // namespace vp
