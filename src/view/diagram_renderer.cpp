#include "view/diagram_renderer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "appearance/background.h"
#include "links/draw_helpers.h"
#include "links/label_boxes.h"
#include "links/link_render.h"
#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "objects/object_render.h"
#include "objects/object_target.h"
#include "platform/draw_context.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "view/context.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {

void DiagramRenderer::clear_caches() {
    obj_clear_rects(p_);
    link_clear_label_boxes(p_);
    drop_pictures();
    records_ = 0;
}

DiagramRenderer::Generations DiagramRenderer::generations() const {
    // Records laid out again at the last paint's scale, where they were
    // read, are what that paint would have recorded.
    return {p_.objects.objrect.generation() - p_.objects.freshened,
            p_.objects.objrect_dp.generation() - p_.objects.centres_freshened,
            p_.links.label_pt.generation() - p_.links.freshened};
}

std::array<uint64_t, 11> DiagramRenderer::table_generations() const {
    std::array<uint64_t, 11> g{};
    size_t i = 0;
    p_.doc.for_each_table([&](const auto& t) { g[i++] = t.generation(); });
    return g;
}

namespace {

// The records of table that satisfy changed, when they all stand together
// at its head or its tail (count of them in all): those at the head in
// `front` and those at the tail in `back`, both in table order. False when
// one of them stands among unchanged records.
template <class Record, class Changed>
bool at_the_ends(const FactTable<Record>& table, Changed changed, size_t count, std::vector<const Record*>& front,
                 std::vector<const Record*>& back) {
    front.clear();
    back.clear();
    for (const Record* r = table.first(); r && changed(*r) && front.size() < count; r = table.next_of(*r))
        front.push_back(r);
    for (const Record* r = table.last(); r && changed(*r) && front.size() + back.size() < count; r = table.previous_of(*r))
        back.push_back(r);
    std::reverse(back.begin(), back.end());
    return front.size() + back.size() == count;
}

// Many changes are laid out faster whole.
constexpr size_t patch_changes_max = 256;

template <class T>
void sort_unique(std::vector<T>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The formula values' place among the document's tables
// (Document::for_each_table).
constexpr size_t values_table = 5;

// Whether, since the last paint, only objects and links (and the shapes
// and points, which no record holds) and the values of formulas (which
// value_changes weighs) changed, and of the parameters only those the
// diagram does not show: the range of the levels in use, which every step
// brings up to date, the counts the status window keeps, the zoom a zoom
// step records.
bool only_items_changed(const std::array<uint64_t, 11>& now, const std::array<uint64_t, 11>& then,
                        const FactChangeLog& params_changed, uint64_t params_read) {
    for (size_t i = 0; i < now.size(); ++i) {
        const bool recorded_table = i == 0 || i == 1;    // the objects and the links
        const bool unrecorded_table = i == 2 || i == 7 || i == values_table;  // the shapes, the points, the values
        if (i == 3 && now[i] != then[i]) {
            const auto params = params_changed.since(params_read);
            if (!params) return false;
            for (uint64_t k : *params)
                if (doc_param_drawn(int32_t(k))) return false;
            continue;
        }
        if (!recorded_table && !unrecorded_table && now[i] != then[i]) return false;
    }
    return true;
}

// What the formula values that changed since the last paint alter. A value
// shows in the text dropped below its object, in a scale's mark and in a
// traffic light's lamp, each drawn within a reach that the value does not
// move: those change pixels alone, which a paint keeping the records draws
// afresh where they meet the canvas. An object that shows its value as its
// label (Hide ID) is sized by it: its records change, as an edit's do.
struct ValueChanges {
    std::vector<uint16_t> labels;  // objects whose label may show a changed value
    std::set<int32_t> levels;      // the levels of the objects whose value changed
    bool every_level = false;      // the log no longer tells which changed
};

// Many labels that show values are laid out faster whole.
constexpr size_t value_labels_max = 256;

// Nothing when the changed values alter more labels than a patch takes.
std::optional<ValueChanges> value_changes(const Document& d, uint64_t generation_then, const FactChangeLog& log,
                                          uint64_t read) {
    ValueChanges c;
    if (d.f.generation() == generation_then) return c;
    const auto shows_value = [](const JRec& o) { return (o.flags & obj_flag_hide_id) != 0; };
    if (const auto ids = log.since(read)) {
        for (uint64_t id : *ids)
            for (const JRec& o : d.j.each_with_key(id)) {
                c.levels.insert(o.level);
                if (shows_value(o)) c.labels.push_back(o.id);
            }
    } else {
        // Every value may have changed: every label that shows one may too.
        c.every_level = true;
        for (const JRec& o : d.j.each())
            if (shows_value(o)) c.labels.push_back(o.id);
    }
    sort_unique(c.labels);
    if (c.labels.size() > value_labels_max) return std::nullopt;
    return c;
}

// How far the places of a changed object standing among unchanged ones are
// looked for: its neighbours in the object table, and a free slot between
// theirs.
constexpr int neighbours_max = 64;
constexpr uint32_t free_slots_max = 256;

// The places of the changed object records that stand among unchanged ones
// (where an undo put them back): each record of the painted level goes into
// a free slot (erased, or holding the old records of a changed object)
// between the slots of its nearest neighbours in the object table that the
// last paint laid out, in the level's laid-out objects and in objrect
// alike, so that both keep the table's order. Changed records standing
// together share the room between their neighbours in table order.
class BetweenPlaces {
public:
    BetweenPlaces(const ViewContext& p, const LaidOutLevel& laid, int32_t level, ObjectsPatch& op)
        : p_(p), d_(p.doc), laid_(laid), level_(level), op_(op) {}

    // Adds the places of a changed record that is not at an end of the
    // table to the patch; false when it has none.
    bool place(const JRec& r) {
        if (at_an_end(&r)) return true;
        if (r.level != level_) {
            op_.between.push_back({&r, 0, 0});
            return true;
        }
        return slots_of(r).has_value();
    }

private:
    using Slots = std::pair<uint32_t, uint32_t>;  // laid-out object, rectangle

    bool changed(const JRec& r) const { return is_changed_id(r.id); }
    bool is_changed_id(uint16_t id) const { return std::binary_search(op_.ids.begin(), op_.ids.end(), id); }
    // The slot of the record's laid-out object; 0 when the last paint laid
    // out none for it.
    uint32_t laid_slot_of(const JRec& o) const {
        return laid_.objects.first_slot_with_key(o.id, [&](const LaidOutObject& l) { return l.rec == &o; });
    }
    bool at_an_end(const JRec* r) const {
        return std::find(op_.front.begin(), op_.front.end(), r) != op_.front.end() ||
               std::find(op_.back.begin(), op_.back.end(), r) != op_.back.end();
    }
    bool alone_on_level(const JRec& o) const {
        int on_level = 0;
        for (const JRec& r : d_.j.each_with_key(o.id)) on_level += r.level == o.level;
        return on_level == 1;
    }
    // The slots the last paint recorded for an unchanged record; nothing
    // when it recorded none or the record cannot be told from another of
    // its id on the level.
    std::optional<Slots> recorded(const JRec& o) const {
        const uint32_t laid = laid_slot_of(o);
        if (!laid || !alone_on_level(o)) return std::nullopt;
        const uint32_t rect =
            p_.objects.objrect.first_slot_with_key(o.id, [&](const ObjRectRec& x) { return x.level == o.level; });
        if (!rect) return std::nullopt;
        return Slots{laid, rect};
    }
    // The slots below which the record's places lie: those of its nearest
    // unchanged neighbour behind it that the last paint laid out, or the
    // tables' ends; nothing when none is found near enough.
    std::optional<Slots> upper_bound(const JRec& o) const {
        const JRec* r = d_.j.next_of(o);
        for (int n = 0; r; r = d_.j.next_of(*r), ++n) {
            if (n == neighbours_max) return std::nullopt;
            if (r->level != level_ || (changed(*r) && !at_an_end(r))) continue;
            if (changed(*r)) break;  // the records behind every other
            if (const std::optional<Slots> s = recorded(*r)) return s;
            if (laid_slot_of(*r)) return std::nullopt;
        }
        return Slots{laid_.objects.end_slot(), p_.objects.objrect.end_slot()};
    }
    // The slots above which they lie: those of the nearest record before it
    // on the level, unchanged and laid out or changed and placed first.
    std::optional<Slots> lower_bound(const JRec& o) {
        const JRec* r = d_.j.previous_of(o);
        for (int n = 0; r; r = d_.j.previous_of(*r), ++n) {
            if (n == neighbours_max) return std::nullopt;
            if (r->level != level_) continue;
            if (changed(*r)) {
                if (at_an_end(r)) break;  // the records before every other
                return slots_of(*r);
            }
            if (const std::optional<Slots> s = recorded(*r)) return s;
            if (laid_slot_of(*r)) return std::nullopt;
        }
        return Slots{laid_.objects.begin_slot() - 1, p_.objects.objrect.begin_slot() - 1};
    }
    // The places of a changed record of the level, found once.
    std::optional<Slots> slots_of(const JRec& r) {
        if (const auto known = placed_.find(&r); known != placed_.end()) return known->second;
        if (!alone_on_level(r)) return std::nullopt;
        const std::optional<Slots> above = lower_bound(r), below = upper_bound(r);
        if (!above || !below) return std::nullopt;
        const uint32_t laid = laid_.objects.free_slot_between(above->first, below->first, free_slots_max,
                                                              [&](const LaidOutObject& l) { return is_changed_id(l.id); });
        const uint32_t rect = p_.objects.objrect.free_slot_between(
            above->second, below->second, free_slots_max,
            [&](const ObjRectRec& x) { return x.level == level_ && is_changed_id(x.id); });
        if (!laid || !rect) return std::nullopt;
        placed_.emplace(&r, Slots{laid, rect});
        op_.between.push_back({&r, laid, rect});
        return Slots{laid, rect};
    }

    const ViewContext& p_;
    const Document& d_;
    const LaidOutLevel& laid_;
    int32_t level_;
    ObjectsPatch& op_;
    std::map<const JRec*, Slots> placed_;
};

// Finds the places of the changed object records: those standing together
// at the head or the tail of the object table go before or behind every
// other, the others between their neighbours (BetweenPlaces). False when a
// record finds no place: the level is then laid out whole.
bool place_changed_objects(const ViewContext& p, int32_t level, ObjectsPatch& op) {
    const Document& d = p.doc;
    const auto changed = [&](const JRec& r) { return std::binary_search(op.ids.begin(), op.ids.end(), r.id); };
    size_t count = 0;
    for (uint16_t id : op.ids)
        for (const JRec& r : d.j.each_with_key(id)) count += (void(r), 1);
    op.front.clear();
    op.back.clear();
    op.between.clear();
    for (const JRec* r = d.j.first(); r && changed(*r) && op.front.size() < count; r = d.j.next_of(*r))
        op.front.push_back(r);
    for (const JRec* r = d.j.last(); r && changed(*r) && op.front.size() + op.back.size() < count;
         r = d.j.previous_of(*r))
        op.back.push_back(r);
    std::reverse(op.back.begin(), op.back.end());
    if (op.front.size() + op.back.size() == count) return true;

    const auto found = p.objects.laid_out.find(level);
    if (found == p.objects.laid_out.end()) return false;
    const LaidOutLevel* laid = &found->second;
    BetweenPlaces places(p, *laid, level, op);
    for (uint16_t id : op.ids)
        for (const JRec& r : d.j.each_with_key(id))
            if (!places.place(r)) return false;
    return true;
}

// Whether every changed object record finds its place and every record of
// the changed links stands at the head or the tail of its table (filling
// the patches).
bool place_changes(const ViewContext& p, int32_t level, ObjectsPatch& op, LinksPatch& lp) {
    const Document& d = p.doc;
    const auto link_changed = [&](const BRec& r) {
        return std::binary_search(lp.keys.begin(), lp.keys.end(), link_key(r.from, r.to));
    };
    size_t link_count = 0;
    for (uint64_t k : lp.keys)
        for (const BRec& r : d.b.each_with_key(k, link_index_pair)) link_count += (void(r), 1);
    return place_changed_objects(p, level, op) && at_the_ends(d.b, link_changed, link_count, lp.front, lp.back);
}

// The unchanged links of the changed objects are laid out again in their
// places, which they must have had; without centres of objects drawn
// behind, a link is drawn only between two objects of the level. False
// when one of them has no place or they are too many.
bool find_moved_links(const ViewContext& p, int32_t level, const ObjectsPatch& op, LinksPatch& lp) {
    const Document& d = p.doc;
    const auto laid_out = [&](const BRec& l) {
        for (const auto& [key, list] : p.links.laid_out)
            if (list.links.first_with_key(l.from, [&](const LaidOutLink& x) { return x.to == l.to; })) return true;
        return false;
    };
    const auto on_level = [&](uint16_t id) {
        const JRec* o = doc_first_object(d, id);
        return o && o->level == level;
    };
    for (uint16_t id : op.ids)
        for (int index : {link_index_from, link_index_to})
            for (const BRec& l : d.b.each_with_key(id, index)) {
                const bool changed = std::binary_search(lp.keys.begin(), lp.keys.end(), link_key(l.from, l.to));
                if (changed || std::find(lp.moved.begin(), lp.moved.end(), &l) != lp.moved.end()) continue;
                if (!laid_out(l)) {
                    if (on_level(l.from) && on_level(l.to)) return false;
                    continue;
                }
                if (lp.moved.size() >= patch_changes_max) return false;
                lp.moved.push_back(&l);
            }
    return true;
}

}  // namespace

bool DiagramRenderer::make_patch(const PaintKey& key) {
    // Only the items of one level drawn at its place: the records of a
    // level drawn behind another are taken whole.
    if (key.levels.size() != 1 || key.levels.front().level > key.current_level || !p_.objects.objrect_dp.empty())
        return false;
    if (!only_items_changed(table_generations(), tables_, p_.notifier.params_changed, params_read_)) return false;
    const auto objects = p_.notifier.objects_changed.since(objects_read_);
    const auto links = p_.notifier.links_changed.since(links_read_);
    if (!objects || !links || objects->size() > patch_changes_max || links->size() > patch_changes_max) return false;
    const std::optional<ValueChanges> values =
        value_changes(p_.doc, tables_[values_table], p_.notifier.formulas_changed, formulas_read_);
    if (!values) return false;

    ObjectsPatch op;
    for (uint64_t id : *objects) op.ids.push_back(uint16_t(id));
    // A label that shows a value is laid out again as an edited object is.
    op.ids.insert(op.ids.end(), values->labels.begin(), values->labels.end());
    sort_unique(op.ids);
    if (op.ids.size() > patch_changes_max) return false;
    LinksPatch lp;
    lp.keys.assign(links->begin(), links->end());
    sort_unique(lp.keys);
    if (!place_changes(p_, key.levels.front().level, op, lp)) return false;
    if (!find_moved_links(p_, key.levels.front().level, op, lp)) return false;
    p_.objects.patch = std::move(op);
    p_.links.patch = std::move(lp);
    return true;
}

void DiagramRenderer::drop_pictures() {
    for (Picture& pic : pictures_) pic.valid = false;
}

namespace {

// Whether every object of the document is printed: a printed page and its
// preview leave out those that are not, and lay out the same records as the
// window otherwise.
bool prints_every_object(const Document& d) {
    for (const JRec& o : d.j.each())
        if (o.flags & obj_flag_no_print_seq) return false;
    return true;
}

}  // namespace

PaintReuse DiagramRenderer::reuse(const PaintKey& page_key, const PaintPlan& plan) {
    // The print preview keeps the window's records, and the window the
    // preview's, where they are alike.
    PaintKey key = page_key;
    if (last_ && key.kind == paint_window && key.page != last_->page && prints_every_object(p_.doc))
        key.page = last_->page;
    p_.objects.patch.reset();
    p_.links.patch.reset();
    plan_ = plan;
    put_back_ = 0;
    take_.clear();
    next_starts_.assign(plan.levels.size(), Starts{});
    // A printer page is always laid out whole; the records must also be the
    // ones the last paint left, untouched since.
    bool same = key.kind == paint_window && last_ && recorded_ == generations() &&
                key.levels.size() == last_->levels.size();
    if (same) {
        PaintKey now = key, then = *last_;
        now.document = then.document = 0;
        now.levels.clear(), then.levels.clear();
        now.origin = then.origin = Pnt{};
        same = now == then;
    }
    PaintReuse r;
    if (same) r = plan.levels.size() == 1 ? reuse_one_level(key) : reuse_levels(key, plan);
    else drop_pictures();
    if (key.kind == paint_window && plan.levels.size() > 1) plan_pictures(key, plan, r.picture);
    records_ = r.records;
    p_.objects.records_kept = r.records > 0;
    for (size_t i = 0; i < r.records && i < starts_.size(); ++i) next_starts_[i] = starts_[i];
    return r;
}

namespace {

// Whether a paint with key `now` can keep the records of the last one, with
// key `then`, by laying out again what it draws at its own scale: the same
// one level drawn at its place, with everything else alike but the mapping
// (a zoom step, the window resized), and no device centres recorded.
bool only_the_scale_differs(const PaintKey& now, const PaintKey& then, const ObjectsState& objects) {
    if (now.levels.size() != 1 || then.levels.size() != 1 || now.levels.front().level != then.levels.front().level ||
        now.levels.front().level > now.current_level || !objects.objrect_dp.empty())
        return false;
    PaintKey same = now;
    same.levels = then.levels;
    return same == then;
}

}  // namespace

PaintReuse DiagramRenderer::reuse_one_level(const PaintKey& key) {
    // A view of one level keeps no picture.
    pictures_.clear();
    PaintKey now = key, then = *last_;
    now.document = then.document = 0;
    bool rescale = false;
    bool keep = now == then || (rescale = only_the_scale_differs(now, then, p_.objects));
    // After an edit only what it changed is laid out again, where it can be.
    if (keep && key.document != last_->document) keep = make_patch(key);
    // At another scale every record stays in its place, to be laid out
    // again where this paint draws it or a reader reads it.
    if (keep && rescale) rescale_records(*key.target);
    return PaintReuse{keep ? size_t(1) : 0, 0};
}

void DiagramRenderer::rescale_records(const DrawContext& target) {
    ++p_.objects.scale;
    if (!p_.objects.stale) p_.objects.stale = std::make_unique<StaleLayout>();
    p_.objects.stale->rest_to_lay_out = true;
    note_stale_layout(target);
}

namespace {

// Whether two plans draw a level the same at the same place: its number,
// pattern and mappings (for its pixels) or its number and items' mapping
// (for its records).
bool same_pixels(const PaintLevel& a, const PaintLevel& b) {
    return a.level == b.level && a.pattern == b.pattern && a.overlay == b.overlay && a.items == b.items;
}
bool same_records(const PaintLevel& a, const PaintLevel& b) { return a.level == b.level && a.items == b.items; }

}  // namespace

PaintReuse DiagramRenderer::reuse_levels(const PaintKey& key, const PaintPlan& plan) {
    const std::vector<PaintLevel>& levels = plan.levels;
    PaintReuse r;
    const std::optional<ChangedLevels> changed = changed_levels();
    if (!changed || last_plan_.size() != levels.size() || starts_.size() != levels.size()) {
        drop_pictures();
        return r;
    }
    while (r.records < levels.size() && same_records(levels[r.records], last_plan_[r.records]) &&
           !changed->records.contains(levels[r.records].level))
        ++r.records;
    // Where no level's records stand at its place (a zoom step), or the
    // paint is the print preview's, which is drawn in turns over the
    // records of every level, the records of every level stand at another
    // scale, to be laid out again where the paint draws them or a reader
    // reads them, as long as the levels and what they hold are the same.
    const bool whole = r.records == 0 || view_print_preview(p_);
    if (r.records < levels.size() && whole && changed->records.empty() &&
        std::equal(levels.begin(), levels.end(), last_plan_.begin(),
                   [](const PaintLevel& a, const PaintLevel& b) { return a.level == b.level; })) {
        drop_pictures();
        rescale_records(*key.target);
        return PaintReuse{levels.size(), 0};
    }
    if (r.records == 0) {
        drop_pictures();
        return r;
    }
    // The pictures that still show what their levels would draw.
    const PictureKey now = picture_key(key, plan);
    const auto still_valid = [&](const Picture& pic) {
        if (!pic.valid || view_print_preview(p_) || !(pic.key == now) || pic.levels > r.records) return false;
        for (size_t i = 0; i < pic.levels; ++i)
            if (!same_pixels(levels[i], pic.drawn[i]) || changed->every_level_pixels ||
                changed->pixels.contains(levels[i].level))
                return false;
        return pic.marks == marks_on(levels, pic.levels);
    };
    for (Picture& pic : pictures_) {
        pic.valid = still_valid(pic);
        if (pic.valid) r.picture = std::max(r.picture, pic.levels);
    }
    return r;
}

void DiagramRenderer::plan_pictures(const PaintKey& key, const PaintPlan& plan, size_t put_back) {
    // No picture of the print preview, whose frame is drawn on every level.
    if (view_print_preview(p_)) return;
    const std::vector<PaintLevel>& levels = plan.levels;
    picture_key_ = picture_key(key, plan);
    // Pictures are taken after the levels that stand still when the view
    // scrolls (unless the background follows the scroll) and after every
    // level but the base level; never of a level whose pattern differs at
    // every paint (they then end before it), and only of levels this paint
    // draws.
    size_t still = 0;
    while (still < levels.size() && levels[still].still) ++still;
    if (picture_key_.background) still = 0;
    size_t steady = 0;
    while (steady < levels.size() && !bg_overlay_varies(levels[steady].pattern)) ++steady;
    for (size_t at : {std::min(still, steady), std::min(levels.size() - 1, steady)})
        if (at > put_back && std::find(take_.begin(), take_.end(), at) == take_.end()) take_.push_back(at);
}

std::optional<DiagramRenderer::ChangedLevels> DiagramRenderer::changed_levels() const {
    if (!only_items_changed(table_generations(), tables_, p_.notifier.params_changed, params_read_)) return std::nullopt;
    const StoreNotifier& n = p_.notifier;
    const auto objects = n.objects_changed.since(objects_read_);
    const auto links = n.links_changed.since(links_read_);
    const auto shapes = n.shapes_changed.since(shapes_read_);
    const auto points = n.points_changed.since(points_read_);
    // The logs keep the latest thousands of changes: a larger edit has the
    // levels laid out whole.
    if (!objects || !links || !shapes || !points) return std::nullopt;
    const Document& d = p_.doc;
    const std::optional<ValueChanges> values = value_changes(d, tables_[values_table], n.formulas_changed, formulas_read_);
    if (!values) return std::nullopt;
    ChangedLevels c;
    // The levels an object has now and had where the last paint drew it.
    const auto object_levels = [&](uint16_t id) {
        for (const JRec& o : d.j.each_with_key(id)) c.records.insert(o.level);
        p_.objects.objrect.first_slot_with_key(id, [&](const ObjRectRec& o) {
            c.records.insert(o.level);
            return false;
        });
    };
    const auto object_and_links = [&](uint16_t id) {
        object_levels(id);
        // Its links are drawn on the nearer of their ends' levels.
        for (const BRec& l : d.b.each_with_key(id, link_index_from)) object_levels(l.to);
        for (const BRec& l : d.b.each_with_key(id, link_index_to)) object_levels(l.from);
    };
    for (uint64_t key : *objects) object_and_links(uint16_t(key));
    for (uint16_t id : values->labels) object_and_links(id);
    for (uint64_t key : *links) {
        object_levels(uint16_t(key >> 16));
        object_levels(uint16_t(key & 0xFFFF));
    }
    c.pixels = c.records;
    for (uint64_t key : *shapes) {
        const uint16_t id = uint16_t(key);
        for (const SRec& s : d.s.each_with_key(id)) c.pixels.insert(s.level);
        for (const auto& [level, drawn] : p_.links.shapes)
            if (drawn.shapes.first_with_key(id)) c.pixels.insert(level);
    }
    for (uint64_t key : *points) c.pixels.insert(level_of_key(key));
    c.pixels.insert(values->levels.begin(), values->levels.end());
    c.every_level_pixels = values->every_level;
    return c;
}

DiagramRenderer::PictureKey DiagramRenderer::picture_key(const PaintKey& key, const PaintPlan& plan) const {
    PictureKey k;
    k.paint = key;
    k.paint.document = 0;
    k.paint.levels.clear();
    k.paint.origin = Pnt{};
    if (key.target) k.device = key.target->device_size();
    k.fill = doc_get_param(p_.doc, param_background_pattern);
    // A plain fill covers the whole target wherever the diagram stands.
    if (k.fill != fill_plain) k.background = plan.base;
    for (int32_t i = 0; i < 32; ++i) k.palette.push_back(obj_palette_color(p_, i).value_or(ColourValue(0xFF000000)));
    for (int32_t i = 100; i <= 105; ++i) k.palette.push_back(obj_palette_color(p_, i).value_or(ColourValue(0xFF000000)));
    k.antialiased = draw_antialiasing();
    k.cut_far = draw_cutting_far_figures();
    k.points_hidden = menu_is_checked(p_, mid_points_hidden) != 0;
    k.sequence_shown = menu_is_checked(p_, mid_sequence_shown) != 0;
    if (const GosubRec* g = p_.registry.gosub.first()) k.gosub_depth = g->depth;
    k.drop_font = obj_font(p_, font_kind_drop);
    return k;
}

std::vector<uint64_t> DiagramRenderer::marks_on(const std::vector<PaintLevel>& plan, size_t levels) const {
    std::set<int32_t> on;
    for (size_t i = 0; i < levels && i < plan.size(); ++i) on.insert(plan[i].level);
    const Document& d = p_.doc;
    std::vector<uint64_t> marks;
    constexpr uint64_t shape_mark = uint64_t(1) << 48, link_mark = uint64_t(2) << 48;
    for (const MarkedIdRec& m : p_.registry.marked_obj.each())
        for (const JRec& o : d.j.each_with_key(m.id))
            if (on.contains(o.level)) {
                marks.push_back(m.id);
                break;
            }
    for (const MarkedIdRec& m : p_.registry.marked_shape.each())
        for (const SRec& s : d.s.each_with_key(m.id))
            if (on.contains(s.level)) {
                marks.push_back(shape_mark | m.id);
                break;
            }
    for (const MarkedLinkRec& m : p_.registry.marked_link.each()) {
        const JRec* from = doc_first_object(d, m.from);
        const JRec* to = doc_first_object(d, m.to);
        if (from && to && on.contains(std::min(from->level, to->level))) marks.push_back(link_mark | link_key(m.from, m.to));
    }
    return marks;
}

bool DiagramRenderer::put_back_picture(DrawContext& dc, size_t levels) {
    for (Picture& pic : pictures_) {
        if (!pic.valid || pic.levels != levels) continue;
        if (dc.restore(pic.shot)) {
            put_back_ = levels;
            return true;
        }
        // Another device, or one of another size or pixel ratio.
        pic.valid = false;
    }
    return false;
}

void DiagramRenderer::begin_level(DrawContext&, size_t index) {
    // The records of the levels laid out again are made anew behind those
    // that stand.
    if (index == records_ && records_ > 0 && index < starts_.size()) {
        const Starts& from = starts_[index];
        p_.objects.objrect.erase_from(from.rects);
        p_.objects.objrect_dp.erase_from(from.centres);
        p_.links.label_pt.erase_from(from.links);
    }
    p_.objects.records_kept = index < records_;
    if (index >= records_ && index < next_starts_.size())
        next_starts_[index] = Starts{p_.objects.objrect.end_slot(), p_.objects.objrect_dp.end_slot(),
                                     p_.links.label_pt.end_slot()};
}

void DiagramRenderer::end_level(DrawContext& dc, size_t index) {
    const size_t levels = index + 1;
    if (std::find(take_.begin(), take_.end(), levels) == take_.end()) return;
    // The picture of as many levels, else one no longer valid, gives its
    // memory to the new one.
    auto pic = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) { return p.levels == levels; });
    if (pic == pictures_.end()) pic = std::find_if(pictures_.begin(), pictures_.end(), [](const Picture& p) { return !p.valid; });
    if (pic == pictures_.end()) pic = pictures_.emplace(pictures_.end());
    pic->valid = dc.snapshot(pic->shot);
    pic->levels = levels;
    pic->key = picture_key_;
    pic->drawn.assign(plan_.levels.begin(), plan_.levels.begin() + std::ptrdiff_t(levels));
    pic->marks = marks_on(plan_.levels, levels);
}

void DiagramRenderer::note_stale_layout(const DrawContext& target) {
    StaleLayout& s = *p_.objects.stale;
    // The levels as the paint draws them, each keeping its context from the
    // last paint that drew it.
    std::vector<std::unique_ptr<StaleLayout::Level>> levels;
    for (size_t i = 0; i < plan_.levels.size(); ++i) {
        const PaintLevel& l = plan_.levels[i];
        std::unique_ptr<StaleLayout::Level> level;
        if (i < s.levels.size() && s.levels[i] && s.levels[i]->level == l.level) level = std::move(s.levels[i]);
        for (std::unique_ptr<StaleLayout::Level>& old : s.levels)
            if (!level && old && old->level == l.level) level = std::move(old);
        if (!level) level = std::make_unique<StaleLayout::Level>(l.level);
        level->mapping = l.items;
        level->painting.reset();
        level->scale.reset();
        levels.push_back(std::move(level));
    }
    s.levels = std::move(levels);
    const ViewPosition pos = view_get_position(p_);
    s.current_level = pos.level;
    s.zoom_percent = pos.zoom / 100.0;
    const QSize size = target.device_size();
    s.client_height = size.height();
    s.shown = target.mapping().to_logical(Rct{0, 0, size.width(), size.height()});
    s.objects_read = p_.notifier.objects_changed.position();
    s.links_read = p_.notifier.links_changed.position();
    s.level_at = 0;
    s.objects_from = 0;
    s.links_from[0] = s.links_from[1] = 0;
}

void DiagramRenderer::paint_done(const PaintKey& key) {
    if (p_.objects.stale && key.target) note_stale_layout(*key.target);
    p_.objects.records_kept = false;
    p_.objects.patch.reset();
    p_.links.patch.reset();
    last_ = key;
    recorded_ = generations();
    tables_ = table_generations();
    objects_read_ = p_.notifier.objects_changed.position();
    links_read_ = p_.notifier.links_changed.position();
    params_read_ = p_.notifier.params_changed.position();
    shapes_read_ = p_.notifier.shapes_changed.position();
    points_read_ = p_.notifier.points_changed.position();
    formulas_read_ = p_.notifier.formulas_changed.position();
    if (key.kind == paint_window) {
        last_plan_ = plan_.levels;
        starts_ = next_starts_;
    } else {
        last_plan_.clear();
        starts_.clear();
        drop_pictures();
    }
}

std::optional<KeptRecords> DiagramRenderer::records_for(const PaintKey& key) const {
    if (!last_ || last_->kind != paint_window || recorded_ != generations()) return std::nullopt;
    const PaintKey& then = *last_;
    if (then.page && !key.page) return std::nullopt;
    // The same levels drawn, the current one among them; the target, the
    // page, where the levels are drawn and at what scale may differ.
    if (key.levels.size() != then.levels.size()) return std::nullopt;
    const PaintKey::Level* current = nullptr;
    const PaintKey::Level* current_then = nullptr;
    for (size_t i = 0; i < key.levels.size(); ++i) {
        if (key.levels[i].level != then.levels[i].level) return std::nullopt;
        if (key.levels[i].level == key.current_level) {
            current = &key.levels[i];
            current_then = &then.levels[i];
        }
    }
    if (!current) return std::nullopt;
    PaintKey now = key;
    now.target = then.target;
    now.kind = then.kind;
    now.origin = then.origin;
    now.page = then.page;
    now.levels = then.levels;
    if (!(now == then)) return std::nullopt;
    const Mapping& a = current->mapping;
    const Mapping& b = current_then->mapping;
    return KeptRecords{a.window_ext == b.window_ext && a.viewport_ext == b.viewport_ext};
}

void DiagramRenderer::draw_background(DrawContext& dc, int32_t pattern, int32_t /*kind*/) {
    bg_paint(p_, dc, pattern, palette());
}

void DiagramRenderer::draw_overlay(DrawContext& dc, int32_t pattern) { bg_draw_overlay(p_, dc, pattern, palette()); }

PaletteColour DiagramRenderer::palette() {
    return [this](int32_t index) { return obj_palette_color(p_, index).value_or(colour_white); };
}

void DiagramRenderer::select_diagram_font(DrawContext& dc) { dc.set_font(obj_font(p_, font_kind_object)); }

void DiagramRenderer::draw_links_and_objects(DrawContext& dc, int32_t level, int32_t kind) {
    const ViewPosition pos = view_get_position(p_);
    const bool page = kind == paint_printer || view_print_preview(p_).has_value();
    view_draw_links_and_objects(p_, dc, level, kind == paint_printer, LevelPlace{pos.level, pos.zoom / 100.0, page});
}

void DiagramRenderer::draw_shapes(DrawContext& dc, int32_t level) { view_draw_shapes(p_, dc, level); }
void DiagramRenderer::draw_points(DrawContext& dc, int32_t level) { view_draw_points(p_, dc, level); }
void DiagramRenderer::draw_frames(DrawContext& dc) { view_draw_frames(p_, dc); }

namespace {

// Each record of a per-paint table with key k.
template <class Record, class Fn>
void each_with_key(const DrawnTable<Record>& table, uint16_t k, Fn fn) {
    table.first_slot_with_key(k, [&](const Record& r) { return fn(r), false; });
}

}  // namespace

DrawnReach DiagramRenderer::drawn_object_reach(uint16_t id) const {
    DrawnReach reach;
    for (const auto& [level, laid_out] : p_.objects.laid_out)
        each_with_key(laid_out.objects, id, [&](const LaidOutObject& o) { reach.take_in(o.bounded ? &o.reach : nullptr); });
    return reach;
}

DrawnReach DiagramRenderer::drawn_link_reach(uint16_t from, uint16_t to) const {
    DrawnReach reach;
    for (const auto& [level, laid_out] : p_.links.laid_out)
        each_with_key(laid_out.links, from, [&](const LaidOutLink& l) {
            if (l.to == to) reach.take_in(&l.reach);
        });
    return reach;
}

DrawnReach DiagramRenderer::drawn_shape_reach(uint16_t id) const {
    DrawnReach reach;
    for (const auto& [level, shapes] : p_.links.shapes)
        each_with_key(shapes.shapes, id, [&](const PlacedShape& s) { reach.take_in(&s.reach); });
    return reach;
}

}  // namespace vp

