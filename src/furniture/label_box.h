// The in-place label box: a one-line editor over an object (its ID text) or
// a link (its label) in the diagram view. It opens after an object is made
// by a click, on "Change ID" and "Change Label", and on a new link while
// "Always create Label" is on. textbox_inst_ tells the program it is open.
//
// Its requests come as e_user events from the main window's commands and
// the view (win_textbox_eh):
//     e_timer                     the close delay, counted from the opening
//                                 and again from each edit: a new object's
//                                 box still holding the default label closes
//                                 and the object goes with it; any other box
//                                 closes only while it holds its object's ID
//                                 text or its link's label, so that the
//                                 delay never drops what the user typed
//     e_user textbox_ev_copy      the text to the clipboard
//     e_user textbox_ev_paste     the clipboard's text becomes the text
//     e_user textbox_ev_discard   a new object goes, its box closes
//     e_user textbox_ev_accept    the text is taken: an object's is split at
//                                 the ID separator into its ID text and
//                                 children, a link's is its label whole
// An object that existed before its box opened is never deleted by the box.
// IDs and labels are the document's Windows-1252 text: a character that code
// page lacks is refused, with a note, where it is typed, composed, pasted or
// dropped into the box (platform/cp1252_input.h).
#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/event_target.h"

class QLineEdit;

namespace vp {

struct FurnitureContext;

// The page F1 opens while the box has the focus (platform/window_help.h).
inline constexpr int32_t label_box_help_topic = 509;

class LabelBoxWindow : public QWidget, public EventTarget {
    Q_OBJECT
public:
    LabelBoxWindow(FurnitureContext& p, QWidget* parent, int32_t mode, uint16_t id1, uint16_t id2, bool new_object);
    ~LabelBoxWindow() override;

    bool deliver(const Event& e) override;

    QLineEdit* edit() const { return edit_; }
    std::string text() const;
    int32_t mode() const { return mode_; }
    uint16_t id1() const { return id1_; }
    uint16_t id2() const { return id2_; }
    bool new_object() const { return new_object_; }
    // The pending close timer; 0 when none runs. An edit while it runs
    // starts it again.
    int32_t timer() const { return timer_; }
    void start_close_timer(int32_t ms);
    void kill_close_timer();
    // Removes the box's record and hides it; it is deleted from the event
    // loop. Tool tips run again.
    void close_box();

protected:
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    FurnitureContext& p_;
    QLineEdit* edit_;
    int32_t mode_;
    uint16_t id1_, id2_;
    bool new_object_;
    int32_t timer_ = 0;
    int32_t delay_ms_ = 0;
    bool closed_ = false;
};

bool win_textbox_eh(FurnitureContext& p, LabelBoxWindow& w, const Event& e);

// The open label box; null when there is none.
LabelBoxWindow* textbox_window(const FurnitureContext& p);

// Opens the label box owned by parent (the view's parent when null): mode 1
// on the ID text of object id1, mode 2 on the label of the link id1 -> id2;
// mode 0 does nothing and succeeds. new_object: the object was just made,
// its open undo step is completed by the box, and leaving it with the
// default label removes it. A box already open takes its text first. False
// when the box cannot be placed (no view, no such object or link).
bool textbox_open(FurnitureContext& p, QWidget* parent, int32_t mode, uint16_t id1, uint16_t id2, bool new_object);
// The open box takes its text, as Enter does.
void textbox_finish(FurnitureContext& p);
// The open box's text when it differs from what its object's ID text or its
// link's label is now: a change that Enter would store and that a close
// would lose. Nothing when no box is open or it holds no change.
std::optional<std::string> textbox_pending_text(const FurnitureContext& p);
bool textbox_holds_change(const FurnitureContext& p);
// The open box, when another window of the program takes the keyboard:
// a box holding a change takes its text as Enter does, any other closes as
// Esc closes it.
void textbox_leave(FurnitureContext& p);

}  // namespace vp
