#include "view/view_events.h"

#include "util/run_time_error.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "files/document_switch_service.h"
#include "files/load.h"
#include "files/mouse_service.h"
#include "files/save.h"
#include "links/link_render.h"
#include "platform/draw_context.h"
#include "marking/change_property.h"
#include "store/access.h"
#include "store/edit.h"
#include "store/menu_state.h"
#include "store/shell_service.h"
#include "store/undo.h"
#include "formats/rounding.h"
#include "util/tool_tip.h"
#include "util/errors.h"
#include "view/context.h"
#include "view/label_box_service.h"
#include "view/text_window_service.h"
#include "view/view_command_service.h"
#include "view/view_paint.h"
#include "view/view_position.h"
#include "view/view_redraw.h"
#include "view/view_widget.h"
#include "view/view_window.h"

namespace vp {

namespace {

bool send_menu_command(ViewContext& p, int32_t id) {
    ShellService* shell = p.services.shell;
    return shell && shell->app_send_menu_command(id);
}

void tip_hide(ViewContext& p) {
    p.services.tool_tip->tip_hide();
}
void tip_resume(ViewContext& p) {
    p.services.tool_tip->tip_resume();
}

// Paints the view. Nothing a document holds may end the program in a paint:
// a failure keeps what was drawn before it and is reported once, after the
// paint (a paint opens no window).
void paint_guarded(ViewContext& p, PaintTarget& target) {
    int number = 0;
    try {
        view_paint(p, target);
        p.view.paint_failure_reported = false;
        return;
    } catch (const FactError& e) {
        number = e.number();
    } catch (const RunTimeError& e) {
        // A formula drawn live (a scale or a traffic light) met a fault of
        // its arithmetic: its number and text go into the report.
        number = e.number();
    } catch (const std::exception&) {
    }
    if (p.view.paint_failure_reported) return;
    p.view.paint_failure_reported = true;
    QTimer::singleShot(0, [number] { dlgs_error(view_paint_failed, "", number); });
}

const KeyToSbar* find_key_to_sbar(int key) {
    for (const KeyToSbar& row : key_to_sbar_table)
        if (row.key == key) return &row;
    return nullptr;
}

// e_create: registers the window, sets up the scroll bars and loads the
// document to show, unless a re-creation asked to keep the one in memory.
// Always leaves the default processing to run.
void on_create(ViewContext& p, ViewWindow& w) {
    view_register(p, &w);
    view_setup_scrollbars(p, w);
    const std::optional<std::string> name = doc_open_command_line_file(p);
    // The request to keep the document in memory is for this creation only,
    // also when there is no document to load.
    const bool keep = !p.registry.suspend_consult.empty();
    p.registry.suspend_consult.clear();
    if (!name || keep) return;
    if (DocumentSwitchService* files = p.services.document_switch)
        files->file_switch_document(*name);
    else
        doc_open_document(p, *name);
}

std::optional<MouseHit> locate(ViewContext& p, const Event& e) {
    return p.services.mouse->mouse_locate(e.point);
}

// The mouse handling numbers the buttons 0 left, 1 right, 2 middle.
int32_t button_code(int buttons) {
    if (buttons & mouse_right) return mouse_button_right;
    if (buttons & mouse_middle) return mouse_button_middle;
    return mouse_button_left;
}

std::optional<int32_t> on_mouse_move(ViewContext& p, const Event& e) {
    p.registry.block_new_obj.clear();
    MouseService* mouse = p.services.mouse;
    // A move without a button held ends a gesture whose release the view
    // never saw.
    if (e.buttons == 0) mouse->mouse_release_lost();
    const std::optional<MouseHit> hit = locate(p, e);
    if (!hit) return std::nullopt;
    if (!mouse->mouse_move(hit->hit_code, e.modifiers, hit->second_id, hit->x, hit->y)) return std::nullopt;
    mouse->mouse_show_tip(hit->hit_code, hit->first_id);
    mouse->mouse_show_position(menu_is_checked(p, mid_mouse_position), hit->level, hit->x, hit->y);
    return 0;
}

std::optional<int32_t> on_mouse_down(ViewContext& p, ViewWindow& w, const Event& e) {
    // A press that closes a context menu does nothing else; the capture
    // taken first stays for the presses that follow.
    w.capture_mouse();
    if (p.registry.popup_menu_inst.remove_first([](const PopupMenuRec&) { return true; })) {
        tip_resume(p);
        return 0;
    }
    if (!p.registry.block_new_obj.empty()) {
        p.registry.block_new_obj.clear();
        tip_resume(p);
        return 0;
    }
    if (view_has_textbox(p)) {
        w.release_mouse();
        p.services.label_box->textbox_finish();
        return 0;
    }
    tip_hide(p);
    tip_resume(p);
    MouseService* mouse = p.services.mouse;
    const std::optional<MouseHit> hit = locate(p, e);
    if (!hit) return std::nullopt;
    mouse->mouse_down(hit->hit_code, e.modifiers, button_code(e.buttons), hit->first_id, hit->second_id, hit->x,
                      hit->y);
    return 0;
}

// The second press of a double click reaches the mouse handling as a double
// click of its own; no press is made of it.
// The window's mapping of the current level at a position.
Mapping position_mapping(const ViewContext& p, const ViewWindow& w, const ViewPosition& pos) {
    ScreenMappingInput in;
    in.client_width = w.client_size().width();
    in.client_height = w.client_size().height();
    in.scroll_x = pos.x;
    in.scroll_y = pos.y;
    in.zoom = pos.zoom;
    in.slideshow = menu_is_checked(p, mid_start_slideshow) != 0;
    in.screen_width = w.screen_width();
    return screen_mapping(in);
}

// One zoom step (code scroll_zoom_in or scroll_zoom_out) that keeps the
// diagram point under the pointer where it is: the step keeps the window's
// centre, then the offsets move the point back under the pointer as far as
// their range allows.
void zoom_about(ViewContext& p, const ViewWindow& w, int32_t code, QPoint pointer) {
    const Pnt at = position_mapping(p, w, view_get_position(p)).to_logical(Pnt{pointer.x(), pointer.y()});
    if (!view_scroll_command(p, pos_field_zoom, code, 0)) return;
    const ViewPosition pos = view_get_position(p);
    const Pnt now = position_mapping(p, w, pos).to_device(at);
    // Pixels per offset unit, with their direction, from a step of 640 units.
    ViewPosition moved = pos;
    moved.x += 640;
    moved.y += 640;
    const Pnt step = position_mapping(p, w, moved).to_device(at);
    auto offset = [](int32_t old, int32_t want, int32_t now, int32_t step_px) {
        if (step_px == now) return old;
        const int64_t v = int64_t(old) + mul_div_round(int64_t(want) - now, 640, int64_t(step_px) - now);
        return int32_t(std::clamp<int64_t>(v, pos_offset_min, pos_offset_max));
    };
    const int32_t x = offset(pos.x, pointer.x(), now.x, step.x);
    const int32_t y = offset(pos.y, pointer.y(), now.y, step.y);
    view_scroll_command(p, pos_field_x, scroll_set, x);
    view_scroll_command(p, pos_field_y, scroll_set, y);
    if (ViewWindow* v = view_get_view_inst(p)) {
        v->set_scroll_thumb(false, x);
        v->set_scroll_thumb(true, y);
    }
}

// The wheel: a notch away from the user scrolls as the up arrow of the
// scroll bar does, one toward the user as the down arrow; with Shift, or a
// wheel turned sideways, the left and right arrows. With Ctrl each notch is
// a step of the zoom keys, about the point under the pointer. Nothing while
// a mouse gesture runs, whose feedback stands on the canvas, or while the
// label box stands at its item.
std::optional<int32_t> on_mouse_wheel(ViewContext& p, ViewWindow& w, const Event& e) {
    if (!p.view_state.drag.empty() || view_has_textbox(p)) return 0;
    const QPoint wheel = view_wheel_notches(e.user_param);
    auto repeat = [](int32_t n, auto step) {
        for (int32_t i = 0; i < std::abs(n); ++i) step(n > 0);
    };
    if (e.modifiers == mod_ctrl) {
        if (view_has_modeless_dlg(p, dlg_print)) return std::nullopt;
        repeat(wheel.y(), [&](bool away) { zoom_about(p, w, away ? scroll_zoom_in : scroll_zoom_out, e.point); });
        return 0;
    }
    if (e.modifiers != 0 && e.modifiers != mod_shift) return std::nullopt;
    const int32_t across = e.modifiers == mod_shift ? wheel.y() : 0;
    const int32_t down = e.modifiers == mod_shift ? 0 : wheel.y();
    auto scroll = [&](int32_t field) {
        return [&p, field](bool back) {
            view_scroll_command(p, field, back ? scroll_line_back : scroll_line_forward, 0);
        };
    };
    repeat(down, scroll(pos_field_y));
    repeat(across + wheel.x(), scroll(pos_field_x));
    return 0;
}

std::optional<int32_t> on_mouse_double_click(ViewContext& p, const Event& e) {
    MouseService* mouse = p.services.mouse;
    // What would swallow a press (a context menu's record, a closed menu of
    // the menu bar, the label box) leaves the double click alone too.
    if (!p.registry.popup_menu_inst.empty() || !p.registry.block_new_obj.empty() || view_has_textbox(p))
        return std::nullopt;
    const std::optional<MouseHit> hit = locate(p, e);
    if (!hit || !mouse->mouse_double_click(*hit, e.modifiers, button_code(e.buttons))) return std::nullopt;
    return 0;
}

std::optional<int32_t> on_mouse_up(ViewContext& p, ViewWindow& w, const Event& e) {
    tip_hide(p);
    const std::optional<MouseHit> hit = locate(p, e);
    if (!hit) return std::nullopt;
    MouseService* mouse = p.services.mouse;
    mouse->mouse_xor_end();
    if (!mouse->mouse_up(hit->hit_code, e.modifiers, button_code(e.buttons), hit->first_id, hit->second_id, hit->x,
                         hit->y))
        return std::nullopt;
    w.release_mouse();
    p.services.text_windows->view_raise_text_windows();
    return 0;
}

// Records a turn of laying out the rest takes (slots of objects, then of
// links), and how long the view must have had no paint first. The hit
// test's grids are laid out in steps of grid_slots records, as many as take
// about grid_turn_ms a turn: what a record costs them varies with its
// reach.
constexpr uint32_t freshen_slots = 2048;
constexpr int32_t freshen_quiet_ms = 300;
constexpr uint32_t grid_slots = 256;
constexpr qint64 grid_turn_ms = 10;

// Stops one of the view's timers; 0 stands for none.
void stop_timer(ViewWindow& w, int32_t& timer) {
    if (timer != 0) w.kill_timer(timer);
    timer = 0;
}

void stop_freshening(ViewContext& p, ViewWindow& w) { stop_timer(w, p.view.freshen_timer); }

// Whether a paint at another scale left records to lay out.
bool rest_to_lay_out(const ViewContext& p) {
    const StaleLayout* s = p.objects.stale.get();
    return s && s->rest_to_lay_out;
}

// After a paint at another scale (a zoom step, a resize) only what reaches
// the canvas is laid out at it. Once the view has had no paint for
// freshen_quiet_ms, the rest is laid out too, in turns between events: a
// reader of every record (a marking rectangle or the end of a drag beyond
// the canvas) then finds them laid out, and a series of zoom steps lays
// out nothing it does not show. Then, likewise in turns, the hit test's
// grids over the records of a paint that laid many out afresh: the first
// move of the mouse finds them laid out.
void freshen_later(ViewContext& p, ViewWindow& w) {
    if (!rest_to_lay_out(p) && p.services.mouse->mouse_hit_test_prepared()) return;
    stop_freshening(p, w);
    p.view.freshen_timer = w.start_timer(freshen_quiet_ms);
    p.view.freshen_waiting = true;
}

// A tick of that timer: the first ends the wait, each further one lays out
// a turn of the rest or of the grids, until none is left.
std::optional<int32_t> on_freshen_tick(ViewContext& p, ViewWindow& w) {
    if (p.view.freshen_waiting) {
        stop_freshening(p, w);
        p.view.freshen_timer = w.start_timer(0);
        p.view.freshen_waiting = false;
        return 0;
    }
    // A paint on a printer page that lets events run uses the records, and
    // so does a preview drawn in turns: the rest waits for the view to be
    // still again.
    if (p.view.paints_running > 0 || p.view.paint_turns.timer != 0) {
        freshen_later(p, w);
        return 0;
    }
    if (rest_to_lay_out(p)) {
        if (link_bring_next_up_to_date(p, freshen_slots)) p.objects.stale->rest_to_lay_out = false;
        return 0;
    }
    QElapsedTimer turn;
    turn.start();
    while (!p.services.mouse->mouse_prepare_hit_test(grid_slots))
        if (turn.elapsed() >= grid_turn_ms) return 0;
    stop_freshening(p, w);
    return 0;
}

// How long a turn waits for a gesture or a printed page to end.
constexpr int32_t paint_turn_wait_ms = 50;

// A paint drawn in turns: after each turn that left steps, a next turn is
// drawn as soon as the events waiting are done, onto the picture the
// earlier turns drew, and shown.
void stop_paint_turns(ViewContext& p, ViewWindow& w) { stop_timer(w, p.view.paint_turns.timer); }

void follow_paint_turn(ViewContext& p, ViewWindow& w, const PaintTurn& turn) {
    stop_paint_turns(p, w);
    if (!turn.steps_drawn) return;
    p.view.paint_turns.steps_drawn = *turn.steps_drawn;
    p.view.paint_turns.timer = w.start_timer(0);
}

// Draws the next turn of the paint under way, unless a paint was asked for
// since (a change, a new place or zoom, another setting of the page), which
// paints anew. While a gesture draws its feedback on the picture, or a
// printed page is drawn from the records, the turn waits for its end.
std::optional<int32_t> on_paint_turn(ViewContext& p, ViewWindow& w) {
    DrawContext& dc = w.draw_context();
    stop_paint_turns(p, w);
    if (!p.view_state.drag.empty() || dc.raster_op() != RasterOp::copy_pen || p.view.paints_running > 0) {
        p.view.paint_turns.timer = w.start_timer(paint_turn_wait_ms);
        return 0;
    }
    view_follow_tables(p);
    if (w.paint_pending()) return 0;
    PaintTurn turn{p.view.paint_turns.steps_drawn, std::nullopt};
    PaintTarget target{dc, paint_window, w.client_size()};
    target.turn = &turn;
    paint_guarded(p, target);
    w.show_area(QRect(QPoint(0, 0), w.client_size()));
    follow_paint_turn(p, w, turn);
    if (!turn.steps_drawn) freshen_later(p, w);
    return 0;
}

std::optional<int32_t> on_destroy(ViewContext& p, ViewWindow& w) {
    stop_paint_turns(p, w);
    stop_freshening(p, w);
    if (const TimerRec* t = p.view_state.timer.first()) {
        const int32_t id = t->timer_id;
        p.view_state.timer.clear();
        w.kill_timer(id);
    }
    return std::nullopt;
}

// Whether a command clause exists for the code with this parameter (the
// code and parameter tests of the clauses, in the handler's order).
bool has_command_clause(int32_t code, int32_t param) {
    switch (code) {
    case vev_activate_object:
    case vev_align:
    case vev_relayout:
    case vev_connect_marked:
    case vev_delete_marked:
    case vev_clear_level:
    case vev_pert_time_axis:
    case vev_group_shapes:
    case vev_select_all:
    case vev_shift_level:
    case vev_colour: return true;
    case vev_send_behind:
    case vev_bring_in_front: return param == 1 || param == 3;
    case vev_create_subwindow: return param == 6;
    case vev_arrange: return param == mid_distribute || param == mid_randomize;
    case vev_open_windows: return param == 1 || param == 4;
    case vev_sequence: return param >= 0 && param <= 2;
    case vev_zoom_to_fit: return param == 0 || param == 1;
    case vev_link_default: return mid_is_change_link_default(param);
    default: return false;
    }
}

int32_t property_event(ViewContext& p, int32_t code, int32_t param) {
    // With nothing marked (a toolbox button that only chooses a tool)
    // nothing changes: no step replaces the last one and the document is
    // not marked changed.
    if (doc_marked_records(p).empty()) {
        mark_change_property(p, code, param);
        return 0;
    }
    UndoStep step(p);
    mark_change_property(p, code, param);
    step.commit("Change");
    return 0;
}

}  // namespace

// ---- lookups

ViewWindow* view_get_view_inst(const ViewContext& p) {
    const ViewInstRec* r = p.view.view_inst.first();
    return r ? r->window : nullptr;
}
bool view_has_textbox(const ViewContext& p) { return !p.registry.textbox_inst.empty(); }
bool view_has_same_as(const ViewContext& p) { return !p.registry.same_as.empty(); }
bool view_has_create_obj_later(const ViewContext& p) { return !p.registry.create_obj_later.empty(); }
bool view_has_slideshow_effects(const ViewContext& p) { return !p.registry.slideshow_effects.empty(); }
bool view_has_modeless_dlg(const ViewContext& p, int32_t dlg_id) {
    return p.registry.modelessdlg_inst.first([=](const DialogInstRec& r) { return r.dlg_id == dlg_id; }) != nullptr;
}
bool view_has_focused_tw(const ViewContext& p, int32_t kind) {
    const FocusedTwRec* r = p.registry.focused_tw.first();
    return r && r->kind == kind;
}

void view_register(ViewContext& p, ViewWindow* window) {
    p.view.view_inst.clear();
    p.view.view_inst.append(ViewInstRec{window});
}

void view_unregister(ViewContext& p) { p.view.view_inst.clear(); }

// ---- the user-event channel

std::optional<int32_t> view_count(ViewContext& p, int32_t kind) {
    Document& d = p.doc;
    switch (kind) {
    case count_objects: return int32_t(d.j.size());
    case count_links: return int32_t(d.b.size());
    case count_shapes: return int32_t(d.s.size());
    case count_clusters:
        d.c.remove_all([](const CRec& c) { return c.code == 0; });
        return int32_t(d.c.size());
    case count_points: return int32_t(d.xy.size());
    default: return std::nullopt;
    }
}

std::optional<int32_t> view_user_event(ViewContext& p, int32_t code, int32_t param) {
    if (code == vev_count)
        if (std::optional<int32_t> n = view_count(p, param)) return n;
    if (has_command_clause(code, param)) {
        if (ViewCommandService* commands = p.services.view_commands) {
            int32_t answer = 0;
            switch (commands->view_user_command(code, param, answer)) {
            case ClauseOutcome::handled: return answer;
            case ClauseOutcome::failed: return std::nullopt;
            case ClauseOutcome::declined: break;
            }
        } else if (code == vev_activate_object) {
            doc_run_object_action(p, uint16_t(param));
            return 0;
        } else if (code != vev_colour || view_has_focused_tw(p, tw_kind_rich_text)) {
            // The command is not installed: nothing is done.
            return 0;
        }
    }
    return property_event(p, code, param);
}

std::optional<int32_t> view_send(ViewContext& p, int32_t code, int32_t param) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return std::nullopt;
    return win_view_eh(p, *w, Event::user(code, int64_t(param))).value_or(0);
}

namespace {

// Esc closes the windows, Delete deletes.
std::optional<int32_t> on_char(ViewContext& p, const Event& e) {
    if (e.character == view_key_escape) {
        send_menu_command(p, mid_close_windows);
        return 0;
    }
    if (e.character == view_key_delete) {
        send_menu_command(p, mid_delete);
        return 0;
    }
    return std::nullopt;
}

std::optional<int32_t> on_update(ViewContext& p, ViewWindow& w) {
    // A paint on a printer page lets the program answer while it draws,
    // and it makes the records the window's paint would make: the window
    // shows its picture as it is until that paint is over, then paints
    // (view_paint.h, DiagramPaintScope).
    if (p.view.paints_running > 0) {
        w.invalidate();
        return 0;
    }
    // What the tables say changed since the last paint is repainted where
    // that paint drew it, also when this paint comes before the store has
    // settled the changes.
    view_follow_tables(p);
    // Pictures that cannot be shown are reported after the paint.
    DeferredReports reports;
    // The diagram is painted in the normal mode, also while a gesture
    // keeps the window's drawing in the inverting mode of its feedback.
    DrawContext& dc = w.draw_context();
    const RasterOp feedback = dc.raster_op();
    dc.set_raster_op(RasterOp::copy_pen);
    PaintTurn turn;
    PaintTarget target{dc, paint_window, w.client_size()};
    target.turn = &turn;
    paint_guarded(p, target);
    ++p.view.paints;
    dc.set_raster_op(feedback);
    follow_paint_turn(p, w, turn);
    view_show_changed_places(p);
    freshen_later(p, w);
    return 0;
}

// The wheel, files dropped on the view, and Enter let go while a pick waits.
std::optional<int32_t> on_native(ViewContext& p, ViewWindow& w, const Event& e) {
    if (e.user_code == native_mouse_wheel) return on_mouse_wheel(p, w, e);
    if (e.user_code == native_drop_files) {
        if (ViewCommandService* commands = p.services.view_commands)
            commands->view_drop_files(w.dropped_files(), w.pointer_position());
        return std::nullopt;
    }
    if (e.user_code == native_key_up && e.user_param == view_key_enter &&
        (view_has_same_as(p) || view_has_create_obj_later(p))) {
        // A full click at the pointer makes the pending pick.
        w.synthetic_mouse(2, 0, 0);
        w.synthetic_mouse(4, 0, 0);
        return 0;
    }
    return std::nullopt;
}

// The scrolling keys (which move the pointer while a pick waits), the
// keypad's zoom keys and "=".
std::optional<int32_t> on_key_down(ViewContext& p, ViewWindow& w, const Event& e) {
    const KeyToSbar* row = find_key_to_sbar(e.key);
    if (row && (view_has_same_as(p) || view_has_create_obj_later(p))) {
        w.synthetic_mouse(int32_t(row->mouse_flags), row->dx, row->dy);
        return 0;
    }
    if (row) {
        if (view_scroll_command(p, row->field, row->code, 0)) return 0;
        return std::nullopt;
    }
    if ((e.key == view_key_keypad_plus || e.key == view_key_keypad_minus) && !view_has_modeless_dlg(p, dlg_print)) {
        const int32_t code = e.key == view_key_keypad_plus ? scroll_zoom_in : scroll_zoom_out;
        if (view_scroll_command(p, pos_field_zoom, code, 0)) return 0;
        return std::nullopt;
    }
    if (e.key == view_key_equals) {
        send_menu_command(p, mid_zoom_100);
        return 0;
    }
    return std::nullopt;
}

}  // namespace

// ---- the handler

std::optional<int32_t> win_view_eh(ViewContext& p, ViewWindow& w, const Event& e) {
    switch (e.kind) {
    case e_char: return on_char(p, e);
    case e_create:
        on_create(p, w);
        return std::nullopt;
    case e_erasebackground: return 0;
    case e_update: return on_update(p, w);
    case e_size: w.invalidate(); return 0;
    case e_getfocus:
        // Keys now go to the diagram, not to the text window focused last.
        p.registry.focused_tw.clear();
        return std::nullopt;
    case e_timer:
        if (e.timer_id == p.view.freshen_timer && e.timer_id != 0) return on_freshen_tick(p, w);
        if (e.timer_id == p.view.paint_turns.timer && e.timer_id != 0) return on_paint_turn(p, w);
        return doc_backup_tick(p);
    case e_mousemove: return on_mouse_move(p, e);
    case e_mousedown: return on_mouse_down(p, w, e);
    case e_mousedoubleclick: return on_mouse_double_click(p, e);
    case e_mouseup: return on_mouse_up(p, w, e);
    case e_vscroll:
    case e_hscroll: {
        const int32_t field = e.kind == e_vscroll ? pos_field_y : pos_field_x;
        if (view_scroll_command(p, field, e.scroll_code, signed16(e.scroll_pos))) return 0;
        return std::nullopt;
    }
    case e_native: return on_native(p, w, e);
    case e_user: return view_user_event(p, e.user_code, int32_t(e.user_param));
    case e_keydown: return on_key_down(p, w, e);
    case e_destroy: return on_destroy(p, w);
    default: return std::nullopt;
    }
}

}  // namespace vp
