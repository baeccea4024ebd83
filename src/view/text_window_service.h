// What the view asks of the text windows and the in-place label box.
#pragma once

#include <cstdint>

class QWidget;

namespace vp {

class TextWindowService {
public:
    virtual ~TextWindowService() = default;
    // The label box takes over the typed text (an undoable change) and
    // closes.
    virtual void textbox_finish() = 0;
    // Opens the label box on a new object, which completes the open undo
    // step as the user leaves the box. False when no label box opened.
    virtual bool textbox_open(uint16_t object_id) {
        (void)object_id;
        return false;
    }
    // Brings every open text window and then the toolbox to the top.
    virtual void view_raise_text_windows() = 0;
};

}  // namespace vp
