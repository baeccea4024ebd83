// The undo and clipboard section: the last edit step, whether it can be
// undone or redone, the records before and after it, and the records staged
// for the clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "formats/fact_table.h"
#include "store/records.h"

namespace vp {

// last_do_: the code and name of the last recorded step.
struct LastDoRec {
    int32_t code = 0;
    std::string name;
    friend bool operator==(const LastDoRec&, const LastDoRec&) = default;
};

// can_undo_, can_redo_: present when a step can be undone or redone.
struct FlagRec {
    friend bool operator==(const FlagRec&, const FlagRec&) = default;
};

struct UndoState {
    FactTable<LastDoRec> last_do{FactKind::single};
    FactTable<FlagRec> can_undo{FactKind::single};
    FactTable<FlagRec> can_redo{FactKind::single};
    // The records of a step and of a Copy pass from one table to the next
    // (a Delete fills `before` right after a Copy emptied `clipbd`): the
    // nodes one frees serve the others.
    FactTable<DocRecord>::NodePool records_pool;
    FactTable<DocRecord> after{records_pool};
    FactTable<DocRecord> before{records_pool};
    FactTable<DocRecord> clipbd{records_pool};
};

}  // namespace vp
