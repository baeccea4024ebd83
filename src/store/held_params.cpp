#include "store/held_params.h"

#include <algorithm>

#include "store/changed_flag.h"
#include "store/context.h"
#include "store/params.h"

namespace vp {

namespace {

// The value a Cancel gives back: the key's stored value as it stands, or,
// where it has none, its default, which stores none.
int32_t found_value(const Document& d, int32_t key) {
    if (const PRec* r = d.p.first_with_key(uint32_t(key))) return r->value;
    return doc_find_default_param(key).value_or(0);
}

// Stores the values holder found into params, in the order it took them.
void put_back_into(FactTable<PRec>& params, const HeldParams& held, int32_t holder) {
    for (const HeldParam& h : held.holds)
        if (h.holder == holder) doc_store_param_into(params, h.key, h.value);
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
    // What the document holds is unchanged: the flag stays as it is.
    for (int32_t key : keys) p.held_params.holds.push_back(HeldParam{holder, key, found_value(p.doc, key)});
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
