// The main menu's command table: its rows in their fixed order, each taking
// a range of command ids. A row is filled when the program is made, by the
// library that owns its work: the commands fill their own rows, and each
// window library fills the rows that open its windows, so that a menu
// command reaches its window without the commands knowing the window.
//
// A row is filled once, by its owner; any other fill is a wiring mistake
// and throws at start-up. Where one command has several rows, the earlier
// ones are guards for one case each.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/clause_outcome.h"

namespace vp {

using CommandRun = std::function<ClauseOutcome(int32_t id)>;

struct CommandRow {
    int32_t first_id;
    int32_t last_id;
    const char* command;  // the menu item
    const char* owner;    // the library that fills the row; null for a row
                          // nothing fills (taken before the dispatch)
    CommandRun run;
};

class CommandTable {
public:
    CommandTable() = default;
    explicit CommandTable(std::vector<CommandRow> rows) : rows_(std::move(rows)) {}

    // Fills the row of owner that starts at first_id. Throws
    // std::logic_error when owner has no such row or the row is filled.
    void fill(std::string_view owner, int32_t first_id, CommandRun run);
    // "owner: command" of each row with an owner that is still empty.
    std::vector<std::string> empty_rows() const;
    // Offers id to its rows in order: true when one handled it, false when
    // one failed or none took it. A row whose owner has not filled it fails
    // the command: nothing ran.
    bool dispatch(int32_t id) const;

    const std::vector<CommandRow>& rows() const { return rows_; }

private:
    std::vector<CommandRow> rows_;
};

}  // namespace vp
