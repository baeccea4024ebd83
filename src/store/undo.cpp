#include "store/undo.h"

#include <cassert>
#include <exception>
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
// end. A parameter keeps one record per key: one put back replaces what the
// key holds now.
void put_copy(Document& d, const DocRecord& rec, bool at_front) {
    std::visit(
        [&](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, PRec>) {
                const int32_t key = r.key;
                d.p.remove_all_with_key(uint32_t(key), [key](const PRec& x) { return x.key == key; });
            }
            FactTable<R>& table = d.table<R>();
            if (at_front) table.prepend(r);
            else table.append(r);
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

// The key of an object, link or shape by which its table finds it; the
// other records have no place of their own.
uint64_t key_of(const JRec& r) { return r.id; }
uint64_t key_of(const BRec& r) { return link_key(r.from, r.to); }
uint64_t key_of(const SRec& r) { return r.id; }
template <class R>
constexpr bool has_place = std::is_same_v<R, JRec> || std::is_same_v<R, BRec> || std::is_same_v<R, SRec>;

// The records of a step that kept their places go back where they stood
// when it began: each just before the record that followed it then (a
// record of the step is put back first), or last; a record whose place is
// not known goes to the front, the last kept first, as the others do.
void put_back_in_place(Document& d, const FactTable<DocRecord>& kept, const std::vector<UndoPlace>& places,
                       StepTally& tally) {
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
    for (size_t i = n; i-- > 0;)
        if (!place(i)) {
            insert_front(d, *records[i]);
            tally.came(*records[i]);
        }
    const auto put_back = [&](size_t i) {
        const UndoPlace& at = *place(i);
        std::visit(
            [&](const auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (has_place<R>) {
                    FactTable<R>& table = d.table<R>();
                    const R* next = nullptr;
                    if (at.kind == UndoPlace::Kind::before_kept) next = static_cast<const R*>(put[at.kept]);
                    if (at.kind == UndoPlace::Kind::before_key) next = table.first_with_key(at.next_key);
                    if (at.kind == UndoPlace::Kind::last) put[i] = &table.append(r);
                    else if (next) put[i] = &table.insert_before(next, r);
                    else put[i] = &table.prepend(r);  // what followed it is gone
                }
            },
            *records[i]);
        tally.came(*records[i]);
    };
    for (size_t i = 0; i < n; ++i) {
        if (put[i] || !place(i)) continue;
        // The kept records that followed this one go back first.
        std::vector<size_t> chain{i};
        for (;;) {
            const UndoPlace& at = *place(chain.back());
            const size_t j = at.kept;
            if (at.kind != UndoPlace::Kind::before_kept || j >= n || put[j] || !place(j) || chain.size() > n) break;
            chain.push_back(j);
        }
        for (auto k = chain.rbegin(); k != chain.rend(); ++k)
            if (!put[*k]) put_back(*k);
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
                    const P* next = d.table<P>().next_of(*r);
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

void doc_keep_places(StoreContext& p) {
    UndoState& u = p.undo;
    // Each copy's record where it stands in its table.
    std::vector<PlacedRecord> records;
    records.reserve(u.before.size());
    for (const DocRecord& copy : u.before.each())
        records.push_back(std::visit(
            [&](const auto& c) -> PlacedRecord {
                using R = std::decay_t<decltype(c)>;
                if constexpr (has_place<R>) return p.doc.table<R>().first_with_key(key_of(c), [&](const R& r) { return r == c; });
                return std::monostate{};
            },
            copy));
    u.before_places = doc_places_of(p.doc, records);
    u.places_of = u.before.generation();
}

void doc_commit_undo(StoreContext& p, const std::string& name) {
    doc_copy_marked_records(p, p.undo.after);
    level_tally_step_ends(p);
    doc_record_step(p, step_change, name);
}

UndoStep::UndoStep(StoreContext& p, Places places) : p_(p), exceptions_at_start_(std::uncaught_exceptions()) {
    doc_edit_op(p, edit_snapshot);  // keeps the places
    if (places == to_front) p.undo.before_places.clear();
}

UndoStep::~UndoStep() {
    // Unwinding from an exception is no fault of the caller's.
    assert(committed_ || std::uncaught_exceptions() > exceptions_at_start_);
}

void UndoStep::commit(const std::string& name) {
    assert(!committed_);
    committed_ = true;
    doc_commit_undo(p_, name);
}

void doc_set_param_undo(StoreContext& p, int32_t key, int32_t value) {
    mark_unmark_all(p);
    p.registry.marked_para.append(MarkedParaRec{key});
    UndoStep step(p);
    doc_set_param(p, key, value);
    step.commit(std::string(step_name_change_para));
    p.registry.marked_para.clear();
}

void doc_undo(StoreContext& p) {
    UndoState& u = p.undo;
    if (!doc_can_undo(u)) return;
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
    LastDoRec last = u.last_do.first() ? *u.last_do.first() : LastDoRec{};
    StepTally tally(p);
    auto put_back = [&](const DocRecord& r) {
        append_back(p.doc, r);
        tally.came(r);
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
        for (const DocRecord& r : kept_records(u.after)) put_back(r);
        break;
    case step_change:
        for (const DocRecord& r : kept_records(u.before)) take_out(p.doc, r, tally);
        for (const DocRecord& r : kept_records(u.after)) put_back(r);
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
