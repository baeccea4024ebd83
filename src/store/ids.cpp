#include "store/ids.h"

#include <algorithm>

namespace vp {
namespace {

// The counter runs past 65535 only in a very long session. Rather than hand
// out 0 (which means "no item") or an id that is still in use, it then takes
// the lowest free id, and from then on the next free id after the last one.
template <class R>
uint16_t next_id(const FactTable<R>& table, FactTable<RefRec>& ref, uint32_t largest_floor, uint64_t& full_at) {
    // A table found full stays full until it changes: many ids asked of a
    // full table (a chart of many rows) cost a look each, not a search.
    if (full_at == table.generation()) return 0;
    uint32_t next;
    if (const RefRec* r = ref.first()) {
        next = uint32_t(r->id) + 1;
        ref.clear();
    } else {
        // The id index knows the largest id in use without a pass over the
        // records.
        next = std::max<uint32_t>(largest_floor, uint32_t(table.largest_small_key().value_or(0))) + 1;
    }
    // Past 65535, or where the counter meets an id in use (after a wrap the
    // counter runs through ids that may still be taken), the next free id
    // from there on is taken, wrapping to 1 once.
    if (next > 0xFFFF || table.first_with_key(next)) {
        const uint32_t from = next > 0xFFFF ? 1 : next;
        next = 0;
        for (uint32_t i = 0; i < 0xFFFF; ++i) {
            const uint32_t id = (from - 1 + i) % 0xFFFF + 1;
            if (!table.first_with_key(id)) {
                next = id;
                break;
            }
        }
        if (next == 0) {
            full_at = table.generation();
            return 0;
        }
    }
    ref.append(RefRec{uint16_t(next)});
    return uint16_t(next);
}

}  // namespace

uint16_t doc_new_object_id(const Document& d, ViewState& v) { return next_id(d.j, v.ref1, 0, v.objects_full_at); }

uint16_t doc_new_shape_id(const Document& d, ViewState& v) { return next_id(d.s, v.ref2, 1, v.shapes_full_at); }

}  // namespace vp
