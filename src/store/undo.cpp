#include "store/undo.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "store/context.h"
#include "store/document_dialogs_service.h"
#include "store/edit.h"
#include "store/level_range.h"
#include "store/notifier.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/unmark.h"
#include "store/view_edit_service.h"
#include "util/strings.h"

namespace vp {

namespace {

// Removes one document record equal to rec, field by field: a step keeps
// one copy per record, and an equal record that the step did not touch
// (two points alike after a level shift) must stay.
bool remove_equal(Document& d, const DocRecord& rec) {
    return std::visit([&](const auto& r) { return d.table<std::decay_t<decltype(r)>>().remove_record(r); }, rec);
}

// Puts a copy of the kept record into its table, at the front or at the
// end, and answers where it stands. A parameter keeps one record per key:
// one put back replaces what the key holds now.
const void* put_copy(Document& d, const DocRecord& rec, bool at_front) {
    return std::visit(
        [&](const auto& r) -> const void* {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, PRec>) {
                const int32_t key = r.key;
                d.p.remove_all_with_key(uint32_t(key), [key](const PRec& x) { return x.key == key; });
            }
            FactTable<R>& table = d.table<R>();
            if (at_front) return &table.prepend(r);
            return &table.append(r);
        },
        rec);
}

void insert_front(Document& d, const DocRecord& rec) { put_copy(d, rec, true); }

void append_back(Document& d, const DocRecord& rec) { put_copy(d, rec, false); }

// The level tally follows the records a step moves in and out of the
// document, when it described the document before the step.
class StepTally {
public:
    explicit StepTally(StoreContext& p) : p_(p), on_(level_tally_current(p)) {}
    void came(const DocRecord& r) {
        if (on_) level_tally_note(p_, r, 1);
    }
    void went(const DocRecord& r) {
        if (on_) level_tally_note(p_, r, -1);
    }
    void emptied() {
        if (on_) level_tally_clear(p_);
    }
    // The step's records are all in or out.
    void settle() {
        if (on_) level_tally_settle(p_);
    }

private:
    StoreContext& p_;
    bool on_;
};

void take_out(Document& d, const DocRecord& rec, StepTally& tally) {
    if (remove_equal(d, rec)) tally.went(rec);
}

// The records a step kept, read where they stand: the step's tables are not
// changed while its records are put into the document or taken out of it.
auto kept_records(const FactTable<DocRecord>& t) { return t.each(); }

// The records go back at the front of their tables in the order they were
// kept: the last is put in front first, so that each table holds them in
// their old order ahead of the rest.
void put_back_in_front(Document& d, const FactTable<DocRecord>& kept, StepTally& tally) {
    for (const DocRecord* r = kept.last(); r; r = kept.previous_of(*r)) {
        insert_front(d, *r);
        tally.came(*r);
    }
}

// The key of an object, link, shape, parameter or cluster code by which
// its table finds it; the other records have no place of their own.
uint64_t key_of(const JRec& r) { return r.id; }
uint64_t key_of(const BRec& r) { return link_key(r.from, r.to); }
uint64_t key_of(const SRec& r) { return r.id; }
uint64_t key_of(const PRec& r) { return uint32_t(r.key); }
uint64_t key_of(const CRec& r) { return r.id; }
template <class R>
constexpr bool has_place = std::is_same_v<R, JRec> || std::is_same_v<R, BRec> || std::is_same_v<R, SRec> ||
                           std::is_same_v<R, PRec> || std::is_same_v<R, CRec>;

// Whether a record may tell where another stands: a parameter the program
// computes goes wherever its count changes it, and a save writes it last;
// the marks' frames and the sequence's links come and go (a save drops
// them).
bool anchors(const PRec& r) { return !doc_is_computed_param(r.key); }
bool anchors(const SRec& r) { return !shape_is_marking(r); }
bool anchors(const BRec& r) { return !r.is_sequence_link(); }
template <class R>
bool anchors(const R&) {
    return true;
}

// The kept record's key, for the kinds that have a place.
std::optional<uint64_t> placed_key(const DocRecord& rec) {
    return std::visit(
        [](const auto& r) -> std::optional<uint64_t> {
            if constexpr (has_place<std::decay_t<decltype(r)>>) return key_of(r);
            return std::nullopt;
        },
        rec);
}

// The records of a step that kept their places go back where they stood:
// each just before the record that followed it then (a record of the step
// is put back first), or last. A record whose place is not known goes to
// the front, the last kept first, as the others do (Undo), or to the end
// in the order kept (Redo).
enum class Unplaced { to_front, to_end };
void put_back_in_place(Document& d, const FactTable<DocRecord>& kept, const std::vector<UndoPlace>& places,
                       StepTally& tally, Unplaced unplaced = Unplaced::to_front) {
    std::vector<const DocRecord*> records;
    for (const DocRecord& r : kept_records(kept)) records.push_back(&r);
    const size_t n = records.size();
    // The place of record i, when it is known and belongs to it.
    const auto place = [&](size_t i) -> const UndoPlace* {
        if (i >= places.size() || places[i].kind == UndoPlace::Kind::unknown) return nullptr;
        const bool own = std::visit(
            [&](const auto& r) {
                if constexpr (has_place<std::decay_t<decltype(r)>>) return key_of(r) == places[i].key;
                return false;
            },
            *records[i]);
        return own ? &places[i] : nullptr;
    };
    std::vector<const void*> put(n, nullptr);
    if (unplaced == Unplaced::to_front) {
        for (size_t i = n; i-- > 0;)
            if (!place(i)) {
                put[i] = put_copy(d, *records[i], true);
                tally.came(*records[i]);
            }
    } else {
        for (size_t i = 0; i < n; ++i)
            if (!place(i)) {
                put[i] = put_copy(d, *records[i], false);
                tally.came(*records[i]);
            }
    }
    // Puts back a run of kept records of one kind, each of which stood just
    // before the next, in one go: before what the last stood before.
    const auto put_back_run = [&](const std::vector<size_t>& run) {
        const UndoPlace& end = *place(run.back());
        std::visit(
            [&](const auto& first) {
                using R = std::decay_t<decltype(first)>;
                if constexpr (has_place<R>) {
                    FactTable<R>& table = d.table<R>();
                    const auto record = [&](size_t k) -> const R& { return std::get<R>(*records[run[k]]); };
                    // A parameter keeps one record per key: the one put back
                    // replaces what the key holds now.
                    if constexpr (std::is_same_v<R, PRec>)
                        for (size_t k = 0; k < run.size(); ++k)
                            table.remove_all_with_key(key_of(record(k)), [](const PRec&) { return true; });
                    const R* next = nullptr;
                    if (end.kind == UndoPlace::Kind::before_kept && end.kept < n)
                        next = static_cast<const R*>(put[end.kept]);
                    if (end.kind == UndoPlace::Kind::before_key) next = table.first_with_key(end.next_key);
                    std::vector<const R*> at;
                    at.reserve(run.size());
                    if (next) {
                        std::vector<R> copies;
                        copies.reserve(run.size());
                        for (size_t k = 0; k < run.size(); ++k) copies.push_back(record(k));
                        at = table.insert_run_before(next, std::move(copies));
                    } else if (end.kind == UndoPlace::Kind::last || unplaced == Unplaced::to_end) {
                        for (size_t k = 0; k < run.size(); ++k) at.push_back(&table.append(record(k)));
                    } else {
                        // What followed it is gone: to the front.
                        for (size_t k = run.size(); k-- > 0;) at.push_back(&table.prepend(record(k)));
                        std::reverse(at.begin(), at.end());
                    }
                    for (size_t k = 0; k < run.size(); ++k) put[run[k]] = at[k];
                }
            },
            *records[run.front()]);
        for (size_t i : run) tally.came(*records[i]);
    };
    for (size_t i = 0; i < n; ++i) {
        if (put[i] || !place(i)) continue;
        // This record and the kept records that followed it, up to one put
        // back already or one that followed none of them.
        std::vector<size_t> run{i};
        for (;;) {
            const UndoPlace& at = *place(run.back());
            const size_t j = at.kept;
            if (at.kind != UndoPlace::Kind::before_kept || j >= n || put[j] || !place(j) || run.size() > n) break;
            run.push_back(j);
        }
        put_back_run(run);
    }
}

// The effects a step has beyond its records: a moved object re-arranges the
// clusters, a changed parameter updates the open modeless dialogs.
void step_effects(StoreContext& p, const LastDoRec& last) {
    if (last.code != step_change) return;
    if (last.name == step_name_move_object) {
        if (p.services.view_edit) p.services.view_edit->view_send(vev_relayout, 0);
    } else if (last.name == step_name_change_para) {
        p.services.document_dialogs->dlgs_update_modeless();
    }
}

}  // namespace

namespace {

// Calls fn with each record of the marked items, in the order of a snapshot.
template <class Fn>
void each_marked_record(const StoreContext& p, Fn&& fn) {
    // An item can carry several marks (each member of a shape group one, a
    // level marked twice); its records are taken once, at its first mark,
    // so that Undo puts each back once. Object and shape ids are 16-bit, so
    // a bit per id tells which were taken without a lookup per mark.
    std::vector<bool> object_seen(65536), shape_seen(65536);
    std::unordered_set<uint64_t> seen;
    auto first = [&](uint64_t kind, uint32_t key) { return seen.insert(kind << 32 | key).second; };
    auto first_id = [](std::vector<bool>& taken, uint16_t id) {
        if (taken[id]) return false;
        taken[id] = true;
        return true;
    };
    for (const MarkedIdRec& m : doc_each_marked_object(p.registry)) {
        if (!first_id(object_seen, m.id)) continue;
        for (const JRec& j : doc_find_object(p.doc, m.id)) fn(j);
        for (const CRec& c : doc_find_cluster(p.doc, m.id)) fn(c);
    }
    // The rubber band and group frames only mark: no step keeps them.
    for (const MarkedIdRec& m : doc_each_marked_item_shape(p.registry, p.doc))
        if (first_id(shape_seen, m.id))
            for (const SRec& s : doc_find_shape(p.doc, m.id)) fn(s);
    for (const MarkedLinkRec& m : doc_each_marked_link(p.registry))
        if (first(2, uint32_t(m.from) << 16 | m.to))
            for (const BRec& b : doc_find_link(p.doc, m.from, m.to)) fn(b);
    for (const MarkedParaRec& m : p.registry.marked_para.each())
        if (first(3, uint32_t(m.key)))
            for (const PRec& r : doc_find_param(p.doc, m.key)) fn(r);
}

}  // namespace

std::vector<DocRecord> doc_marked_records(const StoreContext& p) {
    std::vector<DocRecord> out;
    each_marked_record(p, [&](const auto& r) { out.push_back(r); });
    return out;
}

void doc_copy_marked_records(const StoreContext& p, FactTable<DocRecord>& to) {
    // Each copy is made once, in the node that keeps it.
    each_marked_record(p, [&](const auto& r) {
        to.append_built([&](DocRecord& d) { d.template emplace<std::decay_t<decltype(r)>>(r); });
    });
}

std::vector<UndoPlace> doc_places_of(const Document& d, const std::vector<PlacedRecord>& records) {
    std::vector<UndoPlace> places(records.size());
    // The records of the step as they stand in their tables, by address.
    std::unordered_map<const void*, uint32_t> kept;
    for (size_t i = 0; i < records.size(); ++i)
        std::visit(
            [&](const auto& r) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(r)>, std::monostate>)
                    if (r) kept.emplace(r, uint32_t(i));
            },
            records[i]);
    // Where each stood: before what followed it.
    for (size_t i = 0; i < records.size(); ++i)
        std::visit(
            [&](const auto& r) {
                using P = std::remove_cv_t<std::remove_pointer_t<std::decay_t<decltype(r)>>>;
                if constexpr (has_place<P>) {
                    if (!r) return;
                    UndoPlace& at = places[i];
                    at.key = key_of(*r);
                    at.at = d.table<P>().place_of(*r);
                    const P* next = d.table<P>().next_of(*r);
                    while (next && !anchors(*next)) next = d.table<P>().next_of(*next);
                    if (!next) {
                        at.kind = UndoPlace::Kind::last;
                    } else if (const auto it = kept.find(next); it != kept.end()) {
                        at.kind = UndoPlace::Kind::before_kept;
                        at.kept = it->second;
                    } else {
                        at.kind = UndoPlace::Kind::before_key;
                        at.next_key = key_of(*next);
                    }
                }
            },
            records[i]);
    return places;
}

namespace {

// Each copy's record in the document as it stands now, found by its key
// and its fields (one record for one copy).
std::vector<PlacedRecord> records_of_copies(const Document& d, const FactTable<DocRecord>& copies) {
    std::vector<PlacedRecord> records;
    records.reserve(copies.size());
    std::unordered_set<const void*> taken;
    for (const DocRecord& copy : copies.each())
        records.push_back(std::visit(
            [&](const auto& c) -> PlacedRecord {
                using R = std::decay_t<decltype(c)>;
                if constexpr (has_place<R>) {
                    const R* r = d.table<R>().first_with_key(key_of(c), [&](const R& x) { return x == c && !taken.count(&x); });
                    if (r) taken.insert(r);
                    return r;
                }
                return std::monostate{};
            },
            copy));
    return records;
}

// Where each copy of the table stands in the document now.
std::vector<UndoPlace> places_of_copies(const Document& d, const FactTable<DocRecord>& copies) {
    return doc_places_of(d, records_of_copies(d, copies));
}

// The kind of a record in a step, with its key: what tells its item.
template <class R>
uint64_t item_of(uint64_t key) {
    return uint64_t(DocRecord(std::in_place_type<R>).index()) << 48 | key;
}
uint64_t item_of(const DocRecord& r, uint64_t key) { return uint64_t(r.index()) << 48 | key; }

// The records that are among the items marked at the snapshot but are not
// in `after` yet (no longer marked): what became of them belongs to the
// step, as it stands now.
void keep_what_became_of_the_snapshot(StoreContext& p) {
    UndoState& u = p.undo;
    std::unordered_set<uint64_t> in_after;
    for (const DocRecord& r : u.after.each())
        if (const std::optional<uint64_t> key = placed_key(r)) in_after.insert(item_of(r, *key));
    const auto copy = [&](const auto& rec) {
        u.after.append_built([&](DocRecord& d) { d.template emplace<std::decay_t<decltype(rec)>>(rec); });
    };
    // Each item once: true when the item is not in `after` yet.
    const auto missing = [&](uint64_t item) { return in_after.insert(item).second; };
    const UndoKeys& k = u.snapshot_keys;
    for (uint16_t o : k.objects)
        if (missing(item_of<JRec>(o))) {
            for (const JRec& j : doc_find_object(p.doc, o)) copy(j);
            for (const CRec& c : doc_find_cluster(p.doc, o)) copy(c);
        }
    for (uint16_t id : k.shapes)
        if (missing(item_of<SRec>(id)))
            for (const SRec& r : doc_find_shape(p.doc, id)) copy(r);
    for (uint64_t link : k.links)
        if (missing(item_of<BRec>(link)))
            for (const BRec& b : doc_find_link(p.doc, uint16_t(link >> 16), uint16_t(link & 0xFFFF))) copy(b);
    for (int32_t key : k.params)
        if (missing(item_of<PRec>(uint32_t(key))))
            for (const PRec& r : doc_find_param(p.doc, key)) copy(r);
    // The tables kept whole, as they stand now.
    if (k.formula_values)
        for (const FRec& r : p.doc.f.each()) copy(r);
    if (k.points)
        for (const XYRec& r : p.doc.xy.each()) copy(r);
    if (k.values)
        for (const QRec& r : p.doc.q.each()) copy(r);
}

// Takes out of a table of copies those marked in `gone`, and answers the
// places of the others: a place before a copy that went becomes a place
// before its record, which stays where it stood.
std::vector<UndoPlace> drop_copies(FactTable<DocRecord>& copies, const std::vector<UndoPlace>& places,
                                   const std::vector<bool>& gone) {
    std::vector<uint32_t> index(places.size(), 0);
    uint32_t next = 0;
    for (size_t i = 0; i < places.size(); ++i)
        if (!gone[i]) index[i] = next++;
    std::vector<UndoPlace> out;
    out.reserve(next);
    for (size_t i = 0; i < places.size(); ++i) {
        if (gone[i]) continue;
        UndoPlace at = places[i];
        if (at.kind == UndoPlace::Kind::before_kept && at.kept < places.size()) {
            if (gone[at.kept]) {
                at.kind = UndoPlace::Kind::before_key;
                at.next_key = places[at.kept].key;
            } else {
                at.kept = index[at.kept];
            }
        }
        out.push_back(at);
    }
    size_t i = 0;
    for (const DocRecord& r : copies.each())
        if (i < gone.size() && gone[i++]) copies.remove_this(&r);
    return out;
}

// Takes out of a table of copies those marked in `gone`, keeping the places
// of the others when they belong to the table.
void drop_copies_keeping_places(FactTable<DocRecord>& copies, std::vector<UndoPlace>& places, uint64_t& places_of,
                                const std::vector<bool>& gone) {
    if (places_of == copies.generation() && places.size() == copies.size()) {
        places = drop_copies(copies, places, gone);
        places_of = copies.generation();
        return;
    }
    size_t i = 0;
    for (const DocRecord& r : copies.each())
        if (gone[i++]) copies.remove_this(&r);
}

// A table the step keeps whole goes from the step when the step leaves it
// as it was, record for record in its order; otherwise the step keeps it
// all, so that Undo and Redo give it back in its order.
template <class R>
void drop_unchanged_table(UndoState& u) {
    const auto records_of = [](const FactTable<DocRecord>& copies, std::vector<bool>& mine) {
        std::vector<const R*> out;
        for (const DocRecord& r : copies.each()) {
            const R* rec = std::get_if<R>(&r);
            mine.push_back(rec != nullptr);
            if (rec) out.push_back(rec);
        }
        return out;
    };
    std::vector<bool> before_gone, after_gone;
    const std::vector<const R*> before = records_of(u.before, before_gone);
    const std::vector<const R*> after = records_of(u.after, after_gone);
    const bool same = std::equal(before.begin(), before.end(), after.begin(), after.end(),
                                 [](const R* a, const R* b) { return *a == *b; });
    if (!same || before.empty()) return;
    drop_copies_keeping_places(u.before, u.before_places, u.places_of, before_gone);
    drop_copies_keeping_places(u.after, u.after_places, u.after_places_of, after_gone);
}

void drop_unchanged_tables(UndoState& u) {
    if (u.snapshot_keys.formula_values) drop_unchanged_table<FRec>(u);
    if (u.snapshot_keys.points) drop_unchanged_table<XYRec>(u);
    if (u.snapshot_keys.values) drop_unchanged_table<QRec>(u);
}

// Takes out of the step every record that it holds before and after alike,
// the same in every field and in the same place of its table: a step keeps
// exactly what its command changed.
void drop_unchanged(UndoState& u) {
    if (u.places_of != u.before.generation() || u.after_places_of != u.after.generation()) return;
    if (u.before_places.size() != u.before.size() || u.after_places.size() != u.after.size()) return;
    std::vector<const DocRecord*> before, after;
    for (const DocRecord& r : u.before.each()) before.push_back(&r);
    for (const DocRecord& r : u.after.each()) after.push_back(&r);
    // The records after, by kind and key.
    std::unordered_multimap<uint64_t, size_t> after_of;
    for (size_t k = 0; k < after.size(); ++k)
        if (u.after_places[k].kind != UndoPlace::Kind::unknown) after_of.emplace(item_of(*after[k], u.after_places[k].key), k);
    std::vector<bool> before_gone(before.size()), after_gone(after.size());
    bool any = false;
    for (size_t i = 0; i < before.size(); ++i) {
        const UndoPlace& was = u.before_places[i];
        if (was.kind == UndoPlace::Kind::unknown) continue;
        const auto [first, last] = after_of.equal_range(item_of(*before[i], was.key));
        for (auto it = first; it != last; ++it) {
            const size_t k = it->second;
            if (after_gone[k] || !(u.after_places[k].at == was.at) || !(*after[k] == *before[i])) continue;
            before_gone[i] = after_gone[k] = true;
            any = true;
            break;
        }
    }
    if (!any) return;
    u.before_places = drop_copies(u.before, u.before_places, before_gone);
    u.places_of = u.before.generation();
    u.after_places = drop_copies(u.after, u.after_places, after_gone);
    u.after_places_of = u.after.generation();
}

// Exchanges the step's records and their places with those held aside;
// whether the places belong to their records goes with them.
void exchange_held(UndoState& u) {
    const bool before_placed = u.places_of == u.before.generation();
    const bool after_placed = u.after_places_of == u.after.generation();
    u.before.swap_records(u.held_before);
    u.after.swap_records(u.held_after);
    std::swap(u.before_places, u.held_before_places);
    std::swap(u.after_places, u.held_after_places);
    u.places_of = u.held_before_placed ? u.before.generation() : 0;
    u.after_places_of = u.held_after_placed ? u.after.generation() : 0;
    u.held_before_placed = before_placed;
    u.held_after_placed = after_placed;
}

// The records held aside, or those of an open snapshot, go.
void clear_held(UndoState& u) {
    u.held_before.clear();
    u.held_after.clear();
    u.held_before_places.clear();
    u.held_after_places.clear();
}

// The step recorded before a snapshot goes aside while the snapshot is
// open, and comes back when the snapshot's commit finds nothing changed.
void hold_recorded_step(UndoState& u) {
    clear_held(u);
    exchange_held(u);
    u.snapshot_open = true;
}

void give_back_held_step(UndoState& u) {
    exchange_held(u);
    clear_held(u);
    u.snapshot_open = false;
    u.snapshot_keys = {};
}

// The keys of the marked items, as the snapshot takes them.
UndoKeys marked_keys(const StoreContext& p) {
    UndoKeys k;
    for (const MarkedIdRec& m : doc_each_marked_object(p.registry)) k.objects.push_back(m.id);
    for (const MarkedIdRec& m : doc_each_marked_item_shape(p.registry, p.doc)) k.shapes.push_back(m.id);
    for (const MarkedLinkRec& m : doc_each_marked_link(p.registry)) k.links.push_back(link_key(m.from, m.to));
    for (const MarkedParaRec& m : p.registry.marked_para.each()) k.params.push_back(m.key);
    return k;
}

}  // namespace

void doc_keep_places(StoreContext& p) {
    UndoState& u = p.undo;
    u.before_places = places_of_copies(p.doc, u.before);
    u.places_of = u.before.generation();
}

void doc_keep_after_places(StoreContext& p) {
    UndoState& u = p.undo;
    u.after_places = places_of_copies(p.doc, u.after);
    u.after_places_of = u.after.generation();
}

void doc_take_snapshot(StoreContext& p) {
    UndoState& u = p.undo;
    // A snapshot taken while another is open (one left without its commit)
    // starts afresh; the step recorded before both stays aside.
    if (!u.snapshot_open) hold_recorded_step(u);
    u.before.clear();
    u.after.clear();
    doc_copy_marked_records(p, u.before);
    u.snapshot_keys = marked_keys(p);
    level_tally_step_begins(p);
    doc_keep_places(p);
}

void doc_commit_undo(StoreContext& p, const std::string& name) {
    UndoState& u = p.undo;
    doc_copy_marked_records(p, u.after);
    keep_what_became_of_the_snapshot(p);
    doc_keep_after_places(p);
    level_tally_step_ends(p);
    drop_unchanged_tables(u);
    drop_unchanged(u);
    if (u.before.empty() && u.after.empty()) {
        // Nothing changed: no step, and the one before stays to be undone.
        if (u.snapshot_open) give_back_held_step(u);
        return;
    }
    doc_record_step(p, step_change, name);
}

void doc_close_snapshot(UndoState& u) {
    u.snapshot_open = false;
    u.snapshot_keys = {};
    clear_held(u);
}

namespace {

// Adds to the open step the items marked now that it does not keep yet;
// with keep_before, it keeps their records as they stand now (items about
// to change), else only their keys (items the change created, which Undo
// takes away).
void join_marked(StoreContext& p, bool keep_before) {
    UndoKeys& k = p.undo.snapshot_keys;
    const UndoKeys now = marked_keys(p);
    // Each key is taken once: the first time it is met here or at the
    // snapshot.
    const auto first_time = [](const auto& kept) {
        using K = typename std::decay_t<decltype(kept)>::value_type;
        return [known = std::unordered_set<K>(kept.begin(), kept.end())](K key) mutable {
            return known.insert(key).second;
        };
    };
    const auto keep = [&](auto&& records) {
        if (keep_before)
            for (const auto& r : records) doc_keep_before(p, r);
    };
    auto new_object = first_time(k.objects);
    for (uint16_t id : now.objects)
        if (new_object(id)) {
            k.objects.push_back(id);
            keep(doc_find_object(p.doc, id));
            keep(doc_find_cluster(p.doc, id));
        }
    auto new_shape = first_time(k.shapes);
    for (uint16_t id : now.shapes)
        if (new_shape(id)) {
            k.shapes.push_back(id);
            keep(doc_find_shape(p.doc, id));
        }
    auto new_link = first_time(k.links);
    for (uint64_t link : now.links)
        if (new_link(link)) {
            k.links.push_back(link);
            keep(doc_find_link(p.doc, uint16_t(link >> 16), uint16_t(link & 0xFFFF)));
        }
    auto new_param = first_time(k.params);
    for (int32_t key : now.params)
        if (new_param(key)) {
            k.params.push_back(key);
            keep(doc_find_param(p.doc, key));
        }
}

}  // namespace

void doc_join_snapshot(StoreContext& p) { join_marked(p, true); }

void doc_join_created(StoreContext& p) { join_marked(p, false); }

namespace {

// A record kept now that records kept before stood in front of: they go
// back in front of its copy, which Undo puts back too, and no longer in
// front of the record with its key, which is not in the document while
// Undo puts them back.
void follow_kept_record(UndoState& u, const DocRecord& rec, uint64_t key) {
    const uint32_t index = uint32_t(u.before_places.size() - 1);
    size_t i = 0;
    for (const DocRecord& r : u.before.each()) {
        if (i >= index) break;
        UndoPlace& at = u.before_places[i++];
        if (at.kind == UndoPlace::Kind::before_key && at.next_key == key && r.index() == rec.index()) {
            at.kind = UndoPlace::Kind::before_kept;
            at.kept = index;
        }
    }
}

}  // namespace

void doc_keep_before(StoreContext& p, const DocRecord& rec) {
    UndoState& u = p.undo;
    const bool placed = u.places_of == u.before.generation() && u.before_places.size() == u.before.size();
    u.before.append(rec);
    if (!placed) return;
    // A record of a kind without a place needs no look at the others; one
    // with a place stands among the records kept so far.
    const std::optional<uint64_t> key = placed_key(rec);
    if (!key) u.before_places.emplace_back();
    else u.before_places.push_back(places_of_copies(p.doc, u.before).back());
    u.places_of = u.before.generation();
    if (key) follow_kept_record(u, rec, *key);
}

namespace {

// The whole table (its records, in order), as it stands now, joins the
// open step once.
template <class Records>
void keep_whole_table(StoreContext& p, bool& kept, Records&& records) {
    if (!p.undo.snapshot_open || kept) return;
    kept = true;
    for (const auto& r : records) doc_keep_before(p, r);
}

}  // namespace

void doc_keep_formula_values(StoreContext& p) {
    keep_whole_table(p, p.undo.snapshot_keys.formula_values, p.doc.f.each());
}

void doc_keep_formula_values_as(StoreContext& p, std::span<const FRec> as_they_were) {
    keep_whole_table(p, p.undo.snapshot_keys.formula_values, as_they_were);
}

void doc_keep_points(StoreContext& p) { keep_whole_table(p, p.undo.snapshot_keys.points, p.doc.xy.each()); }

void doc_keep_values(StoreContext& p) { keep_whole_table(p, p.undo.snapshot_keys.values, p.doc.q.each()); }

UndoStep::UndoStep(StoreContext& p, Places places)
    : p_(p), nested_(p.undo.open_steps > 0), exceptions_at_start_(std::uncaught_exceptions()) {
    ++p.undo.open_steps;
    if (nested_) {
        // A step made while another is open is part of it.
        doc_join_snapshot(p);
        return;
    }
    doc_edit_op(p, edit_snapshot);  // keeps the places
    if (places == to_front) p.undo.before_places.clear();
}

UndoStep::~UndoStep() {
    --p_.undo.open_steps;
    // Unwinding from an exception is no fault of the caller's.
    assert(committed_ || std::uncaught_exceptions() > exceptions_at_start_);
}

void UndoStep::commit(const std::string& name) {
    assert(!committed_);
    committed_ = true;
    // The step it is part of records it, with the items this change
    // created (marked now, and not kept by the step yet).
    if (nested_) doc_join_created(p_);
    else doc_commit_undo(p_, name);
}

void doc_set_param_undo(StoreContext& p, int32_t key, int32_t value) {
    mark_unmark_all(p);
    p.registry.marked_para.append(MarkedParaRec{key});
    UndoStep step(p);
    doc_set_param(p, key, value);
    step.commit(std::string(step_name_change_para));
    p.registry.marked_para.clear();
}

namespace {

// A snapshot still open when the user undoes or redoes (its change left
// without a commit) is abandoned: Undo and Redo act on the step recorded.
void abandon_open_snapshot(UndoState& u) {
    if (u.snapshot_open) give_back_held_step(u);
}

}  // namespace

void doc_undo(StoreContext& p) {
    UndoState& u = p.undo;
    if (!doc_can_undo(u)) return;
    abandon_open_snapshot(u);
    LastDoRec last = u.last_do.first() ? *u.last_do.first() : LastDoRec{};
    StepTally tally(p);
    switch (last.code) {
    case step_delete:
    case step_cut:
        if (u.places_of == u.before.generation()) put_back_in_place(p.doc, u.before, u.before_places, tally);
        else put_back_in_front(p.doc, u.before, tally);
        break;
    case step_clear:
        put_back_in_front(p.doc, u.before, tally);
        break;
    case step_paste:
        for (const DocRecord& r : kept_records(u.after)) take_out(p.doc, r, tally);
        break;
    case step_change:
        for (const DocRecord& r : kept_records(u.after)) take_out(p.doc, r, tally);
        if (u.places_of == u.before.generation()) put_back_in_place(p.doc, u.before, u.before_places, tally);
        else put_back_in_front(p.doc, u.before, tally);
        break;
    default:
        break;
    }
    tally.settle();
    step_effects(p, last);
    u.can_undo.clear();
    u.can_redo.clear();
    u.can_redo.append(FlagRec{});
    doc_announce(p, change_undo);
}

void doc_redo(StoreContext& p) {
    UndoState& u = p.undo;
    if (!doc_can_redo(u)) return;
    abandon_open_snapshot(u);
    LastDoRec last = u.last_do.first() ? *u.last_do.first() : LastDoRec{};
    StepTally tally(p);
    // The records after the step go where the step left them; without their
    // places, at the end of their tables.
    auto put_after_back = [&] {
        if (u.after_places_of == u.after.generation()) {
            put_back_in_place(p.doc, u.after, u.after_places, tally, Unplaced::to_end);
            return;
        }
        for (const DocRecord& r : kept_records(u.after)) {
            append_back(p.doc, r);
            tally.came(r);
        }
    };
    switch (last.code) {
    case step_clear:
        p.doc.clear();
        tally.emptied();
        break;
    case step_delete:
    case step_cut:
        for (const DocRecord& r : kept_records(u.before)) take_out(p.doc, r, tally);
        break;
    case step_paste:
        put_after_back();
        break;
    case step_change:
        for (const DocRecord& r : kept_records(u.before)) take_out(p.doc, r, tally);
        put_after_back();
        break;
    default:
        break;
    }
    tally.settle();
    step_effects(p, last);
    u.can_redo.clear();
    u.can_undo.clear();
    u.can_undo.append(FlagRec{});
    doc_announce(p, change_undo);
}

std::optional<std::string> doc_undo_menu_state(const UndoState& u, int32_t item) {
    if (item == edit_undo && doc_can_undo(u)) {
        const LastDoRec* last = doc_get_last_action(u);
        return last ? last->name : std::string();
    }
    if (item == edit_redo && doc_can_redo(u)) return std::string();
    return std::nullopt;
}

UndoMenuItems doc_undo_menu_items(const UndoState& u) {
    UndoMenuItems items;
    if (std::optional<std::string> name = doc_undo_menu_state(u, edit_undo)) {
        items.undo_enabled = true;
        items.undo_text = util_concat3("Undo ", *name, undo_menu_shortcut);
    }
    items.redo_enabled = doc_undo_menu_state(u, edit_redo).has_value();
    return items;
}

}  // namespace vp
