#include "marking/level_items.h"

#include <algorithm>
#include <vector>

#include "objects/context.h"
#include "objects/object_cache.h"
#include "store/edit.h"
#include "store/lookups.h"
#include "store/undo.h"
#include "store/unmark.h"

namespace vp {

namespace {
inline constexpr int32_t level_limit = 250;

bool level_has_object(const Document& d, int32_t level) {
    return d.j.first_with_key(level_key(level), [](const JRec&) { return true; }, object_index_level) != nullptr;
}

void mark_link_once(Registry& reg, uint16_t from, uint16_t to) {
    if (!doc_is_marked_link(reg, from, to))
        reg.marked_link.append(MarkedLinkRec{from, to});
}

void grow(std::optional<Rct>& box, int32_t l, int32_t t, int32_t r, int32_t b) {
    const int32_t left = std::min(l, r), right = std::max(l, r);
    const int32_t top = std::max(t, b), bottom = std::min(t, b);
    if (!box) {
        box = Rct{left, top, right, bottom};
        return;
    }
    box->left = std::min(box->left, left);
    box->right = std::max(box->right, right);
    box->top = std::max(box->top, top);
    box->bottom = std::min(box->bottom, bottom);
}
}  // namespace

void mark_level_items(ObjectsContext& p, int32_t level) {
    Registry& reg = p.registry;
    // One mark per record: each member of a group carries one, as grouping
    // and the align commands expect.
    for (const JRec& o : doc_each_object_on_level(p.doc, level)) reg.marked_obj.append(MarkedIdRec{o.id});
    for (const SRec& s : doc_each_shape_on_level(p.doc, level)) reg.marked_shape.append(MarkedIdRec{s.id});
}

std::optional<Rct> mark_extent(const ObjectsContext& p, int32_t level) {
    std::optional<Rct> box;
    for (const MarkedIdRec& m : p.registry.marked_obj.each())
        if (const ObjRectRec* r = obj_level_rect(p, m.id, level)) grow(box, r->left, r->top, r->right, r->bottom);
    for (const MarkedIdRec& m : doc_each_marked_item_shape(p.registry, p.doc))
        for (const SRec& s : doc_find_shape_on_level(p.doc, m.id, level)) grow(box, s.left, s.top, s.right, s.bottom);
    return box;
}

std::optional<int32_t> level_find_free(const Document& d, int32_t start) {
    if (start >= 0)
        for (int32_t l = start + 1; l <= level_limit; ++l)
            if (!level_has_object(d, l)) return l;
    for (int32_t l = std::min(start, level_limit); l >= -level_limit; --l)
        if (!level_has_object(d, l)) return l;
    return std::nullopt;
}

void mark_delete(ObjectsContext& p) {
    Document& d = p.doc;
    Registry& reg = p.registry;
    std::vector<uint16_t> gone;
    for (const MarkedIdRec& m : reg.marked_obj.each())
        if (d.j.remove_all_with_key(m.id, [](const JRec&) { return true; }) > 0) {
            d.c.remove_all_with_key(m.id, [](const CRec&) { return true; });
            gone.push_back(m.id);
        }
    // A link never keeps an end without its object: the links of a deleted
    // object go with it (the label box deletes a new object it was opened
    // on when the user leaves it empty, which may already have a link).
    const auto any_link = [](const BRec&) { return true; };
    for (uint16_t id : gone) {
        d.b.remove_all_with_key(id, any_link, link_index_from);
        d.b.remove_all_with_key(id, any_link, link_index_to);
    }
    for (const MarkedIdRec& m : reg.marked_shape.each()) d.s.remove_all_with_key(m.id, [](const SRec&) { return true; });
    for (const MarkedLinkRec& m : reg.marked_link.each()) d.b.remove_all_with_key(link_key(m.from, m.to), any_link);
    mark_unmark_all(p);
}

void level_clear(ObjectsContext& p, int32_t level) {
    mark_unmark_all(p);
    mark_level_items(p, level);
    const std::vector<MarkedIdRec> objects = p.registry.marked_obj.to_vector();
    // A link between two objects of the level is marked once: a second mark
    // would put it back twice on Undo.
    for (const MarkedIdRec& m : objects) {
        for (const BRec& b : doc_each_link_from(p.doc, m.id)) mark_link_once(p.registry, b.from, b.to);
        for (const BRec& b : doc_each_link_to(p.doc, m.id)) mark_link_once(p.registry, b.from, b.to);
    }
    UndoStep step(p);
    // The points are no marked items: the step keeps them itself, so that
    // Undo puts them back with the rest, in their order.
    doc_keep_points(p);
    p.doc.xy.remove_all([=](const XYRec& r) { return r.level == level; });
    mark_delete(p);
    step.commit("Clear Level");
}

}  // namespace vp
