// The lookups over the document, the view state, the undo and clipboard
// tables and the marks: the one way the store and the view-side code find
// and enumerate records.
//
// An "each" or "find" lookup is an enumeration: it delivers every matching
// record in list order and may be used in a range-for loop, during which the
// loop may remove and add records (see formats/fact_table.h for what it
// then delivers). Keys compare exactly: texts byte for byte, case included.
// A "first" lookup answers the first matching record in list order, or
// nullptr, and uses the table's id index where it has one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/document.h"
#include "store/undo_state.h"
#include "store/view_state.h"
#include "util/registry.h"

namespace vp {

// ---- objects (j_)
inline auto doc_each_object(const Document& d) { return d.j.each(); }
// Several records may share an id, and all of them are delivered; doc_first_object stops at the
// first.
inline auto doc_find_object(const Document& d, uint16_t id) { return d.j.each_with_key(id); }
inline const JRec* doc_first_object(const Document& d, uint16_t id) { return d.j.first_with_key(id); }
// The key lookup narrows the search to the records of the id, and the predicate then keeps those
// on the level. The predicate copies its arguments because the enumeration runs after this
// function has returned, when references to them would dangle.
inline auto doc_find_object_on_level(const Document& d, uint16_t id, int32_t level) {
    return d.j.each_with_key(id, [=](const JRec& r) { return r.level == level; });
}
// Passing object_index_level makes the lookup go by level instead of by id, so the level must
// first pass through level_key, as in the other level lookups here.
inline auto doc_each_object_on_level(const Document& d, int32_t level) {
    return d.j.each_with_key(level_key(level), object_index_level);
}
// No key is given, so the predicate is put to the objects of all levels, and both coordinates must
// be equal without tolerance. When the level is known, doc_find_object_at_place narrows the search
// by the level index first.
inline auto doc_find_object_at(const Document& d, int32_t x, int32_t y) {
    return d.j.each_where([=](const JRec& r) { return r.x == x && r.y == y; });
}
inline auto doc_find_object_at_place(const Document& d, int32_t level, int32_t x, int32_t y) {
    return d.j.each_with_key(level_key(level), [=](const JRec& r) { return r.x == x && r.y == y; }, object_index_level);
}
// The text is taken by value and moved into the predicate, so the enumeration owns its copy and
// stays usable after the caller's string is gone.
inline auto doc_find_object_by_label(const Document& d, std::string label) {
    return d.j.each_where([label = std::move(label)](const JRec& r) { return r.id_text == label; });
}
inline auto doc_find_object_with_action(const Document& d, uint16_t id, int32_t action) {
    return d.j.each_with_key(id, [=](const JRec& r) { return r.action == action; });
}
// The name reads like a question, but the answer is an enumeration, which has to be walked to
// learn whether there is a match. Action and ext must match in the same record.
inline auto doc_object_has_action(const Document& d, uint16_t id, int32_t action, std::string ext) {
    return d.j.each_with_key(id, [=, ext = std::move(ext)](const JRec& r) { return r.action == action && r.ext == ext; });
}
// The id narrows the search before whole records are compared with ==. Capturing rec by reference
// is enough here because the search is finished before the function returns.
inline bool doc_has_object_record(const Document& d, const JRec& rec) {
    return d.j.first_with_key(rec.id, [&](const JRec& r) { return r == rec; }) != nullptr;
}

// ---- links (b_)
inline auto doc_each_link(const Document& d) { return d.b.each(); }
// Both ends go into one key through link_key, so no predicate is needed. Links that share the same
// pair are each delivered, where doc_first_link gives just the first.
inline auto doc_find_link(const Document& d, uint16_t from, uint16_t to) {
    return d.b.each_with_key(link_key(from, to));
}
inline const BRec* doc_first_link(const Document& d, uint16_t from, uint16_t to) {
    return d.b.first_with_key(link_key(from, to));
}
inline auto doc_each_link_from(const Document& d, uint16_t from) { return d.b.each_with_key(from, link_index_from); }
inline auto doc_each_link_to(const Document& d, uint16_t to) { return d.b.each_with_key(to, link_index_to); }
// The predicate accepts every record; it stands there because the index is the argument after it.
// The answer is the first link in list order that starts at this id, whatever its other end.
inline const BRec* doc_first_link_from(const Document& d, uint16_t from) {
    return d.b.first_with_key(from, [](const BRec&) { return true; }, link_index_from);
}
inline const BRec* doc_first_link_to(const Document& d, uint16_t to) {
    return d.b.first_with_key(to, [](const BRec&) { return true; }, link_index_to);
}

// ---- shapes (s_)
inline auto doc_each_shape(const Document& d) { return d.s.each(); }
inline auto doc_find_shape(const Document& d, uint16_t id) { return d.s.each_with_key(id); }
inline const SRec* doc_first_shape(const Document& d, uint16_t id) { return d.s.first_with_key(id); }
inline auto doc_find_shape_on_level(const Document& d, uint16_t id, int32_t level) {
    return d.s.each_with_key(id, [=](const SRec& r) { return r.level == level; });
}
inline auto doc_find_shape_of_kind(const Document& d, uint16_t id, int32_t kind) {
    return d.s.each_with_key(id, [=](const SRec& r) { return r.kind == kind; });
}
// Without a key the kind is tested shape by shape; doc_find_shape_of_kind narrows by id first and
// suits callers that know the id.
inline auto doc_each_shape_of_kind(const Document& d, int32_t kind) {
    return d.s.each_where([=](const SRec& r) { return r.kind == kind; });
}
inline auto doc_each_shape_on_level(const Document& d, int32_t level) {
    return d.s.each_with_key(level_key(level), shape_index_level);
}
// The level index picks the shapes of one level, and the predicate then wants all four edges
// equal. Edges are compared as given, so a rectangle passed with left and right swapped does not
// match the same area stored the other way round.
inline auto doc_find_shape_at_place(const Document& d, int32_t level, int32_t left, int32_t top, int32_t right,
                                    int32_t bottom) {
    return d.s.each_with_key(
        level_key(level),
        [=](const SRec& r) { return r.left == left && r.top == top && r.right == right && r.bottom == bottom; },
        shape_index_level);
}

// ---- parameters (p_, q_)
inline auto doc_find_param(const Document& d, int32_t key) {
    // The cast goes through 32 unsigned bits so that a negative key is not sign-extended when
    // widened: -1 becomes 4294967295. The other parameter and value lookups cast the same way and
    // must stay in step.
    return d.p.each_with_key(uint32_t(key));
}
inline const PRec* doc_first_param(const Document& d, int32_t key) { return d.p.first_with_key(uint32_t(key)); }
// The search goes on past the first record of the key: with 2 and then 5 stored under one key,
// asking for 5 succeeds although doc_first_param gives the record with 2.
inline bool doc_has_param(const Document& d, int32_t key, int32_t value) {
    return d.p.first_with_key(uint32_t(key), [=](const PRec& r) { return r.value == value; }) != nullptr;
}
inline auto doc_find_value(const Document& d, int32_t key) {
    return d.q.each_with_key(uint32_t(key));
}
inline const QRec* doc_first_value(const Document& d, int32_t key) { return d.q.first_with_key(uint32_t(key)); }

// ---- value cache (f_)
inline auto doc_find_formula(const Document& d, uint16_t id) {
    return d.f.each_with_key(id);
}
inline const FRec* doc_first_formula(const Document& d, uint16_t id) { return d.f.first_with_key(id); }

// ---- points (xy_)
inline auto doc_each_point(const Document& d) { return d.xy.each(); }
inline auto doc_each_point_on_level(const Document& d, int32_t level) { return d.xy.each_with_key(level_key(level)); }
// The level narrows the search through the table's key, and shape is tested on what remains; a
// symbol's points on other levels are not delivered.
inline auto doc_each_point_of_symbol(const Document& d, int32_t shape, int32_t level) {
    return d.xy.each_with_key(level_key(level), [=](const XYRec& r) { return r.shape == shape; });
}
inline auto doc_find_point_at_place(const Document& d, int32_t level, int32_t x, int32_t y) {
    return d.xy.each_with_key(level_key(level), [=](const XYRec& r) { return r.x == x && r.y == y; });
}

// ---- sequence entries (obj_seq_)
inline auto doc_each_sequence_entry(const Document& d) { return d.obj_seq.each(); }
inline auto doc_find_sequence_entry(const Document& d, uint16_t id) {
    return d.obj_seq.each_with_key(id);
}
// This table is keyed by id, not by sequence number, so the entries are tested one by one, and
// entries sharing a number are all delivered.
inline auto doc_find_sequence_number(const Document& d, int32_t seq_no) {
    return d.obj_seq.each_where([=](const ObjSeqRec& r) { return r.seq_no == seq_no; });
}

// ---- cluster codes (c_) and content texts (drop_text_)
inline auto doc_each_cluster(const Document& d) { return d.c.each(); }
inline auto doc_find_cluster(const Document& d, uint16_t id) {
    return d.c.each_with_key(id);
}
inline const CRec* doc_first_cluster(const Document& d, uint16_t id) { return d.c.first_with_key(id); }
inline auto doc_find_drop_text(const Document& d, uint16_t id) {
    return d.drop_text.each_with_key(id);
}
inline const DropTextRec* doc_first_drop_text(const Document& d, uint16_t id) {
    return d.drop_text.first_with_key(id);
}

// ---- view state
inline auto doc_each_branch(const ViewState& v) { return v.branch.each(); }
inline auto doc_find_branch(const ViewState& v, uint16_t child_id) {
    return v.branch.each_where([=](const BranchRec& r) { return r.child_id == child_id; });
}
inline auto doc_find_branch_at_x(const ViewState& v, int32_t x) {
    return v.branch.each_where([=](const BranchRec& r) { return r.x == x; });
}
inline auto doc_find_branch_at_y(const ViewState& v, int32_t y) {
    return v.branch.each_where([=](const BranchRec& r) { return r.y == y; });
}
inline bool doc_is_bumping(const ViewState& v) { return !v.bumping.empty(); }
// Succeeds when the cursor now set is cursor_no.
inline bool doc_current_cursor(const ViewState& v, int32_t cursor_no) {
    // Without a cursor record the answer is false for any cursor_no, zero included, so having no
    // cursor set is not mistaken for cursor 0.
    const CursorRec* r = v.cursor0.first();
    return r && r->cursor_no == cursor_no;
}
// Walks the table from the front and returns a pointer to its own entry, so the first of equal
// codes wins and the caller has nothing to free. An unknown code gives nullptr, which the caller
// must test. The similar searches by handle, cluster code, key, route and direction work the same
// way.
inline const CursorPara* doc_find_cursor_para(int hit_code) {
    for (const auto& r : cursor_para_table)
        if (r.hit_code == hit_code) return &r;
    return nullptr;
}
inline const CursorPara2* doc_find_cursor_para2(int handle) {
    for (const auto& r : cursor_para2_table)
        if (r.handle == handle) return &r;
    return nullptr;
}
inline auto doc_each_distr(const ViewState& v) { return v.distr.each(); }
inline auto doc_find_distr(const ViewState& v, int32_t key) {
    return v.distr.each_where([=](const DistrRec& r) { return r.key == key; });
}
inline const DragRec* doc_get_drag(const ViewState& v) { return v.drag.first(); }
// The gesture in progress when it is of this kind; does not look further.
inline const DragRec* doc_find_drag_of_kind(const ViewState& v, int32_t kind) {
    const DragRec* r = v.drag.first();
    return r && r->kind == kind ? r : nullptr;
}
inline const EllipseOrCircle* doc_find_ellipse_or_circle(int cluster_code) {
    // The loop variable has to be a reference: with a copy, the returned address would point at a
    // variable that is gone on return.
    for (const auto& r : ellipse_or_circle_table)
        if (r.cluster_code == cluster_code) return &r;
    return nullptr;
}
inline const KeyToSbar* doc_find_key_to_sbar(int key) {
    for (const auto& r : key_to_sbar_table)
        if (r.key == key) return &r;
    return nullptr;
}
inline const LinkRot* doc_find_link_rot(int route) {
    for (const auto& r : link_rot_table)
        if (r.route == route) return &r;
    return nullptr;
}
inline auto doc_find_prev_level(const ViewState& v, int32_t level) {
    return v.prev_lev.each_where([=](const PrevLevelRec& r) { return r.level == level; });
}
// The optional keeps an id of 0 distinct from having no record at all, so callers must test the
// result before reading it.
inline std::optional<uint16_t> doc_last_shape_id(const ViewState& v) {
    const RefRec* r = v.ref2.first();
    return r ? std::optional<uint16_t>(r->id) : std::nullopt;
}
inline const SeqDir* doc_find_seq_dir(int direction) {
    for (const auto& r : seq_dir_table)
        if (r.direction == direction) return &r;
    return nullptr;
}
inline auto doc_find_transform_ref(const ViewState& v, uint16_t old_id) {
    return v.transform_ref.each_where([=](const TransformRefRec& r) { return r.old_id == old_id; });
}

// ---- undo and clipboard tables
inline const LastDoRec* doc_get_last_action(const UndoState& u) { return u.last_do.first(); }
// Answers the record rather than a yes or no, so the caller can read its other fields after
// testing for nullptr. A matching record behind the first is not found.
inline const LastDoRec* doc_last_action_is(const UndoState& u, int32_t code) {
    const LastDoRec* r = u.last_do.first();
    return r && r->code == code ? r : nullptr;
}
// Code and name must both match in the first record; the null test comes before them because an
// empty table has no record to read.
inline bool doc_last_action_named(const UndoState& u, int32_t code, std::string_view name) {
    const LastDoRec* r = u.last_do.first();
    return r && r->code == code && r->name == name;
}
inline bool doc_can_undo(const UndoState& u) { return !u.can_undo.empty(); }
inline bool doc_can_redo(const UndoState& u) { return !u.can_redo.empty(); }
inline auto doc_each_before(const UndoState& u) { return u.before.each(); }
inline auto doc_each_after(const UndoState& u) { return u.after.each(); }
inline auto doc_each_clipboard_term(const UndoState& u) { return u.clipbd.each(); }

// The clipboard entries of one record kind, optionally of one id.
template <class R>
auto doc_each_clipboard_of(const UndoState& u) {
    // The clipboard mixes record kinds in one list of variants, and the predicate keeps the
    // entries that hold R. It does not unwrap them: the caller still has to take R out of each
    // one.
    return u.clipbd.each_where([](const DocRecord& r) { return std::holds_alternative<R>(r); });
}
inline auto doc_each_clipboard_object(const UndoState& u) { return doc_each_clipboard_of<JRec>(u); }
inline auto doc_find_clipboard_object(const UndoState& u, uint16_t id) {
    return u.clipbd.each_where([=](const DocRecord& r) {
        // For an entry of another kind get_if gives nullptr, which must be tested before id is
        // read; such entries are passed over.
        const JRec* j = std::get_if<JRec>(&r);
        return j && j->id == id;
    });
}
inline auto doc_each_clipboard_shape(const UndoState& u) { return doc_each_clipboard_of<SRec>(u); }
inline auto doc_each_clipboard_point(const UndoState& u) { return doc_each_clipboard_of<XYRec>(u); }
// Filters by kind and then by id, so a clipboard object or shape with the same id is not
// delivered.
inline auto doc_find_clipboard_cluster(const UndoState& u, uint16_t id) {
    return u.clipbd.each_where([=](const DocRecord& r) {
        const CRec* c = std::get_if<CRec>(&r);
        return c && c->id == id;
    });
}

// ---- marks and text windows of the global registry
inline auto doc_each_marked_object(const Registry& g) { return g.marked_obj.each(); }
// A mark is a record standing under the id, so presence alone decides and nothing in the record is
// read.
inline bool doc_is_marked_shape(const Registry& g, uint16_t id) { return g.marked_shape.first_with_key(id) != nullptr; }
inline auto doc_each_marked_link(const Registry& g) { return g.marked_link.each(); }
inline bool doc_is_marked_link(const Registry& g, uint16_t from, uint16_t to) {
    return g.marked_link.first_with_key(link_key(from, to)) != nullptr;
}
inline bool doc_is_marked_object(const Registry& g, uint16_t id) { return g.marked_obj.first_with_key(id) != nullptr; }
inline auto doc_each_text_window(const Registry& g) { return g.tw_inst.each(); }

// Splits a cluster-layout sort key into its bearing (the first three
// characters) and the child id (the rest, low 16 bits). Fails on a key of
// three characters or fewer, or a part that is not an integer text.
struct BranchKey {
    // Three characters bound the value: it runs from -99, the minus taking one place, to 999.
    // Leading zeros are allowed, so 090 reads as 90.
    int bearing = 0;
    uint16_t child_id = 0;
};
// The key 090123 gives bearing 90 and child 123, and -457 gives bearing -45 and child 7. A child
// part above 65535 is not refused but cut to its low 16 bits, so 09065537 gives child 1.
std::optional<BranchKey> doc_split_branch_key(std::string_view key);

}  // namespace vp
