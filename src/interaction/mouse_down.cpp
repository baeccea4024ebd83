// What a press of a mouse button in the view does. Only the left button
// starts anything; a plain press is one without keys. The alternatives are
// tried in this order; the first that applies ends the press, except the
// two that mark an unmarked shape or a link's label and let the later ones
// run too. A lookup that fails before an alternative has changed anything
// passes the press on to the next one.
#include <algorithm>

#include "dialogs/view_dialogs.h"
#include "interaction/context.h"
#include "interaction/cursors.h"
#include "interaction/feedback.h"
#include "interaction/freehand_points.h"
#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/item_dialogs_service.h"
#include "interaction/mouse_handling.h"
#include "interaction/shape_ends.h"
#include "marking/marked_items.h"
#include "objects/object_cache.h"
#include "platform/draw_context.h"
#include "store/current_tools.h"
#include "store/ids.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/shell_service.h"
#include "store/unmark.h"
#include "store/view_requests.h"
#include "util/readers.h"
#include "view/view_events.h"
#include "view/view_paint.h"
#include "view/view_window.h"

namespace vp {

namespace {

inline constexpr int32_t keys_none = 0;
inline constexpr int32_t keys_shift = mouse_keys_shift;
inline constexpr int32_t keys_ctrl = mouse_keys_ctrl;

inline constexpr int32_t group_frame_gap = 20;
inline constexpr int32_t provisional_shape_colour = 15;
inline constexpr int32_t first_point_distance = 1000;

bool is_object_hit(int32_t hit) {
    return hit == hit_object || hit == hit_object_action || hit == hit_object_no_action;
}
bool is_link_hit(int32_t hit) { return hit == hit_link || hit == hit_label; }
bool is_object_handle(int32_t hit) { return hit > hit_object_handle && hit <= hit_object_handle + 8; }
bool is_shape_handle(int32_t hit) { return hit >= 1 && hit <= hit_shape_inside; }

bool object_marked(const InteractionContext& p, uint16_t id) { return p.registry.marked_obj.first_with_key(id); }
bool link_marked(const InteractionContext& p, uint16_t from, uint16_t to) {
    return doc_is_marked_link(p.registry, from, to);
}
bool shape_grouped(const SRec& s) { return (s.fill_pen & shape_flag_grouped) != 0; }
Rct box_of(const SRec& s) { return Rct{s.left, s.top, s.right, s.bottom}; }

ItemDialogsService* item_dialogs(InteractionContext& p) { return p.services.item_dialogs; }

// The common start of a gesture on an item: the inverting mode, the item's
// outline (the figure the record's extra field names, which the first move
// removes again) and the crosshair at the handle drawn once, then the record.
void start_on_item(InteractionContext& p, const DragRec& d, const Rct& r, int32_t handle) {
    mouse_xor_begin(p);
    mouse_xor_outline(p, d.extra, r);
    const HandlePoints h = mouse_handle_point(handle, r, r);
    view_xor_marker(p, h.first.x, h.first.y);
    mouse_start_gesture(p.view_state, d);
}

// A press in the edge zone brings the point halfway between the pointer and
// the middle of the window to the middle.
bool scroll_from_edge(InteractionContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return false;
    const QPoint at = w->pointer_position();
    const QSize client = w->client_size();
    const Pnt device{int32_t((int64_t(client.width()) + 2 * int64_t(at.x())) / 4),
                     int32_t((int64_t(client.height()) + 2 * int64_t(at.y())) / 4)};
    const Pnt d = w->draw_context().mapping().to_logical(device);
    view_goto_point(p, d.x, d.y, mouse_current_level(p));
    return true;
}

bool start_object_move(InteractionContext& p, uint16_t id, Pnt press) {
    const std::optional<Rct> r = obj_get_rect(p, id);
    if (!r || !view_get_view_inst(p)) return false;
    mouse_set_cursor(p, cursor_plus, status_none);
    start_on_item(p, drag_record(dragkind_move_objects, hit_object, id, 0, 1, *r, *r, press), *r, 9);
    return true;
}

bool start_object_resize(InteractionContext& p, int32_t hit, uint16_t id, Pnt press) {
    const std::optional<Rct> r = obj_get_rect(p, id);
    if (!r || !view_get_view_inst(p)) return false;
    start_on_item(p, drag_record(dragkind_resize, hit, id, id, 1, *r, *r, press), *r, hit);
    return true;
}

bool start_shape_resize(InteractionContext& p, int32_t hit, uint16_t id, Pnt press) {
    for (const SRec& s : doc_find_shape(p.doc, id)) {
        if (shape_grouped(s) && hit < hit_shape_inside) continue;
        if (!view_get_view_inst(p)) return false;
        const Rct r = box_of(s);
        start_on_item(p, drag_record(dragkind_resize, hit, id, 0, s.kind, r, r, press), r, hit);
        return true;
    }
    return false;
}

// A point gesture: the record with empty ids and the press point in both
// boxes.
void start_point_gesture(InteractionContext& p, int32_t kind, Pnt press) {
    const Rct at{press.x, press.y, press.x, press.y};
    mouse_start_gesture(p.view_state, drag_record(kind, hit_nothing, 0, 0, 0, at, at, press));
    mouse_open_point_step(p);
}

// The frame around the marked shapes when a member of a group is pressed:
// 20 units outside their extent, a new shape id, marked itself.
void build_group_frame(InteractionContext& p) {
    const int32_t level = mouse_current_level(p);
    const Rct e = mark_shapes_extent(p, level);
    const uint16_t id = doc_new_shape_id(p.doc, p.view_state);
    const int32_t colour = view_contrast_colour(p);
    p.doc.s.remove_all([](const SRec& s) { return s.kind == shape_kind_group_frame; });
    SRec frame;
    frame.id = id;
    frame.kind = shape_kind_group_frame;
    frame.level = level;
    frame.curve_colour = uint16_t(colour);
    frame.left = e.left - group_frame_gap;
    frame.top = e.top + group_frame_gap;
    frame.right = e.right + group_frame_gap;
    frame.bottom = e.bottom - group_frame_gap;
    p.doc.s.append(frame);
    p.registry.marked_shape.append(MarkedIdRec{id});
}

bool start_link_end_move(InteractionContext& p, int32_t hit, uint16_t from, uint16_t to, Pnt press) {
    const std::optional<LabelPtRec> drawn = mouse_drawn_link(p, from, to);
    const BRec* link = doc_first_link(p.doc, from, to);
    if (!drawn || !link || !view_get_view_inst(p)) return false;
    const int32_t route = link->route();
    const Pnt a{drawn->x1, drawn->y1}, b{drawn->x2, drawn->y2};
    mouse_xor_begin(p);
    mouse_xor_link(p, route, a, b);
    const Rct start{a.x, a.y, b.x, b.y};
    const Rct current = hit == hit_link_start ? Rct{press.x, press.y, b.x, b.y} : Rct{a.x, a.y, press.x, press.y};
    mouse_start_gesture(p.view_state, drag_record(dragkind_link, hit, from, to, route, start, current, press));
    return true;
}

// A plain press on empty space with nothing marked: the provisional shape
// (id 0) of the drawing tool at the press point, pulled onto a nearby shape
// end when Gravity is on, and a resize of it by its right, bottom corner.
void start_provisional_shape(InteractionContext& p, Pnt press) {
    const int32_t level = mouse_current_level(p);
    const Pnt at = mouse_gravity_snap(p, menu_is_checked(p, mid_gravity), 0, press);
    const int32_t tool = doc_current_tool(p, toolbox_group_shape_tool);
    p.doc.s.remove_all([](const SRec& s) { return s.id == 0; });
    SRec s;
    s.id = 0;
    s.kind = tool;
    s.level = level;
    s.curve_colour = provisional_shape_colour;
    s.left = s.right = at.x;
    s.top = s.bottom = at.y;
    p.doc.s.append(s);
    p.registry.marked_shape.append(MarkedIdRec{0});
    mouse_down(p, dragcode_new_shape_corner, keys_none, mouse_button_left, 0, 0, at.x, at.y);
}

// Which button and keys a press is: left alone, with Shift, with Ctrl.
struct PressKeys {
    bool left, plain, shift, ctrl;
};

PressKeys press_keys(int32_t keys, int32_t button) {
    const bool left = button == mouse_button_left;
    return {left, keys == keys_none && left, keys == keys_shift && left, keys == keys_ctrl && left};
}

// The clauses of a press after those of objects, in their order: the
// point tools and shapes, then links, labels and empty space.
void press_tool_or_shape(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1, int32_t id2,
                         int32_t x, int32_t y);
void press_link_label_or_space(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1,
                               int32_t id2, int32_t x, int32_t y);

}  // namespace

void mouse_down(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1, int32_t id2, int32_t x,
                int32_t y) {
    const auto [left, plain, shift, ctrl] = press_keys(keys, button);
    const uint16_t a = uint16_t(id1);
    const Pnt press{x, y};

    // A pending object creation or same-as pick: the release does the work.
    if (keys == keys_none && (view_has_create_obj_later(p) || view_has_same_as(p))) return;
    if (hit == hit_margin && left && scroll_from_edge(p)) return;
    // During a slide show only the edge zone and an object's action answer.
    if (left && hit != hit_object_action && mouse_slideshow_running(p)) return;

    if (plain && hit == hit_object && start_object_move(p, a, press)) return;
    if (shift && is_object_hit(hit) && !object_marked(p, a)) {
        p.registry.marked_obj.append(MarkedIdRec{a});
        return;
    }
    if (shift && is_object_hit(hit) && object_marked(p, a)) {
        p.registry.marked_obj.remove_first([&](const MarkedIdRec& m) { return m.id == a; });
        return;
    }
    if (ctrl && is_object_hit(hit) && !p.registry.marked_obj.empty()) {
        p.registry.marked_obj.append(MarkedIdRec{a});
        mouse_send_command(p, mid_connect_ab_ac);
        return;
    }
    if (ctrl && hit == hit_object_action) {
        obj_set_marked(p, a);
        if (ItemDialogsService* d = item_dialogs(p)) d->obj_open_properties();
        return;
    }
    if (plain && hit == hit_object_action) {
        if (const JRec* o = doc_first_object(p.doc, a)) {
            const JRec object = *o;
            p.services.shell->act_perform_object_action(object.action, a, object.ext);
            return;
        }
    }
    if (plain && hit == hit_object_no_action) {
        mouse_set_cursor(p, cursor_hand_no_action, status_no_action);
        return;
    }
    if (plain && is_object_handle(hit) && start_object_resize(p, hit, a, press)) return;
    press_tool_or_shape(p, hit, keys, button, id1, id2, x, y);
}

namespace {

void press_tool_or_shape(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1, int32_t id2,
                         int32_t x, int32_t y) {
    const auto [left, plain, shift, ctrl] = press_keys(keys, button);
    const uint16_t a = uint16_t(id1);
    const Pnt press{x, y};
    const int32_t tool = plain ? doc_current_tool(p, toolbox_group_shape_tool) : 0;
    if (plain && tool == tool_point) {
        mouse_set_cursor(p, cursor_pencil, status_none);
        start_point_gesture(p, dragkind_plot_points, press);
        mouse_add_points(p, first_point_distance, mouse_current_level(p), x, y, x, y);
        return;
    }
    if (plain && tool == tool_eraser) {
        mouse_set_cursor(p, cursor_eraser, status_none);
        start_point_gesture(p, dragkind_erase_points, press);
        return;
    }
    if (ctrl && hit == hit_shape) {
        p.registry.marked_shape.clear();
        p.registry.marked_shape.append(MarkedIdRec{a});
        if (ItemDialogsService* d = item_dialogs(p)) d->shape_open_properties();
        return;
    }
    if (plain && hit == hit_shape && !doc_is_marked_shape(p.registry, a)) {
        // Every member of a group gets a mark of its own; the press goes on.
        for ([[maybe_unused]] const SRec& member : doc_find_shape(p.doc, a))
            p.registry.marked_shape.append(MarkedIdRec{a});
    }
    if (plain && hit == hit_shape && p.registry.marked_shape.size() != 1) {
        bool grouped = false;
        for (const SRec& s : doc_find_shape(p.doc, a)) grouped = grouped || shape_grouped(s);
        if (grouped) {
            build_group_frame(p);
            return;
        }
    }
    if (shift && hit == hit_shape_inside && !doc_get_drag(p.view_state)) {
        p.registry.marked_shape.remove_first([&](const MarkedIdRec& m) { return m.id == a; });
        return;
    }
    if (plain && is_shape_handle(hit) && start_shape_resize(p, hit, a, press)) return;
    press_link_label_or_space(p, hit, keys, button, id1, id2, x, y);
}

void press_link_label_or_space(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1,
                               int32_t id2, int32_t x, int32_t y) {
    const auto [left, plain, shift, ctrl] = press_keys(keys, button);
    const uint16_t a = uint16_t(id1), b = uint16_t(id2);
    const Pnt press{x, y};
    if (plain && is_link_hit(hit) && !link_marked(p, a, b)) {
        p.registry.marked_link.append(MarkedLinkRec{a, b});
        if (hit == hit_link) return;
    }
    if (shift && is_link_hit(hit) && link_marked(p, a, b)) {
        p.registry.marked_link.remove_first([&](const MarkedLinkRec& m) { return m.from == a && m.to == b; });
        return;
    }
    if (ctrl && is_link_hit(hit)) {
        p.registry.marked_link.clear();
        p.registry.marked_link.append(MarkedLinkRec{a, b});
        if (ItemDialogsService* d = item_dialogs(p)) d->link_open_properties();
        return;
    }
    if (plain && (hit == hit_link_start || hit == hit_link_end) && link_marked(p, a, b) &&
        start_link_end_move(p, hit, a, b, press))
        return;
    if (ctrl && hit == hit_object) {
        mouse_xor_begin(p);
        const Rct at{x, y, x, y};
        const int32_t style = doc_current_tool(p, toolbox_group_link_route);
        mouse_start_gesture(p.view_state, drag_record(dragkind_link, dragcode_new_link, a, 0, style, at, at, press));
        return;
    }
    if (plain && hit == hit_label) {
        mouse_start_gesture(p.view_state, drag_record(dragkind_move_label, hit_label, a, b, 0, Rct{}, Rct{}, press));
        if (ViewWindow* w = view_get_view_inst(p)) w->set_pointer(cursor_label_move);
        return;
    }
    if (plain && hit == hit_nothing && !p.registry.tw_inst.empty()) {
        mouse_send_command(p, mid_close_windows);
        return;
    }
    if (plain && hit == hit_nothing && util_selection_kind(p.registry) != selkind_none) {
        mark_unmark_all(p);
        return;
    }
    if (ctrl && hit == hit_nothing) {
        mouse_set_cursor(p, cursor_four_way, status_none);
        mouse_xor_begin(p);
        const Rct at{x, y, x, y};
        mouse_start_gesture(p.view_state, drag_record(dragkind_pan, hit_nothing, 0, 0, 0, at, at, press));
        return;
    }
    if (plain && util_selection_kind(p.registry) == selkind_none) start_provisional_shape(p, press);
}

}  // namespace

}  // namespace vp
