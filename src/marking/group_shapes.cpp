/*
 * Turns marked shapes into one group by giving their records a common id and the group flag, or
 * splits them by giving each record its own id without the flag. Both directions first empty the
 * list of shape marks into a local copy, then replace records one at a time by a changed copy at
 * the end of the table.
 */
#include "marking/group_shapes.h"

#include <vector>

#include "objects/context.h"
#include "store/ids.h"
#include "store/view_service.h"
#include "util/numbers.h"

namespace vp {

namespace {

SRec flagged(SRec s, uint16_t id, bool grouped) {
    s.id = id;
    s.fill_pen = util_set_bits(shape_flag_grouped, grouped ? 1 : 0, uint16_t(s.fill_pen));
    return s;
}

std::vector<uint16_t> take_shape_marks(ObjectsContext& p) {
    std::vector<uint16_t> ids;
    for (const MarkedIdRec& m : p.registry.marked_shape.each()) ids.push_back(m.id);
    p.registry.marked_shape.clear();
    return ids;
}

void group(ObjectsContext& p) {
    p.doc.s.remove_all([](const SRec& s) { return s.kind == shape_kind_group_frame; });
    p.doc.s.remove_all([](const SRec& s) { return s.kind == shape_kind_marked_region; });
    const uint16_t g = doc_new_shape_id(p.doc, p.view_state);
    const int32_t level = p.services.view ? p.services.view->view_get_position().level : 0;
    for (uint16_t id : take_shape_marks(p)) {
        // An old group marked once per member is taken over whole: each repeat of its id finds the
        // next record, because the one before already carries the new id. Ids whose records were
        // removed above, or lie on another level, are skipped.
        const SRec* r = p.doc.s.first_with_key(id, [level](const SRec& s) { return s.level == level; });
        if (!r) continue;
        const SRec member = flagged(*r, g, true);
        p.doc.s.remove_this(r);
        p.doc.s.append(member);
    }
}

void ungroup(ObjectsContext& p) {
    for (uint16_t id : take_shape_marks(p)) {
        while (const SRec* r = p.doc.s.first_with_key(id)) {
            // The loop ends because each pass takes one record away from the old id; a repeated
            // mark then finds none left.
            const SRec single = flagged(*r, doc_new_shape_id(p.doc, p.view_state), false);
            p.doc.s.remove_this(r);
            p.doc.s.append(single);
        }
    }
    // The frames' marks went with all the others.
    p.doc.s.remove_all([](const SRec& s) { return s.kind == shape_kind_group_frame; });
}

}  // namespace

void mark_group_shapes(ObjectsContext& p, int32_t mode) {
    if (mode == 1) group(p);
    if (mode == 0) ungroup(p);
}

}  // namespace vp
