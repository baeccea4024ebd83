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

// Where a record a step kept stood in its table (before the step for the
// records of `before`, after it for those of `after`): just before another
// record the step kept (its index among the kept), before the first record
// with a key the step did not keep, or last; or not known (records of other
// kinds, and those added to the step later). key is the kept record's own
// key, which tells that the place belongs to it; at is its place in the
// table then, which tells whether it moved.
struct UndoPlace {
    enum class Kind : uint8_t { unknown, last, before_kept, before_key };
    Kind kind = Kind::unknown;
    uint32_t kept = 0;
    uint64_t next_key = 0;
    uint64_t key = 0;
    FactPlace at;
};

// The items marked when a step began, by the keys their tables find them
// by: the step keeps what becomes of them even when they are no longer
// marked at its end.
struct UndoKeys {
    std::vector<uint16_t> objects;
    std::vector<uint16_t> shapes;
    std::vector<uint64_t> links;
    std::vector<int32_t> params;
    // The tables the step keeps whole, as they stood at the snapshot and
    // at the commit: the formula values, the points and the document's
    // values have no place of their own to find them by, and the order they
    // stand in is saved.
    bool formula_values = false;
    bool points = false;
    bool values = false;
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
    // The places of the objects, links, shapes, parameters and cluster
    // codes of `before`, in its order, for a step that asked for them; they
    // belong to `before` while its generation is places_of. The same of
    // `after`, for Redo.
    std::vector<UndoPlace> before_places;
    uint64_t places_of = 0;
    std::vector<UndoPlace> after_places;
    uint64_t after_places_of = 0;
    FactTable<DocRecord> clipbd{records_pool};
    // Between a snapshot and its commit: the items marked at the snapshot,
    // and the step recorded before it, given back when the commit finds
    // that nothing changed.
    bool snapshot_open = false;
    int open_steps = 0;  // UndoStep objects alive, the outermost first
    UndoKeys snapshot_keys;
    FactTable<DocRecord> held_after{records_pool};
    FactTable<DocRecord> held_before{records_pool};
    std::vector<UndoPlace> held_before_places, held_after_places;
    bool held_before_placed = false, held_after_placed = false;
};

}  // namespace vp
