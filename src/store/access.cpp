/*
 * Looks records up in the document's tables by key or by a scan, answers copies of them, and
 * changes them by removing, adding or replacing in place. The lookups answer pointers into the
 * tables, so what is still needed from a record is copied before the record goes. Objects and
 * links join at the end of their lists, shapes, points and cached values at the front, which
 * decides what a later first-match lookup finds. Two caches are keyed by object id: value texts,
 * filled by doc_get_object_formula and refilled by doc_rebuild_formulas, and the plain text of
 * rich texts, dropped when the object's record changes.
 */
#include "store/access.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <variant>

#include "formats/codec.h"
#include "formats/rtf_text.h"
#include "store/context.h"
#include "store/current_colour.h"
#include "store/label_evaluator.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/view_service.h"
#include "util/strings.h"

namespace vp {
namespace {

// Removes every record with this key, through the table's index.
template <class R>
void remove_with_key(FactTable<R>& table, uint64_t key) {
    while (const R* r = table.first_with_key(key)) table.remove_this(r);
}

// A shape's fields other than its id: a new shape takes the place of every
// shape whose fields these are.
auto shape_fields(const SRec& s) { return std::tuple(s.kind, s.level, s.curve_colour, s.fill_pen, s.left, s.top, s.right, s.bottom); }

bool same_shape_fields(const SRec& a, const SRec& b) { return shape_fields(a) == shape_fields(b); }

// Mixes the fields in turn, so their order counts: left 1, top 2 hashes apart from left 2, top 1
// but for chance. The last shift folds high bits into the low ones. A collision costs only time,
// since the map still compares the whole tuples.
struct ShapeFieldsHash {
    size_t operator()(const decltype(shape_fields(SRec{}))& f) const {
        uint64_t h = 0;
        std::apply([&](const auto&... v) { ((h = (h ^ uint64_t(uint32_t(v))) * 0x100000001B3ull), ...); }, f);
        return size_t(h ^ (h >> 29));
    }
};

// Caches the value text of a value object at the front of f_, in place of
// any value cached meanwhile (an evaluation may have reached the object).
void cache_value(StoreContext& p, uint16_t id, std::string text) {
    doc_forget_formula(p.doc, id);
    p.doc.f.prepend(FRec{id, std::move(text)});
}

}  // namespace

bool doc_is_value_action(int32_t action) { return action == action_open_hypertext || action == action_toggle; }

// ---- numbers

std::optional<double> doc_read_value_text(std::string_view text) {
    // Only spaces at the end are forgiven: "12.5  " gives 12.5, while an empty or blank text gives
    // nothing.
    size_t end = text.find_last_not_of(' ');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view number = text.substr(0, end + 1);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the whole text: "12 kg" parses as 12 but stops before the unit, so it
    // gives nothing. A leading space or plus sign fails too, as from_chars takes neither.
    if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
    return value;
}

std::string doc_format_value(double value) {
    char buf[64];
    // Six significant digits are kept: 1234567 becomes "1.23457e+06" and a third becomes
    // "0.333333".
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

// ---- reading objects

std::optional<JRec> doc_get_object(const Document& d, uint16_t id) {
    if (id == 0) {
        JRec fresh;
        fresh.flags = obj_flag_wordwrap;
        return fresh;
    }
    if (const JRec* r = doc_first_object(d, id)) return *r;
    return std::nullopt;
}

std::optional<std::string> doc_get_object_text(const Document& d, uint16_t id) {
    if (const JRec* r = doc_first_object(d, id)) return r->id_text;
    return std::nullopt;
}

std::optional<std::string> doc_get_object_ext(const Document& d, uint16_t id) {
    if (const JRec* r = doc_first_object(d, id)) return r->ext;
    return std::nullopt;
}

namespace {

// The plain text of a rich-text object as UTF-8, converted at its first
// reading and kept in drop_text_ until the object changes.
const std::string& rich_plain_text(Document& d, const JRec& obj) {
    // The reference answered points into the cache record, so callers copy the text before
    // anything can drop that record.
    if (const DropTextRec* cached = doc_first_drop_text(d, obj.id)) return cached->text;
    d.drop_text.append(DropTextRec{obj.id, to_utf8(rtf_plain_unicode(obj.ext))});
    return d.drop_text.last()->text;
}

}  // namespace

std::optional<std::string> doc_get_object_content(StoreContext& p, uint16_t id) {
    Document& d = p.doc;
    const JRec* obj = doc_first_object(d, id);
    if (!obj) return std::nullopt;
    if (obj->action != action_open_richtext) return obj->ext;
    // The cache holds UTF-8, so the text is converted back to the one-byte encoding in which a
    // plain Ext is answered.
    return from_qstring(from_utf8(rich_plain_text(d, *obj)));
}

std::optional<std::string> doc_get_object_utf8_content(StoreContext& p, uint16_t id) {
    Document& d = p.doc;
    const JRec* obj = doc_first_object(d, id);
    if (!obj) return std::nullopt;
    if (obj->action != action_open_richtext) return cp1252_to_utf8(obj->ext);
    return rich_plain_text(d, *obj);
}

std::optional<QString> doc_get_object_unicode_content(const Document& d, uint16_t id) {
    const JRec* obj = doc_first_object(d, id);
    if (!obj) return std::nullopt;
    if (obj->action != action_open_richtext) return to_qstring(obj->ext);
    // The document is const here, so the cache cannot be filled and the rich text is converted
    // directly.
    return rtf_plain_unicode(obj->ext);
}

std::optional<double> doc_get_object_formula(StoreContext& p, uint16_t id) {
    Document& d = p.doc;
    // A cached value is answered without a look at the object, so a changed Ext shows only once
    // the cached value has been dropped.
    if (const FRec* cached = doc_first_formula(d, id)) return doc_read_value_text(cached->value);

    const JRec* obj = doc_first_object(d, id);
    if (!obj || !doc_is_value_action(obj->action)) return std::nullopt;
    // A copy, so that the text does not depend on the record staying in the table during the
    // evaluation.
    std::string ext = obj->ext;

    if (ext.starts_with("=")) {
        LabelEvaluator* eval = p.services.evaluator;
        if (!eval) return std::nullopt;
        auto& active = p.access.evaluating;
        // If A's formula needs B and B's needs A, the list holds A, B when A is asked for again,
        // and that inner request gets nothing.
        if (std::find(active.begin(), active.end(), id) != active.end()) return std::nullopt;
        // Taken off again on every way out: a run-time error abandons the
        // evaluation, and the object must be computable in the next pass.
        active.push_back(id);
        // Nested evaluations have taken their own ids off by then, so the last entry is this
        // call's.
        struct Done {
            std::vector<uint16_t>& active;
            ~Done() { active.pop_back(); }
        } done{active};
        std::optional<LabelValue> result = eval->eval_label(ext, id);
        if (!result) return std::nullopt;
        // The cache takes the value rounded to six digits, while this call answers it in full.
        doc_cache_formula_value(p, id, result->value);
        return result->value;
    }

    std::string stripped = util_strip_suffix(ext, "\n");
    // Checked before caching, so that only text that reads back as a number is stored. It is
    // stored as written, not reformatted: "3.14159265" keeps all its digits.
    std::optional<double> value = doc_read_value_text(stripped);
    if (!value) return std::nullopt;
    cache_value(p, id, std::move(stripped));
    return value;
}

void doc_cache_formula_value(StoreContext& p, uint16_t id, double value) { cache_value(p, id, doc_format_value(value)); }

std::optional<JRec> doc_find_object_by_text(const Document& d, const std::string& id_text) {
    if (const JRec* r = d.j.first([&](const JRec& o) { return o.id_text == id_text; })) return *r;
    return std::nullopt;
}

int32_t doc_get_cluster(const Document& d, uint16_t id) {
    const CRec* r = doc_first_cluster(d, id);
    return r ? r->code : 0;
}

// ---- reading links and shapes

std::optional<BRec> doc_get_link(const Document& d, uint16_t from, uint16_t to) {
    if (const BRec* r = doc_first_link(d, from, to)) return *r;
    return std::nullopt;
}

std::optional<SRec> doc_get_shape(const Document& d, uint16_t id) {
    if (const SRec* r = doc_first_shape(d, id)) return *r;
    return std::nullopt;
}

// ---- changing records

bool doc_set_object(StoreContext& p, const JRec& rec) {
    Document& d = p.doc;
    if (rec.id == 0) {
        uint16_t id = doc_new_object_id(d, p.view_state);
        if (id == 0) return false;  // every id is in use
        JRec fresh = rec;
        fresh.id = id;
        d.j.append(std::move(fresh));
        return true;
    }
    // Tested before anything is removed, since taking the record out and appending it again would
    // move it to the end of the list.
    if (doc_has_object_record(d, rec)) return true;
    const JRec* old = doc_first_object(d, rec.id);
    if (!old) return false;
    d.j.remove_this(old);
    d.j.append(rec);
    remove_with_key(d.drop_text, rec.id);
    return true;
}

bool doc_set_text_window_place(StoreContext& p, uint16_t id, uint32_t place) {
    const JRec* old = doc_first_object(p.doc, id);
    if (!old) return false;
    if (old->text_window_place == place) return true;
    JRec placed = *old;
    placed.text_window_place = place;
    p.doc.j.replace_in_place(old, std::move(placed));
    // The steps' copies of the object follow, so that Undo and Redo find the
    // record they took out or put in, and keep the place.
    UndoState& u = p.undo;
    // Compared before the loop below, because replacing copies changes the generations and the
    // noted places would then seem out of date.
    const bool places_known = u.places_of == u.before.generation();
    const bool after_places_known = u.after_places_of == u.after.generation();
    for (FactTable<DocRecord>* kept : {&u.before, &u.after}) {
        // Collected first, so that the table is not changed while it is being walked.
        std::vector<const DocRecord*> copies;
        for (const DocRecord& r : kept->each())
            if (const JRec* j = std::get_if<JRec>(&r); j && j->id == id && j->text_window_place != place)
                copies.push_back(&r);
        for (const DocRecord* r : copies) {
            DocRecord copy = *r;
            std::get<JRec>(copy).text_window_place = place;
            kept->replace_in_place(r, std::move(copy));
        }
    }
    // The places the step noted still belong to its records.
    if (places_known) u.places_of = u.before.generation();
    if (after_places_known) u.after_places_of = u.after.generation();
    return true;
}

bool doc_replace_link(StoreContext& p, uint16_t old_from, uint16_t old_to, const BRec& rec) {
    Document& d = p.doc;
    const BRec* old = doc_first_link(d, old_from, old_to);
    if (!old) return false;
    d.b.remove_this(old);
    d.b.append(rec);
    return true;
}

// The reference must be to the record inside the link table; the copy that doc_get_link answers
// will not do, as its address is not in the table.
void doc_replace_link_in_place(StoreContext& p, const BRec& at, const BRec& rec) {
    p.doc.b.replace_in_place(&at, rec);
}

bool doc_add_shape(StoreContext& p, const SRec& rec) {
    Document& d = p.doc;
    SRec shape = rec;
    if (rec.id == 0) {
        // The id is drawn before the equal shapes go, so that running out of ids leaves the shape
        // list as it was.
        shape.id = doc_new_shape_id(d, p.view_state);
        if (shape.id == 0) return false;  // every id is in use
        d.s.remove_all([&](const SRec& r) { return same_shape_fields(r, rec); });
    } else {
        const SRec* old = doc_first_shape(d, rec.id);
        if (!old) return false;
        d.s.remove_this(old);
    }
    d.s.prepend(std::move(shape));
    return true;
}

size_t doc_add_new_shapes(StoreContext& p, const std::vector<SRec>& shapes) {
    Document& d = p.doc;
    // The shapes by their fields, kept up to date as shapes go and come.
    std::unordered_multimap<decltype(shape_fields(SRec{})), const SRec*, ShapeFieldsHash> by_fields;
    by_fields.reserve(d.s.size() + shapes.size());
    // The map keeps the records' addresses, so it relies on the table leaving a record where it is
    // while others are removed or prepended.
    for (const SRec& s : d.s.each()) by_fields.emplace(shape_fields(s), &s);
    size_t added = 0;
    for (const SRec& rec : shapes) {
        SRec shape = rec;
        shape.id = doc_new_shape_id(d, p.view_state);
        if (shape.id == 0) continue;  // every id is in use
        const auto fields = shape_fields(rec);
        const auto [first, last] = by_fields.equal_range(fields);
        // The records go from the table first and their entries from the map next, so that no
        // later shape finds a removed record.
        for (auto it = first; it != last; ++it) d.s.remove_this(it->second);
        by_fields.erase(first, last);
        // The new shape is entered too, so a later equal one in the same call replaces it: two
        // equal shapes leave one record, yet count as two added.
        by_fields.emplace(fields, &d.s.prepend(std::move(shape)));
        ++added;
    }
    return added;
}

// With earlier ids 4, 5, 6 and two objects made, 4 and 5 are rewritten and 6 goes; with earlier id
// 4 and three made, 4 is rewritten and two are added. The index runs on from the first loop, so at
// most one of the two later loops has work.
void doc_rewrite_objects(StoreContext& p, const std::vector<uint16_t>& earlier, const std::vector<JRec>& made) {
    Document& d = p.doc;
    size_t i = 0;
    for (; i < made.size() && i < earlier.size(); ++i) {
        const JRec* old = doc_first_object(d, earlier[i]);
        JRec rec = made[i];
        rec.id = earlier[i];
        if (!old) {
            // An earlier object that is gone by now comes back under its old id, at the end of the
            // list.
            d.j.append(std::move(rec));
        } else if (!(*old == rec)) {
            d.j.replace_in_place(old, std::move(rec));
            remove_with_key(d.drop_text, earlier[i]);
        }
    }
    for (size_t k = i; k < earlier.size(); ++k) {
        remove_with_key(d.j, earlier[k]);
        // The cluster code, cached value and plain text are keyed by the id and would otherwise
        // outlive the object.
        remove_with_key(d.c, earlier[k]);
        remove_with_key(d.f, earlier[k]);
        remove_with_key(d.drop_text, earlier[k]);
    }
    for (; i < made.size(); ++i) {
        JRec rec = made[i];
        // Zero makes doc_set_object create an object, whatever id the caller left in the record.
        rec.id = 0;
        if (!doc_set_object(p, rec)) break;  // every id is in use
    }
}

void doc_rewrite_shapes(StoreContext& p, const std::vector<uint16_t>& earlier, const std::vector<SRec>& made) {
    Document& d = p.doc;
    size_t i = 0;
    for (; i < made.size() && i < earlier.size(); ++i) {
        SRec rec = made[i];
        rec.id = earlier[i];
        const SRec* old = doc_first_shape(d, earlier[i]);
        // A missing earlier shape returns under its old id at the front, where shapes join the
        // list.
        if (!old) d.s.prepend(std::move(rec));
        else if (!(*old == rec)) d.s.replace_in_place(old, std::move(rec));
    }
    // Every record with the id goes here, whereas the loop above replaces just the first one.
    for (size_t k = i; k < earlier.size(); ++k) remove_with_key(d.s, earlier[k]);
    if (i < made.size()) doc_add_new_shapes(p, std::vector<SRec>(made.begin() + std::ptrdiff_t(i), made.end()));
}

void doc_set_cluster(Document& d, uint16_t id, int32_t code) {
    // Removing first keeps one code per object. Code 0 needs no record, as doc_get_cluster answers
    // 0 without one.
    remove_with_key(d.c, id);
    if (code != 0) d.c.append(CRec{id, code});
}

void doc_add_point(Document& d, int32_t level, int32_t x, int32_t y, int32_t shape, int32_t colour) {
    // The record's fields stand in another order than the parameters: the shape comes first.
    d.xy.prepend(XYRec{shape, level, x, y, colour});
}

std::optional<DeletedPoint> doc_delete_point(Document& d, int32_t level, int32_t x, int32_t y) {
    // Points are added at the front, so of several at the same place the one added last is found
    // first.
    const XYRec* r = d.xy.first([=](const XYRec& pt) { return pt.level == level && pt.x == x && pt.y == y; });
    if (!r) return std::nullopt;
    DeletedPoint out{r->shape, r->colour};
    d.xy.remove_this(r);
    return out;
}

bool doc_replot_points(StoreContext& p, int32_t shape_sel, int32_t colour_mode) {
    auto shape_ok = [=](const XYRec& pt) { return shape_sel == 0 || pt.shape == shape_sel; };
    if (colour_mode == 0) {
        p.doc.xy.remove_all(shape_ok);
        return true;
    }
    if (colour_mode != 1) return false;
    // Read once, before the removal. With shape_sel 3, only points that have both symbol 3 and
    // this colour go; the answer is true even if there were none.
    const int32_t colour = doc_current_colour(p).colour;
    p.doc.xy.remove_all([&](const XYRec& pt) { return shape_ok(pt) && pt.colour == colour; });
    return true;
}

void doc_forget_formula(Document& d, uint16_t id) { remove_with_key(d.f, id); }

void doc_rebuild_formulas(StoreContext& p) {
    // Without an evaluator, or when it cannot start afresh, the cached
    // values stay: they could not be computed again.
    LabelEvaluator* eval = p.services.evaluator;
    // Lives until the function returns, so it spans both the clearing and the refilling of the
    // cache.
    StoreAnnounceBatch batch(p);
    if (eval && eval->eval_label("Reset~", 0)) {
        // Must come before the loop, or doc_get_object_formula would answer from the old values.
        // An object reached through another's formula is cached already when its own turn comes,
        // and is not evaluated twice.
        p.doc.f.clear();
        for (const JRec& obj : doc_each_object(p.doc)) {
            uint16_t id = obj.id;
            doc_get_object_formula(p, id);
        }
    }
}

void doc_auto_recompute(StoreContext& p) {
    if (doc_get_param(p.doc, param_compute_manual) != 0) return;
    doc_follow_up_recompute(p);
}

void doc_follow_up_recompute(StoreContext& p) {
    if (!p.services.shell) return;
    // The count is raised just for the time of the call below, and lowered on every way out. Being
    // a count and not a flag, it stays above zero when a nested sending ends before the outer one.
    struct Count {
        int& n;
        explicit Count(int& c) : n(++c) {}
        ~Count() { --n; }
    } sending(p.access.follow_up_recomputes);
    p.services.shell->app_send_menu_command(mid_recompute);
}

bool doc_recompute_is_follow_up(const StoreContext& p) { return p.access.follow_up_recomputes > 0; }

bool doc_run_object_action(StoreContext& p, uint16_t id) {
    const JRec* obj = doc_first_object(p.doc, id);
    if (!obj || !p.services.shell) return false;
    // Action and Ext are copied because performing the action may change or remove the object's
    // record.
    int32_t action = obj->action;
    std::string ext = obj->ext;
    return p.services.shell->act_perform_object_action(action, id, ext);
}

}  // namespace vp
