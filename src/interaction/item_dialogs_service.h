// What the mouse handling asks of the property dialogs of objects, links
// and shapes: a Ctrl+click on an item opens its dialog, and a double click
// in the view is handed over whole, so that the dialogs decide what it
// opens. Without the service a Ctrl+click still marks the item and a double
// click does nothing.
#pragma once

#include <cstdint>

#include "files/mouse_service.h"

namespace vp {

class ItemDialogsService {
public:
    virtual ~ItemDialogsService() = default;
    // The Object Properties dialog for the first marked object, owned by
    // the main window; OK applies the changes.
    virtual void obj_open_properties() = 0;
    // The Link Properties dialog for the first marked link: every other mark
    // is removed first, so that the link is the only marked item.
    virtual void link_open_properties() = 0;
    // The Shape Properties dialog for the first marked shape.
    virtual void shape_open_properties() = 0;
    // A double click of a button (0 left, 1 right, 2 middle) with the
    // modifier keys (Shift 1 + Ctrl 2 + Alt 4) on what the hit test found
    // under the pointer. The press and release of the first click have been
    // handled as a click before; the second press reaches only this. True
    // when the double click was taken.
    virtual bool view_double_click(const MouseHit& hit, int32_t keys, int32_t button) = 0;
};

}  // namespace vp
