// A window whose events go to a handler of the program.
//
// The platform turns Qt's events into Event values and calls the window's
// handler with them; the same handler is called directly for the
// synchronous sends of the program (a menu command sent to the main window,
// a menu refresh sent to a text window). Widgets with a handler implement
// this interface beside their QWidget base.
#pragma once

#include <QWidget>

#include "platform/event.h"

namespace vp {

class EventTarget {
public:
    virtual ~EventTarget() = default;
    // Calls the window's handler with e; true when the handler handled it.
    virtual bool deliver(const Event& e) = 0;
};

// The handler side of a widget; nullptr for a widget without one.
inline EventTarget* event_target_of(QWidget* w) { return w ? dynamic_cast<EventTarget*>(w) : nullptr; }

// Called before a modal window runs. A widget that still holds the mouse
// (the diagram view keeps it from a press to its release, and a press or
// the context menu it opens may open a dialog or a box) gives it up: else
// every click would go to that widget, which the modal window blocks, and
// the window could not be used with the mouse.
inline void release_mouse_before_modal() {
    if (QWidget* holder = QWidget::mouseGrabber()) holder->releaseMouse();
}

}  // namespace vp
