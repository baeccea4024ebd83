// The user events the main-menu commands send to other windows, by the
// window that takes them (Event::user(code, value), platform/event.h).
#pragma once

namespace vp {

enum UserEventCode : int {
    // The label box (furniture/label_box.h): take the text, discard a new
    // object, paste the clipboard's text, copy the text.
    textbox_ev_accept = 3, textbox_ev_discard = 5, textbox_ev_paste = 47, textbox_ev_copy = 48,
    // The rich text window: Promote.
    rich_ev_promote = 52,
    // The toolbar: the palette follows the Invert switch.
    tbar_ev_invert = 11,
    // The Checklist and Questions dialogs: store what the user ticked in
    // them, staying open (dialogs/view_dialogs.h).
    dlg_ev_store_ticks = 61,
};

}  // namespace vp
