#include "store/held_params.h"

#include <algorithm>

#include "store/changed_flag.h"
#include "store/context.h"
#include "store/params.h"

namespace vp {

namespace {

// What a Cancel gives back: the key's stored value and the key of the
// record after it; where the key has no record, its default, which stores
// none.
HeldParam found(const Document& d, int32_t holder, int32_t key) {
    const PRec* r = d.p.first_with_key(uint32_t(key));
    if (!r) return HeldParam{holder, key, doc_find_default_param(key).value_or(0), std::nullopt};
    const PRec* next = d.p.next_of(*r);
    return HeldParam{holder, key, r->value, next ? std::optional<int32_t>(next->key) : std::nullopt};
}

// Where the key's record stands in the parameters; keys without one last.
size_t place_of_key(const Document& d, int32_t key) {
    size_t place = 0;
    for (const PRec& r : d.p.each()) {
        if (r.key == key) return place;
        ++place;
    }
    return place;
}

// Stores the values holder found into params, the last record first, so
// that a record given back goes before the one that followed it, given
// back already: each stands where it stood.
void put_back_into(FactTable<PRec>& params, const HeldParams& held, int32_t holder) {
    for (auto h = held.holds.rbegin(); h != held.holds.rend(); ++h)
        if (h->holder == holder) doc_store_param_into(params, h->key, h->value, h->next_key);
}

// The holders, the newest first: each one's holds were taken together.
std::vector<int32_t> holders_newest_first(const HeldParams& held) {
    std::vector<int32_t> holders;
    for (auto h = held.holds.rbegin(); h != held.holds.rend(); ++h)
        if (std::find(holders.begin(), holders.end(), h->holder) == holders.end()) holders.push_back(h->holder);
    return holders;
}

}  // namespace

void doc_hold_params(StoreContext& p, int32_t holder, std::span<const int32_t> keys) {
    // In the order their records stand (put_back_into). What the document
    // holds is unchanged: the flag stays as it is.
    std::vector<int32_t> in_place(keys.begin(), keys.end());
    std::stable_sort(in_place.begin(), in_place.end(),
                     [&](int32_t a, int32_t b) { return place_of_key(p.doc, a) < place_of_key(p.doc, b); });
    for (int32_t key : in_place) p.held_params.holds.push_back(found(p.doc, holder, key));
}

void doc_put_back_params(StoreContext& p, int32_t holder) {
    put_back_into(p.doc.p, p.held_params, holder);
    doc_release_params(p, holder);
}

void doc_release_params(StoreContext& p, int32_t holder) {
    std::vector<HeldParam>& holds = p.held_params.holds;
    const auto gone = std::remove_if(holds.begin(), holds.end(), [&](const HeldParam& h) { return h.holder == holder; });
    if (gone == holds.end()) return;
    holds.erase(gone, holds.end());
    // The values the dialog set may now differ from the file: the flag is
    // compared again once the event is over, as after a write of the tables.
    doc_note_table_change(p);
}

void doc_params_as_put_back(const StoreContext& p, FactTable<PRec>& params) {
    for (const PRec& r : p.doc.p.each()) params.append(r);
    for (int32_t holder : holders_newest_first(p.held_params)) put_back_into(params, p.held_params, holder);
}

}  // namespace vp
