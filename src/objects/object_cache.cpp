/*
 * Keeps the rectangles and device centres of drawn objects and answers where an object lies.
 * Painting enters each object through obj_record_rect, and the getters read the records back until
 * obj_clear_rects empties them. Each record carries the scale it was laid out at, so a getter can
 * tell an outdated one and have it laid out again first. While a measuring paint lasts, its own
 * rectangles are looked up before the recorded ones.
 */
#include "objects/object_cache.h"

#include <utility>

#include "objects/object_render.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/menu_state.h"
#include "util/format.h"

namespace vp {

namespace {

// Puts a record into the slot given (its own, laid out again; or a free one
// between others), else before or behind every other; answers its slot.
template <class Record>
uint32_t put_in_slot(DrawnTable<Record>& table, const Record& rec, uint32_t slot, bool in_front) {
    if (slot && table.alive(slot)) {
        table.replace(slot, rec);
        return slot;
    }
    // A slot that can't be revived is no error: the record then goes to an end of the table.
    if (slot && table.revive(slot, rec)) return slot;
    return in_front ? table.prepend(rec) : table.append(rec);
}

}  // namespace

void obj_record_rect(ObjectsContext& p, ObjTarget& target, uint16_t id, bool marked, int32_t level, const Rct& r,
                     int32_t side_spread, int32_t top_bottom_spread) {
    // A caller that wants only the rectangle leaves no record and gets no handles, even for a
    // marked object.
    if (target.laid_rect) {
        *target.laid_rect = r;
        return;
    }
    // A paint that keeps the last paint's records draws only the handles.
    if (target.record) {
        const ObjRectRec rec{id,          level, r.left, r.top, r.right, r.bottom, side_spread, top_bottom_spread,
                             p.objects.scale};
        // Taking the slot also resets it to 0, so the next object drawn through the same target
        // can't overwrite this record.
        target.recorded_slot = put_in_slot(p.objects.objrect, rec, std::exchange(target.record_slot, 0),
                                           target.record_in_front);
        const uint32_t centre_slot = std::exchange(target.centre_slot, 0);
        target.recorded_centre = 0;
        if (level > target.current_level) {
            const Pnt centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            // Device pixels depend on the mapping in force now, so the centre is converted while
            // the target still has it.
            const Pnt d = target.dc.mapping().to_device(centre);
            target.recorded_centre =
                put_in_slot(p.objects.objrect_dp, ObjRectDpRec{id, d.x, d.y, level, p.objects.scale}, centre_slot, false);
        }
    } else if (p.objects.measuring) {
        // One rectangle is kept for each id, so a later drawing of the object on another level
        // replaces the earlier one.
        p.objects.measuring->rects.insert_or_assign(
            id, ObjRectRec{id, level, r.left, r.top, r.right, r.bottom, side_spread, top_bottom_spread, p.objects.scale});
    }
    if (marked && target.draw_resize_handles) target.draw_resize_handles(target.dc, r);
}

void obj_clear_rects(ObjectsContext& p) {
    p.objects.objrect.clear();
    p.objects.objrect_dp.clear();
    p.objects.laid_out.clear();
    p.objects.records_kept = false;
    p.objects.patch.reset();
    p.objects.stale.reset();
}

namespace {

// The record, laid out at the last paint's scale if it was laid out at
// another (in its place, so the pointer stands).
template <class Record>
const Record* up_to_date(const ObjectsContext& p, const Record* r) {
    // The scale is compared again on each read, so a record is laid out at most when it is needed.
    if (r && r->scale != p.objects.scale) obj_bring_up_to_date(p, r->id, r->level);
    return r;
}

// The rectangle a paint that measures drew for the object on the level (any
// level: nothing given), while it lasts.
const ObjRectRec* measured_rect(const ObjectsContext& p, uint16_t id, std::optional<int32_t> level = std::nullopt) {
    // A measured rectangle on another level than the one asked for counts as not found, and the
    // caller falls back to the cache.
    if (!p.objects.measuring) return nullptr;
    const auto& rects = p.objects.measuring->rects;
    const auto found = rects.find(id);
    return found == rects.end() || (level && found->second.level != *level) ? nullptr : &found->second;
}

}  // namespace

std::optional<Rct> obj_get_rect(const ObjectsContext& p, uint16_t id) {
    const ObjRectRec* r = measured_rect(p, id);
    if (!r) r = up_to_date(p, p.objects.objrect.first_with_key(id));
    if (!r) return std::nullopt;
    return Rct{r->left, r->top, r->right, r->bottom};
}

// Objects on the current level or in front of it get no centre record, so they answer nothing
// here.
std::optional<Pnt> obj_get_device_centre(const ObjectsContext& p, uint16_t id) {
    const ObjRectDpRec* r = up_to_date(p, p.objects.objrect_dp.first_with_key(id));
    if (!r) return std::nullopt;
    return Pnt{r->dx, r->dy};
}

std::optional<Pnt> obj_laid_out_device_centre(const ObjectsContext& p, uint16_t id) {
    const ObjRectDpRec* r = p.objects.objrect_dp.first_with_key(id);
    if (!r || r->scale != p.objects.scale) return std::nullopt;
    return Pnt{r->dx, r->dy};
}

// The pointer leads into the cache or the measured rectangles; use it before either is changed.
const ObjRectRec* obj_level_rect(const ObjectsContext& p, uint16_t id, int32_t level) {
    if (const ObjRectRec* measured = measured_rect(p, id, level)) return measured;
    return up_to_date(p, p.objects.objrect.first_with_key(id, [=](const ObjRectRec& r) { return r.level == level; }));
}

void obj_set_marked(ObjectsContext& p, uint16_t id) {
    p.registry.marked_obj.clear();
    p.registry.marked_obj.append({id});
}

// The edited object isn't left out of the search, so call this before new_text is stored, or the
// object finds itself. The comparison is exact, and the first match ends the search with one box.
void obj_warn_duplicate_id(ObjectsContext& p, const std::string& old_text, const std::string& new_text) {
    if (menu_is_checked(p, mid_warn_duplicate_id) == 0) return;
    if (new_text == obj_get_defaults(p).label) return;
    if (new_text == old_text) return;
    for (const JRec& o : doc_each_object_text(p.doc)) {
        if (o.id_text == new_text) {
            msgbox_note(util_format("%s already exists (warn only)", {new_text}));
            return;
        }
    }
}

}  // namespace vp
