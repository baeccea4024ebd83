/*
 * Changes the marked items as a set (align, move, resize, rescale, set texts) and adds marks by
 * following links or by enclosing items in a rectangle. Most changes go through rewrite_first,
 * which edits the first record with a key and moves it to the end of its table; several marks on
 * one group id therefore reach its members one after another. Loops that change records or add
 * marks run over copied lists. Y grows upward, so a top is the larger value, and sums are made in
 * 64 bits and saturated.
 */
#include "marking/marked_items.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "links/context.h"
#include "links/link_render.h"
#include "objects/object_cache.h"
#include "formats/rounding.h"
#include "store/diagram_reach.h"
#include "store/ids.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/unmark.h"
#include "store/view_service.h"
#include "util/numbers.h"

namespace vp {

namespace {

// The sum is 64 bits wide, so two large edges cannot overflow; the half is cut toward zero, so 5
// and 8 give 6.
int32_t half(int64_t a, int64_t b) { return int32_t((a + b) / 2); }

// A grid of 0 or less means no snapping.
int32_t snap(int32_t v, int32_t grid) { return grid > 0 ? util_round_to_grid(v, grid, grid / 2) : v; }

int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Clamping comes first, so that a scaled coordinate beyond the 32-bit range ends at its limit
// before it is rounded.
int32_t round_clamped(double v) { return round_to_int(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); }

// Takes the first record of the table with the key (through its index),
// removes it and adds it changed at the end; false when none has it.
template <class Rec, class Change>
bool rewrite_first(FactTable<Rec>& table, uint64_t key, Change change) {
    // A change may also alter the key: mark_rescale_shape relies on that to run through all
    // records of an id.
    const Rec* r = table.first_with_key(key);
    if (!r) return false;
    table.move_to_end(r, change);
    return true;
}

bool inside(int32_t x, int32_t y, const Rct& b) { return util_between(x, b.left, b.right) && util_between(y, b.top, b.bottom); }

// Depth first along the links, outgoing (forward) or incoming.
void mark_reached(ObjectsContext& p, uint16_t id, bool forward, std::set<uint16_t>& seen) {
    // The neighbours are copied out first, so that the walk through the link table is over before
    // the recursion starts.
    std::vector<uint16_t> next;
    if (forward)
        for (const BRec& b : doc_each_link_from(p.doc, id)) next.push_back(b.to);
    else
        for (const BRec& b : doc_each_link_to(p.doc, id)) next.push_back(b.from);
    for (uint16_t n : next) {
        // The set, not the marks, decides where the walk goes on: it ends cycles such as A to B to
        // A, yet still passes through objects that were marked beforehand.
        if (!seen.insert(n).second) continue;
        if (!p.registry.marked_obj.first_with_key(n)) p.registry.marked_obj.append(MarkedIdRec{n});
        mark_reached(p, n, forward, seen);
    }
}

void mark_along_links(ObjectsContext& p, uint16_t id, bool forward) {
    // The start object counts as seen, so the walk does not mark it even when a cycle leads back
    // to it.
    std::set<uint16_t> seen{id};
    mark_reached(p, id, forward, seen);
}

}  // namespace

// The offset is the extent's edge or centre less that of the box, along one axis: with left edges
// 100 and 130, menu id 10859 gives x -30 and y 0.
std::optional<Pnt> mouse_align_offset(int32_t menu_id, const Rct& e, const Rct& b) {
    switch (menu_id) {
    case 10859: return Pnt{saturate(int64_t(e.left) - b.left), 0};
    case 10860: return Pnt{saturate(int64_t(half(e.left, e.right)) - half(b.left, b.right)), 0};
    case 10861: return Pnt{saturate(int64_t(e.right) - b.right), 0};
    case 10862: return Pnt{0, saturate(int64_t(e.top) - b.top)};
    case 10863: return Pnt{0, saturate(int64_t(half(e.top, e.bottom)) - half(b.top, b.bottom))};
    case 10864: return Pnt{0, saturate(int64_t(e.bottom) - b.bottom)};
    default: return std::nullopt;
    }
}

namespace {

// Rewrites the first shape record of each marked shape that is an item (not
// the rubber band, the provisional shape or a group frame), in marking
// order; a group's marks reach its members in turn.
template <class Change>
void each_marked_shape(ObjectsContext& p, Change change) {
    // For a group of three with three marks, each mark changes the member that is then first and
    // sends it to the end; after the third, all have been changed once and stand in their old
    // order.
    const std::vector<MarkedIdRec> shapes = p.registry.marked_shape.to_vector();
    for (const MarkedIdRec& m : shapes)
        if (!doc_is_marking_shape_id(p.doc, m.id)) rewrite_first(p.doc.s, m.id, change);
}

Pnt align_offset(int32_t menu_id, const Rct& extent, const Rct& box) {
    // The empty extent holds the sentinels 32000 and -32000; aligning to them would throw the
    // items far away, so nothing moves.
    if (extent == empty_extent) return Pnt{0, 0};
    return mouse_align_offset(menu_id, extent, box).value_or(Pnt{0, 0});
}

}  // namespace

void mark_align_shapes(ObjectsContext& p, int32_t menu_id, const Rct& extent) {
    each_marked_shape(p, [&](SRec& s) {
        // Members of a group keep their place, since aligning each by itself would pull the group
        // apart; their records still move to the end of the table.
        if (s.fill_pen & shape_flag_grouped) return;
        // A shape may be stored with its edges swapped, so the box is put in order for the
        // comparison. The offset is then added to the stored edges, which keeps their direction
        // and size.
        const Rct box{std::min(s.left, s.right), std::max(s.top, s.bottom), std::max(s.left, s.right),
                      std::min(s.top, s.bottom)};
        const Pnt d = align_offset(menu_id, extent, box);
        s.left = saturate(int64_t(s.left) + d.x);
        s.right = saturate(int64_t(s.right) + d.x);
        s.top = saturate(int64_t(s.top) + d.y);
        s.bottom = saturate(int64_t(s.bottom) + d.y);
    });
}

void mark_align_objects(ObjectsContext& p, int32_t menu_id, const Rct& extent) {
    const std::vector<MarkedIdRec> objects = p.registry.marked_obj.to_vector();
    for (const MarkedIdRec& m : objects) {
        // The offset comes from the rectangle the object was drawn in but is added to its
        // position. An object without such a rectangle is left alone.
        const std::optional<Rct> drawn = obj_get_rect(p, m.id);
        if (!drawn) continue;
        const Pnt d = align_offset(menu_id, extent, *drawn);
        rewrite_first(
            p.doc.j, m.id,
            [&](JRec& j) {
                j.x = saturate(int64_t(j.x) + d.x);
                j.y = saturate(int64_t(j.y) + d.y);
            });
    }
}

Rct mark_shapes_extent(const ObjectsContext& p, int32_t level) {
    // The start values are inside out, so the first shape replaces all four: left 10 beats 32000
    // and right 50 beats -32000. With no shape the result stays equal to empty_extent, which
    // align_offset tests for.
    Rct e = empty_extent;
    for (const MarkedIdRec& m : doc_each_marked_item_shape(p.registry, p.doc)) {
        for (const SRec& s : doc_find_shape_on_level(p.doc, m.id, level)) {
            e.left = std::min({e.left, s.left, s.right});
            e.top = std::max({e.top, s.top, s.bottom});
            e.right = std::max({e.right, s.left, s.right});
            e.bottom = std::min({e.bottom, s.top, s.bottom});
        }
    }
    return e;
}

// Snapping is applied to the moved coordinate, not to the distance, so an item off the grid lands
// on it. A shape's edges are snapped one by one, which can change its size. Marked frames are not
// passed over here, unlike in aligning.
void mark_move_marked(ObjectsContext& p, int32_t dx, int32_t dy) {
    const int32_t object_grid = doc_get_param(p.doc, param_snap_objects);
    const int32_t shape_grid = doc_get_param(p.doc, param_snap_shapes);
    const std::vector<MarkedIdRec> objects = p.registry.marked_obj.to_vector();
    for (const MarkedIdRec& m : objects)
        rewrite_first(
            p.doc.j, m.id,
            [&](JRec& j) {
                j.x = snap(saturate(int64_t(j.x) + dx), object_grid);
                j.y = snap(saturate(int64_t(j.y) + dy), object_grid);
            });
    const std::vector<MarkedIdRec> shapes = p.registry.marked_shape.to_vector();
    for (const MarkedIdRec& m : shapes)
        rewrite_first(
            p.doc.s, m.id,
            [&](SRec& s) {
                s.left = snap(saturate(int64_t(s.left) + dx), shape_grid);
                s.top = snap(saturate(int64_t(s.top) + dy), shape_grid);
                s.right = snap(saturate(int64_t(s.right) + dx), shape_grid);
                s.bottom = snap(saturate(int64_t(s.bottom) + dy), shape_grid);
            });
}

// A trial run of mark_move_marked that changes nothing: one coordinate out of reach refuses the
// whole move. Marks without a record do not count against it.
bool mark_move_within_reach(const ObjectsContext& p, int32_t dx, int32_t dy) {
    const int32_t object_grid = doc_get_param(p.doc, param_snap_objects);
    const int32_t shape_grid = doc_get_param(p.doc, param_snap_shapes);
    const auto allows = [](int32_t v, int32_t d, int32_t grid) {
        // This must stay the same calculation as in mark_move_marked, snapping included, or the
        // check would judge other positions than the move produces.
        return reach_allows(v, snap(saturate(int64_t(v) + d), grid));
    };
    for (const MarkedIdRec& m : p.registry.marked_obj.each())
        if (const JRec* j = doc_first_object(p.doc, m.id))
            if (!allows(j->x, dx, object_grid) || !allows(j->y, dy, object_grid)) return false;
    // The members of a group share one id and each carries a mark: each id
    // is looked at once.
    std::set<uint16_t> shapes;
    for (const MarkedIdRec& m : p.registry.marked_shape.each()) shapes.insert(m.id);
    for (uint16_t id : shapes)
        for (const SRec& s : p.doc.s.each_with_key(id))
            if (!allows(s.left, dx, shape_grid) || !allows(s.right, dx, shape_grid) ||
                !allows(s.top, dy, shape_grid) || !allows(s.bottom, dy, shape_grid))
                return false;
    return true;
}

void mark_rescale_shape(ObjectsContext& p, uint16_t id, const Rct& o, const Rct& n) {
    // An old rectangle without width or height gives no scale to divide by, so the records stay as
    // they are and just the marks of the id are dropped.
    const double w0 = double(o.right) - o.left, h0 = double(o.top) - o.bottom;
    if (w0 != 0 && h0 != 0) {
        // The new id is what ends the loop below: each rewritten record leaves the old id, until
        // none is found. All the records share the new id, so a group stays together.
        const uint16_t new_id = doc_new_shape_id(p.doc, p.view_state);
        const double sx = (double(n.right) - n.left) / w0, sy = (double(n.top) - n.bottom) / h0;
        // Distances from the old left edge are scaled and set off from the new one: from 0..100 to
        // 50..250 the scale is 2, and x 25 becomes 100.
        auto x_of = [&](int32_t x) { return round_clamped(n.left + (double(x) - o.left) * sx); };
        auto y_of = [&](int32_t y) { return round_clamped(n.bottom + (double(y) - o.bottom) * sy); };
        while (rewrite_first(
            p.doc.s, id,
            [&](SRec& s) {
                s.id = new_id;
                s.left = x_of(s.left);
                s.right = x_of(s.right);
                s.top = y_of(s.top);
                s.bottom = y_of(s.bottom);
            }))
            p.registry.marked_shape.append(MarkedIdRec{new_id});
    }
    // The old id has no records left after a rescale, so its marks must go; the new id was marked
    // once per record.
    p.registry.marked_shape.remove_all_with_key(id, [](const MarkedIdRec&) { return true; });
}

void mouse_resize_marked_shape(ObjectsContext& p, int32_t variant, int32_t width, int32_t height) {
    each_marked_shape(p, [&](SRec& s) {
        // The upper left corner stays in place and swapped edges are put in order: left 10 and top
        // 50 with width 30 and height 20 give right 40 and bottom 30.
        const int32_t left = std::min(s.left, s.right), top = std::max(s.top, s.bottom);
        const int32_t own_w = std::max(s.left, s.right) - left, own_h = top - std::min(s.top, s.bottom);
        // Variant 1 keeps the shape's own width, variant 2 its own height; any other takes both
        // given sizes.
        const int32_t w = variant == 1 ? own_w : width;
        const int32_t h = variant == 2 ? own_h : height;
        s.left = left;
        s.top = top;
        s.right = saturate(int64_t(left) + w);
        s.bottom = saturate(int64_t(top) - h);
    });
}

void mark_set_id_text(ObjectsContext& p, const std::string& text) {
    const std::vector<MarkedIdRec> objects = p.registry.marked_obj.to_vector();
    for (const MarkedIdRec& m : objects)
        rewrite_first(p.doc.j, m.id, [&](JRec& j) { j.id_text = text; });
}

void mark_set_link_label(ObjectsContext& p, const std::string& label) {
    const std::vector<MarkedLinkRec> links = p.registry.marked_link.to_vector();
    // The key is made of both ends, so one mark changes one record, the first between these two
    // objects in this direction.
    for (const MarkedLinkRec& m : links)
        rewrite_first(p.doc.b, link_key(m.from, m.to), [&](BRec& b) { b.label = label; });
}

void mark_object_links(ObjectsContext& p, uint16_t id) {
    std::vector<MarkedLinkRec> found;
    for (const BRec& b : doc_each_link_from(p.doc, id)) found.push_back(MarkedLinkRec{id, b.to});
    for (const BRec& b : doc_each_link_to(p.doc, id)) found.push_back(MarkedLinkRec{b.from, id});
    for (const MarkedLinkRec& m : found) p.registry.marked_link.append(m);
}

void mark_effects_if(ObjectsContext& p, int32_t flag, uint16_t id) {
    // The object id itself gets no mark here, just those reached from it through outgoing links;
    // mark_causes_if does the same against the links' direction.
    if (flag != 1) return;
    mark_along_links(p, id, true);
}

void mark_causes_if(ObjectsContext& p, int32_t flag, uint16_t id) {
    if (flag != 1) return;
    mark_along_links(p, id, false);
}

void mouse_mark_in_rect(LinksContext& p, int32_t kind, int32_t level, const Rct& box) {
    if (kind == 0) {
        // A box on the canvas needs no record of another scale laid out.
        const bool pass_over = link_bring_up_to_date_for(p, box);
        // The refresh above has to come before the drawn rectangles and link points are read. When
        // it reports that records of other scales were passed over, those may be out of date, so
        // just the current scale counts.
        const uint32_t scale = p.objects.scale;
        std::vector<uint16_t> objects;
        for (const ObjRectRec& o : p.objects.objrect.each())
            if ((!pass_over || o.scale == scale) && o.level == level && inside(o.left, o.top, box) &&
                inside(o.right, o.bottom, box))
                objects.push_back(o.id);
        for (uint16_t id : objects) p.registry.marked_obj.append(MarkedIdRec{id});
        std::vector<uint16_t> shapes;
        // Shapes are tested by their stored edges, so they need no scale check. Each record inside
        // adds its own mark, so a group gets one per enclosed member.
        for (const SRec& s : doc_each_shape_on_level(p.doc, level))
            if (inside(s.left, s.top, box) && inside(s.right, s.bottom, box)) shapes.push_back(s.id);
        for (uint16_t id : shapes) p.registry.marked_shape.append(MarkedIdRec{id});
        std::vector<MarkedLinkRec> links;
        for (const LabelPtRec& l : p.links.label_pt.each())
            if ((!pass_over || l.scale == scale) && inside(l.x1, l.y1, box) && inside(l.x2, l.y2, box))
                links.push_back(MarkedLinkRec{l.from, l.to});
        for (const MarkedLinkRec& m : links) p.registry.marked_link.append(m);
    }
}

}  // namespace vp
