// The undo and clipboard section: the last edit step, whether it can be
// undone or redone, the records before and after it, and the records staged
// for the clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Where a record a step kept stood in its table when the step began:
// just before another record the step kept (its index among the kept),
// before the first record with a key the step did not keep, or last; or
// not known (records of other kinds, and those added to the step later).
// key is the kept record's own key, which tells that the place belongs to it.
struct UndoPlace {
    enum class Kind : uint8_t { unknown, last, before_kept, before_key };
    Kind kind = Kind::unknown;
    uint32_t kept = 0;
    uint64_t next_key = 0;
    uint64_t key = 0;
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
    // The places of the objects, links and shapes of `before`, in its
    // order, for a step that asked for them; they belong to `before` while
    // its generation is places_of.
    std::vector<UndoPlace> before_places;
    uint64_t places_of = 0;
    FactTable<DocRecord> clipbd{records_pool};
};

}  // namespace vp
