// The ends of the gestures on links and on the view itself: a new link drawn
// from an object (with any keys), a link end moved to another object and a
// link label moved to another cell (without keys), and the view panned
// (with any keys). Each removes the gesture record first; the new link is
// made by the Connect command, the others change the link in place.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "interaction/context.h"
#include "interaction/gesture.h"
#include "interaction/mark_operations.h"
#include "interaction/mouse_handling.h"
#include "links/label_boxes.h"
#include "links/link_render.h"
#include "objects/object_cache.h"
#include "platform/draw_context.h"
#include "store/lookups.h"
#include "store/object_defaults.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "store/view_service.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_redraw.h"
#include "view/view_window.h"

namespace vp {

namespace {

inline constexpr int32_t link_redraw_margin = 50;
inline constexpr int32_t nearest_object_limit = 200;
inline constexpr int32_t label_step = 35;

bool inside(int32_t x, int32_t y, const ObjRectRec& r) {
    return x >= std::min(r.left, r.right) && x <= std::max(r.left, r.right) && y >= std::min(r.top, r.bottom) &&
           y <= std::max(r.top, r.bottom);
}

// Rewrites the first link from `from` to `to` with new ends; every other
// field stays. Its marks go.
void reattach(InteractionContext& p, uint16_t from, uint16_t to, uint16_t new_from, uint16_t new_to) {
    p.registry.marked_link.remove_all_with_key(link_key(from, to), [](const MarkedLinkRec&) { return true; });
    if (const BRec* b = doc_first_link(p.doc, from, to)) {
        BRec copy = *b;
        p.doc.b.remove_this(b);
        copy.from = new_from;
        copy.to = new_to;
        p.doc.b.append(std::move(copy));
    }
}

void end_reattach(InteractionContext& p, const DragRec& d, uint16_t new_from, uint16_t new_to) {
    reattach(p, d.id1, d.id2, new_from, new_to);
    view_invalidate_rect(p, drag_start_box(d), link_redraw_margin);
    view_invalidate_rect(p, drag_current_box(d), link_redraw_margin);
}

// A new link: the object at the line's end (or a new one there) is linked
// from the object the drag began on by "Connect A-B".
void end_new_link(InteractionContext& p, const DragRec& d) {
    const Rct c = drag_current_box(d);
    view_invalidate_rect(p, c, link_redraw_margin);
    const uint16_t a = d.id1;
    const uint16_t b = mouse_link_end_object(p, c.right, c.bottom, 0);
    p.registry.marked_obj.clear();
    p.registry.marked_obj.append(MarkedIdRec{a});
    p.registry.marked_obj.append(MarkedIdRec{b});
    mouse_send_command(p, mid_connect_ab);
}

// A link end dragged to another object: the end that moved is the one
// whose point left its place in the start box.
void end_link_end_move(InteractionContext& p, const DragRec& d) {
    const Rct s = drag_start_box(d), c = drag_current_box(d);
    if (c.right == s.right && c.bottom == s.bottom) {
        const uint16_t from = mouse_link_end_object(p, c.left, c.top, d.id1);
        if (mouse_link_exists(p, from, d.id2)) return;
        end_reattach(p, d, from, d.id2);
        return;
    }
    if (c.left != s.left || c.top != s.top) return;
    const uint16_t to = mouse_link_end_object(p, c.right, c.bottom, d.id2);
    if (mouse_link_exists(p, d.id1, to)) return;
    end_reattach(p, d, d.id1, to);
}

// A label moves by whole cells of 35 units, up as the pointer goes up; a
// release where it was pressed changes nothing and records no step.
void end_label_move(InteractionContext& p, const DragRec& d, int32_t x, int32_t y) {
    const int64_t cx = (int64_t(x) - d.x) / label_step, cy = (int64_t(y) - d.y) / label_step;
    mark_unmark_all(p);
    const BRec* b = doc_first_link(p.doc, d.id1, d.id2);
    if (!b || (cx == 0 && cy == 0)) return;
    const LinkLabelPlace place = link_unpack_label(b->flags, b->colour_label_pos);
    const int64_t column = std::clamp<int64_t>((place.cell - 1) % 10 + cx, 0, 9);
    const int64_t row = std::clamp<int64_t>((place.cell - 1) / 10 - cy, 0, 9);
    const uint32_t cell = uint32_t(row * 10 + column + 1);
    if (cell == b->colour_label_pos / 65536) return;
    p.registry.marked_link.append(MarkedLinkRec{d.id1, d.id2});
    UndoStep step(p);
    BRec copy = *doc_first_link(p.doc, d.id1, d.id2);
    p.doc.b.remove_this(doc_first_link(p.doc, d.id1, d.id2));
    copy.colour_label_pos = uint32_t(place.colour) + cell * 65536u;
    p.doc.b.append(std::move(copy));
    step.commit("Move Label");
    mark_unmark_all(p);
}

// The view moves by what the pointer moved since the press, in pixels.
void end_pan(InteractionContext& p, const DragRec& d) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return;
    const Pnt pressed = w->draw_context().mapping().to_device(drag_press_point(d));
    const QPoint now = w->pointer_position();
    const ViewPosition pos = view_get_position(p);
    const int64_t nx = int64_t(pos.x) + pressed.x - now.x(), ny = int64_t(pos.y) + pressed.y - now.y();
    const auto clamp = [](int64_t v) {
        return int32_t(
            std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    view_scroll_command(p, pos_field_x, scroll_set, clamp(nx));
    view_scroll_command(p, pos_field_y, scroll_set, clamp(ny));
}

}  // namespace

uint16_t mouse_link_end_object(InteractionContext& p, int32_t x, int32_t y, uint16_t keep) {
    const int32_t level = mouse_current_level(p);
    const JRec* nearest = nullptr;
    int64_t best = nearest_object_limit;
    for (const JRec& o : doc_each_object_on_level(p.doc, level)) {
        const int64_t d = std::llabs(int64_t(o.x) - x) + std::llabs(int64_t(o.y) - y);
        if (d < best || (d == best && !nearest)) {
            best = d;
            nearest = &o;
        }
    }
    if (nearest) return nearest->id;
    // A point on the canvas needs no record of another scale laid out.
    const bool pass_over = link_bring_up_to_date_for(p, Rct{x, y, x, y});
    for (const ObjRectRec& r : p.objects.objrect.each())
        if ((!pass_over || r.scale == p.objects.scale) && r.level == level && inside(x, y, r)) return r.id;
    if (keep == 0) return mark_create_object_at(p, obj_get_defaults(p).label, x, y, "", 1);
    return keep;
}

bool mouse_end_link_drag(InteractionContext& p, int32_t keys, int32_t x, int32_t y) {
    const std::optional<DragRec> d = mouse_gesture(p.view_state);
    if (!d) return false;
    const bool no_keys = keys == 0;
    if (d->kind == dragkind_link && d->id2 == 0) {
        mouse_end_gesture(p.view_state);
        end_new_link(p, *d);
        return true;
    }
    if (d->kind == dragkind_link && no_keys) {
        mouse_end_gesture(p.view_state);
        end_link_end_move(p, *d);
        return true;
    }
    if (d->kind == dragkind_move_label && no_keys) {
        mouse_end_gesture(p.view_state);
        end_label_move(p, *d, x, y);
        return true;
    }
    if (d->kind == dragkind_pan) {
        mouse_end_gesture(p.view_state);
        end_pan(p, *d);
        return true;
    }
    return false;
}

}  // namespace vp
