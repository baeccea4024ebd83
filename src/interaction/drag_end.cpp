// The ends of the gestures that move and resize items: a left release
// without keys ends the gesture the record describes, as one undoable
// change, from the boxes the last move left in the record (the release
// point itself is not used). A drag on the empty background ends as the
// resize of the provisional shape, which then marks what lies inside it or
// becomes a new object or shape.
#include <cmath>
#include <cstdlib>

#include "files/save.h"
#include "interaction/context.h"
#include "interaction/cursors.h"
#include "interaction/feedback.h"
#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "interaction/shape_ends.h"
#include "dialogs/view_dialogs.h"
#include "links/shape_draw.h"
#include "marking/marked_items.h"
#include "sequence/cluster_layout.h"
#include "interaction/mark_operations.h"
#include "formats/rounding.h"
#include "store/access.h"
#include "store/diagram_reach.h"
#include "store/current_tools.h"
#include "store/edit.h"
#include "store/ids.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/object_defaults.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "util/numbers.h"
#include "util/readers.h"
#include "view/view_paint.h"
#include "view/view_redraw.h"

namespace vp {

namespace {

inline constexpr int32_t click_limit = 15;
inline constexpr int32_t object_size_min = 1, object_size_max = 500;
inline constexpr int32_t small_drag = 16, small_region = 800, min_shape = 32;
inline constexpr int32_t icon_shapes_above = 200, icon_resize_margin = 90;

Rct moved(const Rct& r, int64_t dx, int64_t dy) {
    return Rct{int32_t(r.left + dx), int32_t(r.top + dy), int32_t(r.right + dx), int32_t(r.bottom + dy)};
}

Rct snapped(int32_t grid, const Rct& r) {
    const UtilRect s = util_snap_rect(grid, UtilRect{r.left, r.top, r.right, r.bottom});
    return Rct{s.left, s.top, s.right, s.bottom};
}

// The crosshair the drag showed at a handle of the box is removed.
void remove_crosshair(InteractionContext& p, int32_t handle, const Rct& box) {
    const HandlePoints h = mouse_handle_point(handle, box, box);
    mouse_xor_begin(p);
    mouse_feedback_erase(p, feedback_marker(h.first.x, h.first.y));
    mouse_xor_end(p);
}

// After a click on an object, the marking spreads along its links from the
// first marked object when Mark 'Effects' or Mark 'Causes' is checked.
void mouse_click_marks(InteractionContext& p, int32_t distance) {
    if (distance > click_limit) return;
    const MarkedIdRec* first = p.registry.marked_obj.first();
    if (!first) return;
    const uint16_t id = first->id;
    mark_effects_if(p, menu_is_checked(p, mid_mark_effects), id);
    mark_causes_if(p, menu_is_checked(p, mid_mark_causes), id);
}

// Dragging an object moves every marked object and shape by the pointer's
// offset, the dragged one marked too; a drag of 15 units or less is a click
// that only marks it.
void end_object_move(InteractionContext& p, const DragRec& d) {
    const uint16_t o = d.id1;
    const Rct s = drag_start_box(d), c = drag_current_box(d);
    const int32_t before = util_selection_kind(p.registry);
    p.registry.marked_obj.remove_all_with_key(o, [](const MarkedIdRec&) { return true; });
    p.registry.marked_obj.append(MarkedIdRec{o});
    const int64_t dx = int64_t(c.left) - s.left, dy = int64_t(c.top) - s.top;
    const int64_t distance = std::llabs(dx) + std::llabs(dy);
    view_invalidate_rect(p, s, 20);
    remove_crosshair(p, 9, c);
    mouse_click_marks(p, int32_t(std::min<int64_t>(distance, INT32_MAX)));
    if (distance <= click_limit) return;
    // A move that would take an item beyond the diagram's reach moves none.
    if (!mark_move_within_reach(p, int32_t(dx), int32_t(dy))) return report_beyond_reach();
    UndoStep step(p);
    mark_move_marked(p, int32_t(dx), int32_t(dy));
    seq_arrange_parent_cluster(p, o);
    doc_auto_recompute(p);
    step.commit(std::string(step_name_move_object));
    mark_object_links(p, o);
    // The outline the drag showed goes.
    view_invalidate_rect(p, moved(s, dx, dy), 150);
    if (before == selkind_none) mark_unmark_all(p);
}

// An object's handle scales its size by the ratio of the widths (less a
// margin that does not scale: 90 for icons); its place stays.
void end_object_resize(InteractionContext& p, const DragRec& d) {
    const Rct s = drag_start_box(d), c = drag_current_box(d);
    const JRec* o = doc_first_object(p.doc, d.id1);
    if (!o) return;
    JRec object = *o;
    const int32_t margin = object.shape > icon_shapes_above ? icon_resize_margin : 1;
    const double w0 = double(s.right) - s.left - margin, w1 = double(c.right) - c.left - margin;
    // A drag that ends where it began changes nothing and records no step.
    // The resized object is drawn last; its Undo puts it back where it was
    // drawn before.
    if (w0 != 0 && w1 != w0) {
        UndoStep step(p, UndoStep::in_place);
        const double scaled = std::fabs(w1 / w0) * object.size;
        object.size = util_clamp(round_to_int(std::min(scaled, double(object_size_max))), object_size_min,
                                 object_size_max);
        p.doc.j.remove_this(o);
        p.doc.j.append(object);
        step.commit("Change");
    }
    remove_crosshair(p, d.hit, c);
    view_invalidate_rect(p, s, 30);
    view_invalidate_rect(p, c, 30);
    mouse_set_cursor(p, cursor_plus, status_none);
}

// The centre handle of a marked shape moves the marked items by the offset,
// snapped to their grids, also without any movement.
void end_shape_move(InteractionContext& p, const DragRec& d) {
    const Rct s = drag_start_box(d), c = drag_current_box(d);
    const Rct c2 = snapped(doc_get_param(p.doc, param_snap_shapes), c);
    const int32_t dx = int32_t(int64_t(c.left) - s.left), dy = int32_t(int64_t(c.top) - s.top);
    // A move by nothing without grids changes nothing: no step is recorded,
    // so that the step before stays the one to undo.
    const bool grids =
        doc_get_param(p.doc, param_snap_objects) != 0 || doc_get_param(p.doc, param_snap_shapes) != 0;
    if (!mark_move_within_reach(p, dx, dy)) {
        report_beyond_reach();
    } else if (dx != 0 || dy != 0 || grids) {
        UndoStep step(p);
        mark_move_marked(p, dx, dy);
        step.commit("Move Shape");
    }
    remove_crosshair(p, 9, c);
    view_invalidate_rect(p, s, 4);
    view_invalidate_rect(p, c2, 4);
}

// A handle of a group's frame rescales the group of the first marked shape
// into the new frame.
void end_frame_resize(InteractionContext& p, const DragRec& d) {
    const uint16_t frame = d.id1;
    const MarkedIdRec* g = p.registry.marked_shape.first([&](const MarkedIdRec& m) { return m.id != frame; });
    if (!g) return;
    const uint16_t group = g->id;
    const Rct c = drag_current_box(d), was = drag_start_box(d);
    // The group lies within its frame: a frame beyond the diagram's reach
    // rescales nothing.
    if (!box_reach_allows(was, c)) return report_beyond_reach();
    // The group's shapes rescaled, under their new id, are one undo step.
    {
        UndoStep step(p);
        mark_rescale_shape(p, group, was, c);
        step.commit("Change");
    }
    if (const SRec* f = doc_first_shape(p.doc, frame)) {
        SRec copy = *f;
        p.doc.s.remove_this(f);
        copy.left = c.left, copy.top = c.top, copy.right = c.right, copy.bottom = c.bottom;
        p.doc.s.append(copy);
    }
}

bool is_small_drag(int32_t tool, int64_t size) { return (tool == 0 && size < small_region) || size < small_drag; }

bool points_in_rect(const InteractionContext& p, int32_t level, const Rct& r) {
    for (const XYRec& pt : doc_each_point_on_level(p.doc, level))
        if (util_between(pt.x, r.left, r.right) && util_between(pt.y, r.top, r.bottom)) return true;
    return false;
}

// A click on the empty background makes an object at the middle of the box,
// unless the box holds an item or a point or the document is locked.
bool create_object_by_click(InteractionContext& p, int32_t tool, int64_t size, const Rct& box) {
    if (!is_small_drag(tool, size)) return false;
    const int32_t level = mouse_current_level(p);
    mark_unmark_all(p);
    mouse_mark_in_rect(p, 0, level, box);
    if (util_selection_kind(p.registry) != selkind_none) return false;
    if (points_in_rect(p, level, box)) return false;
    const std::string label = obj_get_defaults(p).label;
    const Rct b = snapped(doc_get_param(p.doc, param_snap_objects), box);
    if (!doc_check_locked(p)) return false;
    const int32_t cx = int32_t((int64_t(b.left) + b.right) / 2), cy = int32_t((int64_t(b.top) + b.bottom) / 2);
    mark_create_object_at(p, label, cx, cy, "", 1);
    return true;
}

// A larger drag makes a shape of the drawing tool, or with no tool a rubber
// band that marks what lies wholly inside it.
bool create_shape_by_drag(InteractionContext& p, int32_t tool, int64_t size, const Rct& box) {
    mark_unmark_all(p);
    if (size < min_shape) return false;
    const int32_t level = mouse_current_level(p);
    const Rct b = snapped(doc_get_param(p.doc, param_snap_shapes), box);
    const Pnt corner = mouse_gravity_snap(p, menu_is_checked(p, mid_gravity), 0, Pnt{b.right, b.bottom});
    SRec s;
    s.kind = tool;
    s.level = level;
    s.left = b.left;
    s.top = b.top;
    s.right = corner.x;
    s.bottom = corner.y;
    // A shape beyond the diagram's reach could not be shown: none is made
    // (the rubber band makes nothing and may reach as far as the view).
    if (tool != shape_kind_marked_region && !box_within_reach(s)) {
        report_beyond_reach();
        return true;
    }
    if (tool != shape_kind_marked_region) {
        const int32_t fill = std::max(1, doc_current_tool(p, toolbox_group_fill_style));
        const int32_t width = doc_current_tool(p, toolbox_group_thickness);
        const ShapeDashBits dash = shape_default_dash_bits(p).value_or(ShapeDashBits{});
        const int32_t curvature = tool == shape_kind_arc1 ? 30 : tool == shape_kind_arc2 ? 50 : 0;
        s.id = doc_new_shape_id(p.doc, p.view_state);
        s.curve_colour = uint16_t(curvature * 256 + view_drawing_colour(p));
        s.fill_pen = (fill - 1) * 256 + 2 * width + 4 * dash.dashed + 8 * dash.dotted;
        UndoStep step(p);
        p.doc.s.append(s);
        p.registry.marked_shape.append(MarkedIdRec{s.id});
        step.commit("Create Shape");
        p.registry.marked_shape.remove_first([&](const MarkedIdRec& m) { return m.id == s.id; });
    } else {
        // The rubber band only marks: it is no change of the document and
        // records no undo step.
        s.curve_colour = uint16_t(view_drawing_colour(p));
        p.doc.s.append(s);
    }
    const Rct made{s.left, s.top, s.right, s.bottom};
    mouse_mark_in_rect(p, tool, level, made);
    return true;
}

// A shape's handle resizes it to the box the feedback shows; the
// provisional shape of a background drag then makes its object, shape or
// rubber band.
void end_shape_resize(InteractionContext& p, const DragRec& d) {
    const Rct s = drag_start_box(d), c = drag_current_box(d);
    const uint16_t id = d.id1;
    const SRec* shape = doc_first_shape(p.doc, id);
    if (!shape) return;
    SRec copy = *shape;
    copy.left = c.left, copy.top = c.top, copy.right = c.right, copy.bottom = c.bottom;
    if (id != 0 && c == s) {
        // Ended where it began: nothing changes, no step is recorded.
    } else if (id != 0 && !box_reach_allows(*shape, c)) {
        report_beyond_reach();
    } else if (id != 0) {
        UndoStep step(p);
        p.doc.s.remove_this(shape);
        p.doc.s.append(copy);
        step.commit("Change");
    } else {
        // The provisional shape lives only until the drag ends below.
        p.doc.s.remove_this(shape);
        p.doc.s.append(copy);
    }
    remove_crosshair(p, d.hit, c);
    view_invalidate_rect(p, s, 4);
    view_invalidate_rect(p, c, 4);
    if (id == 0) {
        const int64_t size = std::llabs(int64_t(c.right) - c.left) + std::llabs(int64_t(c.top) - c.bottom);
        const int32_t tool = copy.kind;
        if (!create_object_by_click(p, tool, size, c)) create_shape_by_drag(p, tool, size, c);
    }
    mouse_set_cursor(p, cursor_plus, status_none);
}

}  // namespace

bool mouse_end_drag(InteractionContext& p, int32_t keys, int32_t button) {
    if (keys != 0 || button != mouse_button_left) return false;
    const std::optional<DragRec> d = mouse_gesture(p.view_state);
    if (!d) return false;
    switch (d->kind) {
    case dragkind_move_objects:
        mouse_end_gesture(p.view_state);
        end_object_move(p, *d);
        return true;
    case dragkind_resize:
        mouse_end_gesture(p.view_state);
        if (d->id1 != 0 && d->id1 == d->id2) {
            end_object_resize(p, *d);
        } else if (d->hit == hit_shape_inside) {
            end_shape_move(p, *d);
        } else if (d->hit < hit_shape_inside) {
            const SRec* s = doc_first_shape(p.doc, d->id1);
            if (s && s->kind == shape_kind_group_frame)
                end_frame_resize(p, *d);
            else
                end_shape_resize(p, *d);
        }
        return true;
    default: return false;
    }
}

void mouse_open_point_step(InteractionContext& p) {
    doc_edit_op(p, edit_snapshot);
    doc_keep_points(p);
}

void mouse_finish_gesture(InteractionContext& p) {
    const std::optional<DragRec> d = mouse_gesture(p.view_state);
    mouse_end_gesture(p.view_state);
    if (!d) return;
    if (d->kind == dragkind_plot_points) doc_commit_undo(p, std::string(step_name_draw_points));
    if (d->kind == dragkind_erase_points) doc_commit_undo(p, std::string(step_name_erase_points));
}

void mouse_abandon_gesture(InteractionContext& p) {
    if (!mouse_gesture(p.view_state)) return;
    mouse_finish_gesture(p);
    p.view_state.bumping.clear();
    mouse_xor_end(p);
    p.doc.s.remove_all([](const SRec& s) { return s.id == 0; });
    p.registry.marked_shape.remove_all([](const MarkedIdRec& m) { return m.id == 0; });
}

}  // namespace vp
