// What a move of the pointer over the view does: while a gesture runs, its
// feedback follows the pointer (or the view scrolls itself while the
// pointer is outside the window); while none runs, the cursor and the
// status description tell what a press would do there.
#include <QCoreApplication>

#include "interaction/context.h"
#include "interaction/cursors.h"
#include "interaction/feedback.h"
#include "interaction/freehand_points.h"
#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "interaction/mouse_ports.h"
#include "objects/object_cache.h"
#include "platform/draw_context.h"
#include "formats/rounding.h"
#include "store/edit.h"
#include "store/lookups.h"
#include "util/format.h"
#include "util/tool_tip.h"
#include "files/furniture_service.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_redraw.h"
#include "view/view_window.h"

namespace vp {

namespace {

inline constexpr int32_t autoscroll_pace_cs = 30;
inline constexpr int32_t eraser_half_width = 30;
inline constexpr int32_t eraser_half_height = 20;

// Resets the auto-scroll loop's state however the loop ends.
struct AutoscrollScope {
    explicit AutoscrollScope(MouseState& m) : m_(m) { m_.autoscrolling = true; }
    ~AutoscrollScope() {
        m_.autoscrolling = false;
        m_.autoscroll_again = false;
    }
    MouseState& m_;
};

// One step scrolls the view by 60 units toward the side the pointer left,
// repaints it, waits out the rest of 300 ms and handles a mouse move at the
// pointer's place as if it had come from the window. A move handled there
// that finds the pointer still outside asks for the next step, which this
// loop takes, instead of nesting one more step. Nothing when the pointer is
// inside the window; false when the view position refuses the scroll.
std::optional<bool> autoscroll(InteractionContext& p) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return std::nullopt;
    QPoint at = w->pointer_position();
    std::optional<Pnt> step = mouse_autoscroll_step(at, w->client_size().width(), w->client_size().height());
    if (!step) return std::nullopt;
    if (p.mouse.autoscrolling) {
        p.mouse.autoscroll_again = true;
        return true;
    }
    AutoscrollScope scope(p.mouse);
    MouseClock* clock = p.services.mouse_clock;
    for (;;) {
        const int64_t t1 = clock ? clock->now_ms() : 0;
        const size_t marks = p.view_state.bumping.size();
        mouse_note_autoscroll(p.view_state);
        const ViewPosition pos = view_get_position(p);
        mouse_xor_end(p);
        if (!view_scroll_command(p, pos_field_x, scroll_thumb_position, pos.x + step->x) ||
            !view_scroll_command(p, pos_field_y, scroll_thumb_position, pos.y + step->y)) {
            // At the limit nothing scrolled or repainted: the feedback on the
            // canvas stands as it was, and the drag goes on drawing it in the
            // inverting mode.
            while (p.view_state.bumping.size() > marks) mouse_consume_bumping(p.view_state);
            mouse_xor_begin(p);
            return false;
        }
        view_invalidate(p);
        if (clock) clock->process_events();
        mouse_xor_begin(p);
        if (clock) {
            const double elapsed_cs = double(clock->now_ms() - t1) / 10.0;
            const int32_t rest = round_to_int(autoscroll_pace_cs - std::min(elapsed_cs, 1e6));
            if (rest > 0) clock->wait_centiseconds(rest);
        }
        w = view_get_view_inst(p);
        if (!w) return true;
        p.mouse.autoscroll_again = false;
        Event move = Event::of(e_mousemove);
        move.point = at;
        win_view_eh(p, *w, move);
        if (!p.mouse.autoscroll_again) return true;
        w = view_get_view_inst(p);
        if (!w) return true;
        at = w->pointer_position();
        step = mouse_autoscroll_step(at, w->client_size().width(), w->client_size().height());
        if (!step) return true;
    }
}

void plot_step(InteractionContext& p, DragRec d, int32_t x, int32_t y) {
    const int32_t last_x = d.l2, last_y = d.t2;
    const FreehandPoint next =
        mouse_add_points(p, view_manhattan(x - last_x, y - last_y), mouse_current_level(p), x, y, last_x, last_y);
    const Rct last{next.x, next.y, 0, 0};
    mouse_update_gesture(p.view_state, drag_record(dragkind_plot_points, d.hit, 0, 0, 0, Rct{}, last, Pnt{}));
}

void erase_step(InteractionContext& p, const DragRec& d, int32_t x, int32_t y) {
    mouse_update_gesture(p.view_state, drag_record(dragkind_erase_points, d.hit, 0, 0, 0, Rct{}, Rct{}, Pnt{}));
    const Rct box{x - eraser_half_width, y + eraser_half_height, x + eraser_half_width, y - eraser_half_height};
    doc_take_level_points(p, false, mouse_current_level(p), box.left, box.top, box.right, box.bottom);
}

void resize_step(InteractionContext& p, DragRec d, int32_t x, int32_t y) {
    const Rct c = drag_current_box(d);
    mouse_feedback_erase(p, feedback_outline(d.extra, c));
    const Rct n = mouse_resize_by_handle(d.hit, drag_press_point(d), Pnt{x, y}, drag_start_box(d));
    const HandlePoints h = mouse_handle_point(d.hit, c, n);
    mouse_feedback_erase(p, feedback_marker(h.first.x, h.first.y));
    view_xor_marker(p, h.second.x, h.second.y);
    mouse_xor_outline(p, d.extra, n);
    drag_set_current_box(d, n);
    mouse_update_gesture(p.view_state, d);
    mouse_set_cursor(p, cursor_arrow, status_none);
    mouse_consume_bumping(p.view_state);
}

void pan_step(InteractionContext& p, DragRec d, int32_t x, int32_t y) {
    mouse_xor_begin(p);
    view_xor_marker(p, d.l2, d.t2);
    view_xor_marker(p, x, y);
    mouse_xor_end(p);
    d.r1 = d.l1;
    d.b1 = d.t1;
    drag_set_current_box(d, Rct{x, y, x, y});
    mouse_update_gesture(p.view_state, d);
    mouse_set_cursor(p, cursor_four_way, status_none);
}

void move_step(InteractionContext& p, DragRec d, int32_t x, int32_t y) {
    const Rct c = drag_current_box(d), s = drag_start_box(d);
    mouse_feedback_erase(p, feedback_outline(d.extra, c));
    const int64_t dx = int64_t(x) - d.x, dy = int64_t(y) - d.y;
    const Rct n{int32_t(s.left + dx), int32_t(s.top + dy), int32_t(s.right + dx), int32_t(s.bottom + dy)};
    mouse_xor_outline(p, d.extra, n);
    const HandlePoints h = mouse_handle_point(9, c, n);
    mouse_feedback_erase(p, feedback_marker(h.first.x, h.first.y));
    view_xor_marker(p, h.second.x, h.second.y);
    drag_set_current_box(d, n);
    mouse_update_gesture(p.view_state, d);
    mouse_set_cursor(p, cursor_move, status_drag_move_link);
    mouse_consume_bumping(p.view_state);
}

// The end that follows the pointer: the far (to) end when the from end has
// stayed where it started, else the near (from) end.
bool link_step(InteractionContext& p, DragRec d, int32_t x, int32_t y) {
    const Pnt from{d.l1, d.t1}, to{d.r1, d.b1};
    if (d.l2 == d.l1 && d.t2 == d.t1) {
        mouse_feedback_erase(p, feedback_link(d.extra, from, Pnt{d.r2, d.b2}));
        mouse_xor_link(p, d.extra, from, Pnt{x, y});
        drag_set_current_box(d, Rct{from.x, from.y, x, y});
    } else if (d.r2 == d.r1 && d.b2 == d.b1) {
        mouse_feedback_erase(p, feedback_link(d.extra, Pnt{d.l2, d.t2}, to));
        mouse_xor_link(p, d.extra, Pnt{x, y}, to);
        drag_set_current_box(d, Rct{x, y, to.x, to.y});
    } else {
        return false;
    }
    mouse_update_gesture(p.view_state, d);
    mouse_set_cursor(p, cursor_arrow, status_link);
    mouse_consume_bumping(p.view_state);
    return true;
}

}  // namespace

bool mouse_move(InteractionContext& p, int32_t hit, int32_t keys, int32_t id2, int32_t x, int32_t y) {
    const std::optional<DragRec> d = mouse_gesture(p.view_state);
    if (id2 == 0 && d)
        if (std::optional<bool> scrolled = autoscroll(p)) return *scrolled;
    if (mouse_slideshow_running(p) && hit != hit_object_action) {
        mouse_set_cursor(p, cursor_plus, status_none);
        return true;
    }
    const bool no_keys = keys == 0;
    if (d) {
        switch (d->kind) {
        case dragkind_plot_points:
            if (!no_keys) break;
            plot_step(p, *d, x, y);
            return true;
        case dragkind_erase_points:
            if (!no_keys) break;
            erase_step(p, *d, x, y);
            return true;
        case dragkind_resize:
            if (!no_keys) break;
            resize_step(p, *d, x, y);
            return true;
        case dragkind_pan: pan_step(p, *d, x, y); return true;
        case dragkind_move_objects:
            if (!no_keys) break;
            move_step(p, *d, x, y);
            return true;
        case dragkind_link:
            if (link_step(p, *d, x, y)) return true;
            break;
        case dragkind_move_label: return true;
        default: break;
        }
    }
    if (!no_keys) return false;
    if (hit >= 1 && hit <= hit_shape_inside) return mouse_hover_cursor(p, hit, id2);
    if (hit > hit_object_handle && hit <= hit_object_handle + 8)
        return mouse_move(p, hit - hit_object_handle, 0, 1, x, y);
    return mouse_hover_cursor(p, hit, id2);
}

void mouse_show_tip(InteractionContext& p, int32_t hit, int32_t id1) {
    ToolTipService* tips = p.services.tool_tip;
    ViewWindow* w = view_get_view_inst(p);
    if (hit == hit_object_action && w) {
        const uint16_t id = uint16_t(id1);
        const bool window_open =
            p.registry.tw_inst.first([&](const TextWindowRec& t) { return t.object_id == id; }) != nullptr;
        const std::optional<Rct> r = obj_get_rect(p, id);
        if (!window_open && r) {
            const Rct d = w->draw_context().mapping().to_device(*r);
            const QPoint a = w->client_to_screen(QPoint(std::min(d.left, d.right), std::min(d.top, d.bottom)));
            const QPoint b = w->client_to_screen(QPoint(std::max(d.left, d.right), std::max(d.top, d.bottom)));
            if (tips) tips->tip_start(QRect(a, b), std::to_string(id), "");
            return;
        }
    }
    if (tips) tips->tip_hide();
}

void mouse_show_position(InteractionContext& p, int32_t show, int32_t level, int32_t x, int32_t y) {
    if (show != 1) return;
    p.services.furniture->status_show_text(util_format("Lev=%  X=%  Y=%", {level, x, y}));
}

}  // namespace vp
