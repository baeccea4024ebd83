/*
 * Rearranges the marked objects, spacing them evenly along one axis or scattering them over an
 * area, and marks everything of one sort at once. Distributing goes from the extent to an axis,
 * then to a sorted list of keys, then to the new places. Randomizing takes two calls:
 * mark_randomize_area finds an area or reports none, and mark_randomize moves the objects into it.
 * Y grows upwards here, so a box's top is its greater Y.
 */
#include "marking/arrange.h"

#include <algorithm>

#include "marking/level_items.h"
#include "marking/marked_items.h"
#include "objects/context.h"
#include "formats/command_ids.h"
#include "store/access.h"
#include "store/lookups.h"
#include "util/random.h"

namespace vp {

namespace {
inline constexpr int32_t randomize_margin = 90;

// An id can have records on several levels; this finds the one on the given level, or null.
const JRec* object_on_level(const Document& d, uint16_t id, int32_t level) {
    return d.j.first_with_key(id, [level](const JRec& r) { return r.level == level; });
}
}  // namespace

std::optional<Rct> mark_objects_extent(const ObjectsContext& p, int32_t level) {
    if (p.registry.marked_obj.empty()) return std::nullopt;
    Rct e = empty_extent;
    for (const MarkedIdRec& m : p.registry.marked_obj.each())
        if (const JRec* o = object_on_level(p.doc, m.id, level)) {
            e.left = std::min(e.left, o->x);
            e.top = std::max(e.top, o->y);
            e.right = std::max(e.right, o->x);
            e.bottom = std::min(e.bottom, o->y);
        }
    // With marks but none of them on this level, the result is empty_extent itself, not nullopt.
    return e;
}

// A group wider than high is spread horizontally; a ratio of exactly 1 counts as vertical.
DistributeAxis seq_ratio_flags(double ratio) { return ratio < 1.0 ? DistributeAxis{1, 0} : DistributeAxis{0, 1}; }

std::vector<DistributeEntry> mark_distribute_collect(const ObjectsContext& p, int32_t h) {
    std::vector<DistributeEntry> list;
    for (const MarkedIdRec& m : p.registry.marked_obj.each())
        if (const JRec* o = doc_first_object(p.doc, m.id))
            list.push_back({o->id, o->x, o->y, o->x * h - (1 - h) * o->y});
    // The key is x when h is 1 and -y when h is 0, so ascending keys run left to right or top to
    // bottom: y = 500 gives -500 and comes before y = 100. Marks whose object is gone are left
    // out.
    return list;
}

bool mark_distribute_place(ObjectsContext& p, std::vector<DistributeEntry>& list, int32_t n, DistributeAxis axis,
                           int32_t step, int32_t x0, int32_t y0) {
    // Sorted once, stably: ties keep marking order.
    std::stable_sort(list.begin(), list.end(),
                     [](const DistributeEntry& a, const DistributeEntry& b) { return a.key < b.key; });
    for (int32_t i = 0; i < n; ++i) {
        // A list shorter than n ends the work here; the objects already placed keep their new
        // places.
        if (size_t(i) >= list.size()) {
            list.clear();
            return false;
        }
        const uint16_t id = list[size_t(i)].id;
        const JRec* o = doc_first_object(p.doc, id);
        // A vanished object still uses up its step, leaving a gap in the row.
        if (!o) continue;
        // The record is copied before it is removed, because o points into the table and must not
        // be used afterwards.
        JRec moved = *o;
        // One of the axis factors is 0, so that coordinate becomes the anchor's for every object
        // placed and they end up in a straight line.
        moved.x = x0 + axis.h * i * step;
        moved.y = y0 - axis.v * i * step;
        p.doc.j.remove_this(o);
        p.doc.j.append(std::move(moved));
    }
    list.erase(list.begin(), list.begin() + n);
    return true;
}

void mark_distribute(ObjectsContext& p, int32_t level) {
    const int32_t n = int32_t(p.registry.marked_obj.size());
    if (n <= 1) return;
    const std::optional<Rct> e = mark_objects_extent(p, level);
    if (!e) return;
    // The 0.1 avoids a division by zero for objects in one column: height 200 and width 0 give
    // 2000, hence vertical.
    const double ratio = double(int64_t(e->top) - e->bottom) / (double(int64_t(e->right) - e->left) + 0.1);
    const DistributeAxis axis = seq_ratio_flags(ratio);
    std::vector<DistributeEntry> list = mark_distribute_collect(p, axis.h);
    if (list.empty()) return;
    auto by_key = [](const DistributeEntry& a, const DistributeEntry& b) { return a.key < b.key; };
    const DistributeEntry& anchor = *std::min_element(list.begin(), list.end(), by_key);
    const int32_t max_key = std::max_element(list.begin(), list.end(), by_key)->key;
    // The span divided into n - 1 gaps, cut to a whole number: vertical keys -500 to -100 with
    // three objects give 200, so the places are y = 500, 300 and 100. A remainder leaves the last
    // object short of its old place: a span of 100 with four objects gives 33 and ends at 99.
    const int32_t step = int32_t((int64_t(max_key) - anchor.key) / (n - 1));
    mark_distribute_place(p, list, n, axis, step, anchor.x, anchor.y);
}

std::optional<Rct> mark_randomize_area(const ObjectsContext& p, int32_t level) {
    Rct area;
    // The shape with id 0 is the region and takes precedence over the marked objects; its edges
    // may be stored in either order, so they are sorted first.
    if (const SRec* s = p.doc.s.first([](const SRec& r) { return r.id == 0; })) {
        area = Rct{std::min(s->left, s->right), std::max(s->top, s->bottom), std::max(s->left, s->right),
                   std::min(s->top, s->bottom)};
    } else {
        const std::optional<Rct> e = mark_objects_extent(p, level);
        if (!e) return std::nullopt;
        area = Rct{e->left - randomize_margin, e->top + randomize_margin, e->right + randomize_margin,
                   e->bottom - randomize_margin};
    }
    // An area without width or height (a line drawn as the region, or marked
    // objects only on other levels) leaves no range to draw places from.
    if (area.right <= area.left || area.top <= area.bottom) return std::nullopt;
    return area;
}

void mark_randomize(ObjectsContext& p, int32_t level, const Rct& area) {
    StoreAnnounceBatch batch(p);  // one announcement for every object moved
    // The difference of two 32-bit coordinates can exceed 32 bits, so it is taken in 64 and
    // capped.
    const int32_t w = int32_t(std::min<int64_t>(int64_t(area.right) - area.left, INT32_MAX));
    const int32_t h = int32_t(std::min<int64_t>(int64_t(area.top) - area.bottom, INT32_MAX));
    // The ids are copied first, so that the marking table is not being walked while objects are
    // written.
    std::vector<uint16_t> ids;
    for (const MarkedIdRec& m : p.registry.marked_obj.each()) ids.push_back(m.id);
    for (uint16_t id : ids) {
        const JRec* o = doc_first_object(p.doc, id);
        // Only an object's first record is looked at; one whose first record is on another level
        // stays where it is.
        if (!o || o->level != level) continue;
        JRec moved = *o;
        moved.x = area.left + util_random(w);
        moved.y = area.bottom + util_random(h);
        doc_set_object(p, moved);
    }
}

void mark_select_all(ObjectsContext& p, int32_t menu_id, int32_t level) {
    // Each case appends to the marks already there; nothing is unmarked here.
    Registry& reg = p.registry;
    switch (menu_id) {
    case mid_select_objects:
        for (const JRec& o : p.doc.j.each()) reg.marked_obj.append(MarkedIdRec{o.id});
        break;
    case mid_select_shapes:
        for (const SRec& s : p.doc.s.each()) reg.marked_shape.append(MarkedIdRec{s.id});
        break;
    case mid_select_links:
        for (const BRec& b : p.doc.b.each()) reg.marked_link.append(MarkedLinkRec{b.from, b.to});
        break;
    case mid_select_level:
        mark_level_items(p, level);
        // A link belongs to the level only when both its ends have a record there.
        for (const BRec& b : p.doc.b.each())
            if (object_on_level(p.doc, b.from, level) && object_on_level(p.doc, b.to, level))
                reg.marked_link.append(MarkedLinkRec{b.from, b.to});
        break;
    default: break;
    }
}

}  // namespace vp
