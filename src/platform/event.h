// The events that reach the handlers of windows and dialogs.
//
// The platform turns Qt's events and signals into one plain Event value and
// calls the handler of the window or dialog with it. A handler answers true
// when it handled the event; false lets the platform's default processing
// run. Only the fields that belong to an event's kind are filled; the others
// keep their zero values.
#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>

namespace vp {

enum EventKind : int {
    e_create,             // the window exists, its controls are filled
    e_destroy,            // the window is going away
    e_getfocus,           // the window received the keyboard focus
    e_size,               // new client size in `rect` (0, 0, width, height)
    e_update,             // repaint request; `rect` the area
    e_erasebackground,    // the background is about to be painted
    e_closerequest,       // the user asked to close (close box, Alt+F4)
    e_mousedown,          // `point`, `buttons`, `modifiers`
    e_mouseup,            // `point`, `buttons`, `modifiers`
    e_mousemove,          // `point`, `buttons` held, `modifiers`
    e_mousedoubleclick,   // the second press of a double click: `point`, `buttons`, `modifiers`
    e_char,               // a typed character in `character`, `modifiers`
    e_keydown,            // `key`, `modifiers`
    e_keyup,              // `key`, `modifiers`
    e_vscroll,            // `scroll_code`, `scroll_pos`
    e_hscroll,            // `scroll_code`, `scroll_pos`
    e_menu,               // a command: `menu_id`; `key` when a window-wide key gave it
    e_initmenu,           // a menu is about to open
    e_control,            // a control of a dialog: `control_id`, `notify`
    e_timer,              // `timer_id`
    e_ownermeasureitem,   // `control_id`, item index in `item`
    e_ownerdraw,          // `control_id`, item index in `item`, `rect`
    e_dde,                // an exchange with another program: `user_code`
    e_native,             // a platform event passed through: `user_code`, `user_param`
    e_user,               // a program-defined event: `user_code`, `user_param`
};

// What happened to the control of an e_control event.
enum class ControlNotify : int {
    none,
    clicked,           // a button, check box or radio button was pressed
    selection_changed, // the user chose a new item in a list or combo box
    edit_changed,      // the user changed the text of an edit or combo box
    double_clicked,    // an item of a list was double-clicked
    focus_gained,
    focus_lost,
};

// Mouse buttons, one bit each.
inline constexpr int mouse_left = 1;
inline constexpr int mouse_right = 2;
inline constexpr int mouse_middle = 4;

// Keyboard modifiers, one bit each.
inline constexpr int mod_shift = 1;
inline constexpr int mod_ctrl = 2;
inline constexpr int mod_alt = 4;

struct Event {
    EventKind kind = e_user;
    int control_id = 0;
    ControlNotify notify = ControlNotify::none;
    QPoint point;               // in the window's client coordinates
    QRect rect;
    int buttons = 0;            // mouse_... bits
    int modifiers = 0;          // mod_... bits
    int key = 0;                // Qt key code
    int character = 0;          // a Windows-1252 byte
    int menu_id = 0;
    int user_code = 0;
    int64_t user_param = 0;
    int timer_id = 0;
    int scroll_code = 0;
    int scroll_pos = 0;
    int item = 0;

    static Event of(EventKind kind) {
        Event e;
        e.kind = kind;
        return e;
    }
    static Event control(int id, ControlNotify notify) {
        Event e = of(e_control);
        e.control_id = id;
        e.notify = notify;
        return e;
    }
    static Event menu(int id) {
        Event e = of(e_menu);
        e.menu_id = id;
        return e;
    }
    static Event user(int code, int64_t param) {
        Event e = of(e_user);
        e.user_code = code;
        e.user_param = param;
        return e;
    }
    static Event timer(int id) {
        Event e = of(e_timer);
        e.timer_id = id;
        return e;
    }
    static Event update(QRect area) {
        Event e = of(e_update);
        e.rect = area;
        return e;
    }

    // Convenience tests for dialog handlers.
    bool is_control(int id, ControlNotify n) const { return kind == e_control && control_id == id && notify == n; }
    bool is_clicked(int id) const { return is_control(id, ControlNotify::clicked); }
    bool is_chosen(int id) const { return is_control(id, ControlNotify::selection_changed); }
    bool is_edited(int id) const { return is_control(id, ControlNotify::edit_changed); }
};

}  // namespace vp
