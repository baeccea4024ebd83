// Removing every mark, and telling the records that only mark from the
// marked items.
#pragma once

#include <cstdint>

#include "store/document.h"
#include "util/registry.h"

namespace vp {

struct StoreContext;

// A shape record that marks rather than draws: the marked region (the rubber
// band) or the provisional shape of a drag (id 0, kind 0 or not), and a group
// frame (kind 25). Such a record is no item: it is not aligned, resized,
// changed, counted or kept by an undo step.
inline bool shape_is_marking(const SRec& s) {
    return s.id == 0 || s.kind == shape_kind_marked_region || s.kind == shape_kind_group_frame;
}
// A marked shape id that names no item: id 0 or the id of a group frame.
inline bool doc_is_marking_shape_id(const Document& d, uint16_t id) {
    if (id == 0) return true;
    const SRec* s = d.s.first_with_key(id);
    return s && shape_is_marking(*s);
}
// The marked shapes that are items, in marking order.
inline auto doc_each_marked_item_shape(const Registry& g, const Document& d) {
    return g.marked_shape.each_where([&d](const MarkedIdRec& m) { return !doc_is_marking_shape_id(d, m.id); });
}
inline const MarkedIdRec* doc_first_marked_item_shape(const Registry& g, const Document& d) {
    return g.marked_shape.first([&d](const MarkedIdRec& m) { return !doc_is_marking_shape_id(d, m.id); });
}

// Removes every mark of objects, shapes, links and parameters, and every
// marking record among the shapes: the shapes of kind 0 (the marked region
// among them), the group frames (kind 25) and any shape record with id 0.
// The view repaints what was marked as it follows the marks.
void mark_unmark_all(StoreContext& p);

}  // namespace vp
