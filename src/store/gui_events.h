// What the windows around the document tell their followers: the view's
// level and zoom, the pointer's description, the window that edits, the
// current icon. None of these changes the document, so they travel on their
// own signal, apart from the notifier's announcements: a follower of the
// document (its changed flag, the view's repaint) never hears them.
#pragma once

#include <QObject>

#include <cstdint>

namespace vp {

struct StoreContext;

// What happened; one event names one kind.
enum GuiEvent : uint32_t {
    gui_view_level = 1u << 0,    // the view shows another level (value: the level)
    gui_zoom = 1u << 1,          // the view's zoom changed (value: the stored zoom)
    gui_pointer = 1u << 2,       // the pointer's description changed (value: its code)
    gui_focus = 1u << 3,         // another window became the one that edits
    gui_current_icon = 1u << 4,  // another icon is the current one (value: its number)
};

class GuiEvents : public QObject {
    Q_OBJECT

public:
    void announce(uint32_t what, int32_t value = 0) { emit happened(what, value); }

signals:
    void happened(uint32_t what, int32_t value);
};

// Tells the context's followers of the windows what happened.
void gui_announce(StoreContext& p, uint32_t what, int32_t value = 0);

}  // namespace vp
