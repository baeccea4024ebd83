/*
 * Turns the status window's events into commands. win_status_eh picks a helper by the event's
 * kind. A left click takes two events: the press records the area in but_depressed and
 * last_depressed, and the release takes both back before status_button_click runs the area's
 * command. A choice in the context menu comes back to win_status_eh as a menu event and ends in
 * menu_command. Painting reads the pressed areas from p.status, so the handlers change that state
 * first and repaint afterwards.
 */
#include "furniture/status_events.h"

#include <QCoreApplication>

#include "files/file_io.h"
#include "files/settings.h"
#include "files/text_file_window_service.h"
#include "furniture/advice_service.h"
#include "furniture/context.h"
#include "furniture/message_queue.h"
#include "furniture/preference_dialog.h"
#include "furniture/status_ports.h"
#include "furniture/status_table.h"
#include "furniture/status_window.h"
#include "furniture/ticker.h"
#include "platform/clipboard.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "properties/outside_services.h"
#include "util/errors.h"
#include "util/paths.h"
#include "util/tool_tip.h"
#include "view/view_position.h"
#include "view/view_events.h"
#include "view/view_window.h"
#include "view/window_readers.h"

namespace vp {

namespace {

// The registry's kind of a text window on a text file (tw_inst_).
inline constexpr int32_t tw_kind_text_file = 3;

void hide_tip(FurnitureContext& p) {
    p.services.tool_tip->tip_hide();
}

// Clearing the table before the append leaves one record, so a window made later takes the place
// of an earlier one. Tables already filled in this run are kept, and with them the history text.
bool on_create(FurnitureContext& p, StatusWindow& w) {
    p.registry.status_inst.clear();
    p.registry.status_inst.append(StatusInstRec{&w});
    if (!p.status.tables_made) status_reset(p.status);
    // These come after status_reset, which leaves all three empty. Code 0 selects the free text.
    p.status.txt = 0;
    p.status.mag = 100;
    p.status.lev = 1;
    status_ticker_start(p);
    return true;
}

// Over no area the answer is false and the move goes on to QWidget. The hit rectangle is in client
// coordinates, so its corner is mapped to the screen while its size carries over.
bool on_mouse_move(FurnitureContext& p, StatusWindow& w, const Event& e) {
    const std::optional<StatusHit> hit = status_hit_test(p.status, w.width(), e.point.x());
    if (!hit) return false;
    const StatusButtonRec* row = status_area(p.status, hit->id);
    if (row)
        p.services.tool_tip->tip_start(QRect(w.mapToGlobal(hit->rect.topLeft()), hit->rect.size()), row->label, row->tip);
    return true;
}

bool on_right_down(FurnitureContext& p, StatusWindow& w, const Event& e) {
    hide_tip(p);
    // The earlier state is kept because the user may have paused the ticker already; closing the
    // menu must not start it then.
    const int32_t was_running = status_pause(p);
    // This record stands while the menu is open. The e_menu branch of win_status_eh removes it
    // when a command is chosen, the code below when none is.
    p.registry.popup_menu_inst.clear();
    p.registry.popup_menu_inst.append(PopupMenuRec{0, 0});
    // A click at y 10 asks for the menu's top at y -150, that is 150 pixels above the window.
    const int32_t chosen = p.services.status_ports->popup_menu(
        menu_status_context, w.mapToGlobal(QPoint(e.point.x(), e.point.y() - status_menu_raise)));
    if (!chosen)
        // A menu closed without a choice is closed: the ticker does not
        // wait for a command that never comes.
        p.registry.popup_menu_inst.remove_first([](const PopupMenuRec& r) { return r == PopupMenuRec{0, 0}; });
    // The ticker runs again as it did before the menu opened; the chosen
    // command comes after that, so that a command that pauses the ticker
    // (Message History) leaves it paused.
    status_resume_if(p, was_running);
    // Going through deliver rather than straight to menu_command lets the e_menu branch remove the
    // popup record first.
    if (chosen) w.deliver(Event::menu(chosen));
    return true;
}

bool on_left_down(FurnitureContext& p, StatusWindow& w, const Event& e) {
    const std::optional<StatusHit> hit = status_hit_test(p.status, w.width(), e.point.x());
    if (!hit) return false;
    // The id has to be in the table before status_paint_button runs, which looks there to decide
    // whether to draw the area pressed.
    p.status.but_depressed.append(hit->id);
    p.status.last_depressed.clear();
    p.status.last_depressed.append(PressedAreaRec{hit->id, hit->rect});
    if (ViewWindow* view = view_get_view_inst(p)) view->set_focus();
    hide_tip(p);
    status_paint_button(p, hit->id);
    return true;
}

// Acts on the area recorded by the press, not on the one under the pointer. A release without a
// recorded press is not handled.
bool on_left_up(FurnitureContext& p, StatusWindow& w, const Event& e) {
    const PressedAreaRec* pressed = p.status.last_depressed.first();
    if (!pressed) return false;
    // The id is copied because pressed points into the table whose record the next line removes.
    const int32_t id = pressed->id;
    p.status.last_depressed.remove_this(pressed);
    if (!p.status.but_depressed.remove_first([id](int32_t d) { return d == id; })) return false;
    hide_tip(p);
    // With the mark gone this draws the area raised again, before its command starts.
    status_paint_button(p, id);
    status_button_click(p, id, e.point);
    (void)w;
    return true;
}

void paint_all(FurnitureContext& p) {
    for (const StatusButtonRec& row : p.status.but.to_vector()) status_paint_button(p, row.id);
}

// When the write fails the user gets the file error and the file is not opened, but the ticker is
// paused all the same.
void message_history(FurnitureContext& p, StatusWindow& w) {
    const std::string path = file_program_dir_path(p, message_history_file);
    bool written = true;
    try {
        file_write_whole_text(path, p.status.log);
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", path, e);
        written = false;
    }
    TextFileWindowService* tw = p.services.text_file_windows;
    if (written) tw->tw_open(0, path, tw_kind_text_file);
    QCoreApplication::processEvents();
    // The result is dropped, so nothing here starts the ticker again.
    status_pause(p);
    // The newest messages in view: the caret of the first text-file window
    // goes to the end of its text.
    const TextWindowRec* shown = p.registry.tw_inst.first(
        [](const TextWindowRec& r) { return r.kind == tw_kind_text_file; });
    if (shown) tw->tw_caret_to_end(shown->window);
    (void)w;
}

bool menu_command(FurnitureContext& p, StatusWindow& w, int32_t id) {
    switch (id) {
    // A menu command has no click position to measure from, so a fixed distance stands in for it.
    case mid_status_respond: status_respond(p, respond_distance, false); return true;
    case mid_status_next_message:
        if (!status_next_message(p.status)) msgbox_note(no_more_message);
        return true;
    case mid_status_clipboard_message: {
        if (!clip_has_text()) {
            msgbox_note(no_clipboard_text);
            return true;
        }
        // A text the message line cannot hold has had its note.
        if (const std::optional<std::string> text = clip_get_text())
            status_post(p, post_kind_message, colour_black, *text, 0);
        return true;
    }
    case mid_status_history: message_history(p, w); return true;
    case mid_status_previous_answers:
        p.services.advice->hint_open_answers(&w);
        return true;
    case mid_status_show_commands: app_send_menu_command(p, mid_status_commands); return true;
    case mid_status_show_position: app_send_menu_command(p, mid_mouse_position); return true;
    case mid_status_preference: status_open_preference(p, &w); return true;
    case mid_status_whats_this:
        p.services.help->help_show_topic(status_help_topic);
        return true;
    default: return false;
    }
}

}  // namespace

bool win_status_eh(FurnitureContext& p, StatusWindow& w, const Event& e) {
    switch (e.kind) {
    case e_create: return on_create(p, w);
    case e_timer: return status_ticker_tick(p, w, e.timer_id);
    case e_mousemove: return on_mouse_move(p, w, e);
    case e_mousedown:
        // A press carries just the button that changed, so comparing for equality is enough; a
        // middle press is left unhandled.
        if (e.buttons == mouse_right) return on_right_down(p, w, e);
        if (e.buttons == mouse_left) return on_left_down(p, w, e);
        return false;
    case e_mouseup: return e.buttons == mouse_left && on_left_up(p, w, e);
    case e_update: paint_all(p); return false;
    case e_menu:
        // The record goes before the command runs, so that a command does not find a menu still
        // marked as open.
        p.registry.popup_menu_inst.remove_first([](const PopupMenuRec&) { return true; });
        return menu_command(p, w, e.menu_id);
    default: return false;
    }
}

void status_button_click(FurnitureContext& p, int32_t id, QPoint pointer) {
    switch (id) {
    case status_area_counts: app_send_menu_command(p, mid_find_objects); break;
    case status_area_contract: view_scroll_command(p, 11, 22, 0); break;
    case status_area_expand: view_scroll_command(p, 11, 23, 0); break;
    case status_area_scale: app_send_menu_command(p, mid_zoom); break;
    case status_area_down: app_send_menu_command(p, mid_down_level); break;
    case status_area_up: app_send_menu_command(p, mid_up_level); break;
    case status_area_level: app_send_menu_command(p, mid_level); break;
    case status_area_pause:
        status_toggle_pause(p);
        // Repainted after the toggle because the caption letter depends on whether the ticker is
        // paused.
        status_paint_button(p, status_area_pause);
        break;
    case status_area_message:
        // In a window 800 wide the message area ends at 800 - 254 = 546, so a release at x 500
        // gives distance 46. A release to the right of that edge gives a negative distance.
        if (StatusWindow* w = status_window(p)) status_respond(p, w->width() - status_message_offset - pointer.x(), true);
        break;
    default: break;
    }
}

bool status_post(FurnitureContext& p, int32_t kind, ColourValue colour, const std::string& text, int32_t ref) {
    return status_post_message(p.status, status_hint_setting(p), kind, colour, text, ref);
}

}  // namespace vp
