#include "store/edit.h"

#include <algorithm>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/clipboard.h"
#include "store/appearance_service.h"
#include "store/clipboard.h"
#include "store/context.h"
#include "store/level_range.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "store/paste.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "util/errors.h"

namespace vp {
namespace {

bool within(int32_t v, int32_t a, int32_t b) { return v >= std::min(a, b) && v <= std::max(a, b); }

bool point_inside(const XYRec& r, int32_t level, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return r.level == level && within(r.x, left, right) && within(r.y, top, bottom);
}

bool is_region(const SRec& s) { return s.id == 0 && s.kind == shape_kind_marked_region; }

// The marked regions, copied, so that passes over them may change the shapes.
std::vector<SRec> marked_regions(const Document& d) {
    std::vector<SRec> out;
    for (const SRec& s : doc_find_shape_of_kind(d, 0, shape_kind_marked_region)) out.push_back(s);
    return out;
}

// Hands the records that Copy puts on the clipboard to the sink, in block
// order: each marked object's records followed by its cluster codes (an
// object marked twice twice), the points inside the marked regions, the
// marked shapes in list order (no region) and the records of each marked
// link.
void each_copied_record(const StoreContext& p, ClipRecordSink& to) {
    for (const MarkedIdRec& m : doc_each_marked_object(p.registry)) {
        for (const JRec& j : doc_find_object(p.doc, m.id)) to(j);
        for (const CRec& c : doc_find_cluster(p.doc, m.id)) to(c);
    }
    for (const SRec& region : marked_regions(p.doc))
        for (const XYRec& r : doc_each_point_on_level(p.doc, region.level))
            if (point_inside(r, region.level, region.left, region.top, region.right, region.bottom)) to(r);
    for (const SRec& s : doc_each_shape(p.doc))
        if (!is_region(s) && doc_is_marked_shape(p.registry, s.id)) to(s);
    for (const MarkedLinkRec& m : doc_each_marked_link(p.registry))
        for (const BRec& b : doc_find_link(p.doc, m.from, m.to)) to(b);
}

// Nothing that Cut, Copy or Delete would take: no marked item and no
// marked region.
bool nothing_marked(const StoreContext& p) {
    const Registry& g = p.registry;
    return g.marked_obj.empty() && g.marked_shape.empty() && g.marked_link.empty() && marked_regions(p.doc).empty();
}

void clear_document(StoreContext& p) {
    mark_unmark_all(p);
    UndoState& u = p.undo;
    u.before.clear();
    u.after.clear();
    p.doc.for_each_table([&](auto& table) {
        for (const auto& rec : table.each())
            u.before.append_built([&](DocRecord& r) { r = table.take_this(&rec); });
    });
    doc_record_step(p, step_clear, step_name_clear);
    p.view_state.ref1.clear();
    p.view_state.ref2.clear();
    p.services.appearance->font_create_all();
    doc_sync_menu_checks(p);
}

bool copy(StoreContext& p) {
    UndoState& u = p.undo;
    u.clipbd.clear();
    // The block is written from the document's records where they stand.
    if (!clip_set_private_data(doc_encode_clipboard_records([&](ClipRecordSink& to) { each_copied_record(p, to); }))) {
        // The records are staged, and stay until the next Copy or Paste
        // replaces them.
        auto stage = [&](const auto& r) {
            u.clipbd.append_built([&](DocRecord& d) { d.emplace<std::decay_t<decltype(r)>>(r); });
        };
        ClipSinkOf staging(stage);
        each_copied_record(p, staging);
        dlgs_error("%s", "Copy", err_clipboard_busy);
        return false;
    }
    return true;
}

// The records delete_marked keeps in the undo record, where they stand,
// in the order it keeps them: each marked object's records and its cluster
// codes, the points inside the marked regions, the records of the marked
// shapes and of the marked links (an item marked twice is taken once).
std::vector<PlacedRecord> records_to_delete(const StoreContext& p) {
    const Document& d = p.doc;
    const Registry& g = p.registry;
    std::vector<PlacedRecord> out;
    std::vector<bool> object_seen(65536), shape_seen(65536);
    const auto first = [](std::vector<bool>& seen, uint16_t id) {
        if (seen[id]) return false;
        seen[id] = true;
        return true;
    };
    for (const MarkedIdRec& m : g.marked_obj.each()) {
        if (!first(object_seen, m.id)) continue;
        for (const JRec& j : doc_find_object(d, m.id)) out.emplace_back(&j);
        for (const CRec& c : doc_find_cluster(d, m.id)) out.emplace_back(&c);
    }
    std::unordered_set<const XYRec*> points;
    for (const SRec& region : marked_regions(d))
        for (const XYRec& r : doc_each_point_on_level(d, region.level))
            if (point_inside(r, region.level, region.left, region.top, region.right, region.bottom) && points.insert(&r).second)
                out.emplace_back(std::monostate{});
    for (const MarkedIdRec& m : g.marked_shape.each()) {
        if (!first(shape_seen, m.id)) continue;
        for (const SRec& s : doc_find_shape(d, m.id))
            if (!is_region(s)) out.emplace_back(&s);
    }
    std::unordered_set<uint64_t> links_seen;
    for (const MarkedLinkRec& m : g.marked_link.each())
        if (links_seen.insert(link_key(m.from, m.to)).second)
            for (const BRec& b : doc_find_link(d, m.from, m.to)) out.emplace_back(&b);
    return out;
}

void delete_marked(StoreContext& p) {
    UndoState& u = p.undo;
    Registry& g = p.registry;
    u.before.clear();
    u.after.clear();
    // The links of the marked objects are marked for the link pass below.
    // The link marks' buckets are sized once, for about two marks per marked
    // object and at most one per link, rather than doubled as the marks come.
    g.marked_link.reserve(g.marked_link.size() + std::min(p.doc.b.size(), 2 * g.marked_obj.size()));
    for (const MarkedIdRec& m : g.marked_obj.each()) doc_mark_object_links(p, m.id);
    // Where each record stands before any goes, so that Undo puts it back
    // there.
    std::vector<UndoPlace> places = doc_places_of(p.doc, records_to_delete(p));
    // Objects. The cluster code goes into the undo record with its object,
    // so that Undo restores the object's layout too. The marks go together
    // once their objects are taken (nothing below reads or adds object
    // marks).
    for (const MarkedIdRec& m : g.marked_obj.each()) {
        const uint16_t id = m.id;
        // Each record moves from its table into the undo record.
        for (const JRec& j : doc_find_object(p.doc, id))
            u.before.append_built([&](DocRecord& r) { r.emplace<JRec>(p.doc.j.take_this(&j)); });
        p.doc.obj_seq.remove_all_with_key(id, [](const ObjSeqRec&) { return true; });
        for (const CRec& c : doc_find_cluster(p.doc, id)) u.before.append(p.doc.c.take_this(&c));
    }
    g.marked_obj.clear();
    // The marked region and the points inside it.
    for (const SRec& region : marked_regions(p.doc)) {
        p.doc.s.remove_record(region);
        doc_take_level_points(p, true, region.level, region.left, region.top, region.right, region.bottom);
    }
    // Shapes.
    for (const MarkedIdRec& m : g.marked_shape.each())
        for (const SRec& s : doc_find_shape(p.doc, m.id)) u.before.append(p.doc.s.take_this(&s));
    g.marked_shape.clear();
    // Links: the user's marks first, then those of the deleted objects.
    for (const MarkedLinkRec& m : g.marked_link.each())
        for (const BRec& b : doc_find_link(p.doc, m.from, m.to))
            u.before.append_built([&](DocRecord& r) { r.emplace<BRec>(p.doc.b.take_this(&b)); });
    g.marked_link.clear();
    u.before_places = std::move(places);
    u.places_of = u.before.generation();
    doc_record_step(p, step_delete, step_name_delete);
}

}  // namespace

void doc_record_step(StoreContext& p, int32_t code, const std::string& name) {
    UndoState& u = p.undo;
    doc_close_snapshot(u);
    u.last_do.clear();
    u.last_do.append(LastDoRec{code, name});
    if (u.can_undo.empty()) u.can_undo.append(FlagRec{});
    u.can_redo.clear();
    doc_announce(p, change_undo);
}

void doc_mark_object_links(StoreContext& p, uint16_t id) {
    auto mark = [&](const BRec& b) {
        if (!doc_is_marked_link(p.registry, b.from, b.to)) p.registry.marked_link.append(MarkedLinkRec{b.from, b.to});
    };
    for (const BRec& b : doc_each_link_from(p.doc, id)) mark(b);
    for (const BRec& b : doc_each_link_to(p.doc, id)) mark(b);
}

void doc_take_level_points(StoreContext& p, bool keep_in_undo, int32_t level, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) {
    for (const XYRec& r : doc_each_point_on_level(p.doc, level)) {
        if (!point_inside(r, level, left, top, right, bottom)) continue;
        XYRec taken = p.doc.xy.take_this(&r);
        if (keep_in_undo) p.undo.before.append(std::move(taken));
    }
}

// Cut, Copy and Delete with nothing marked do nothing at all (no step, the
// clipboard keeps what it holds) and answer false. The document-changed
// flag follows what the codes write to the document's tables: Copy marks
// nothing, and a Paste with nothing to paste leaves the flag as it was.
bool doc_edit_op(StoreContext& p, int32_t code) {
    if ((code == edit_cut || code == edit_copy || code == edit_delete) && nothing_marked(p)) return false;
    switch (code) {
    case edit_cut:
        // Items that did not reach the clipboard are not removed.
        if (!doc_edit_op(p, edit_copy)) return false;
        doc_edit_op(p, edit_delete);
        p.undo.last_do.clear();
        p.undo.last_do.append(LastDoRec{step_cut, step_name_cut});
        return true;
    case edit_copy:
        return copy(p);
    case edit_paste:
        return doc_paste(p);
    case edit_delete:
        delete_marked(p);
        return true;
    case edit_clear:
        clear_document(p);
        return true;
    case edit_snapshot:
        doc_take_snapshot(p);
        return true;
    case edit_undo:
        doc_undo(p);
        return true;
    case edit_redo:
        doc_redo(p);
        return true;
    default:
        return false;
    }
}

}  // namespace vp
