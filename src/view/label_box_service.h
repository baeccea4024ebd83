// What the view, the mouse and the commands ask of the in-place label box
// (the window furniture implements it).
#pragma once

#include <cstdint>

class QWidget;

namespace vp {

inline constexpr int32_t label_box_object = 1;
inline constexpr int32_t label_box_link = 2;

class LabelBoxService {
public:
    virtual ~LabelBoxService() = default;
    // Opens the label box owned by parent (the main window when null): kind
    // 1 on the ID text of object id1, kind 2 on the label of the link
    // id1 -> id2. new_object: the object was just made; the box completes
    // its open undo step, and leaving it with the default label removes it.
    // False when it cannot open.
    virtual bool textbox_open(QWidget* parent, int32_t kind, uint16_t id1, uint16_t id2, bool new_object) = 0;
    // The open box takes the typed text and closes.
    virtual void textbox_finish() = 0;
    // The open box stops its close delay: another window takes the keyboard,
    // and the box stays until its text is taken or it is cancelled.
    virtual void textbox_hold() = 0;
};

}  // namespace vp
