// Message boxes: the error box, the note box and the question box.
//
// Every box the program shows goes through one replaceable service, so that
// tests (and anything else that must not wait for a user) can put a recorder
// in its place. The running program holds the installed service; while it
// holds none, the boxes are real Qt message boxes.
//
// A box is modal for the whole program and owned by the window that has the
// keyboard focus. Its answer is the position of the button chosen, counted
// from 1 in the order of the button set:
//     OK                      1
//     OK, Cancel              1, 2
//     Yes, No                 1, 2
//     Yes, No, Cancel         1, 2, 3
//     Retry, Cancel           1, 2
//     Abort, Retry, Ignore    1, 2, 3
// A box closed without a button (Escape, the close box) answers as its last
// button: Cancel, No or Ignore (OK for a box with OK alone).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

enum class MsgIcon : int { information = 0, question = 1, stop = 2, exclamation = 3 };

enum class MsgButtons : int {
    ok = 0,
    ok_cancel = 1,
    yes_no = 2,
    yes_no_cancel = 3,
    retry_cancel = 4,
    abort_retry_ignore = 5,
};

// Task-modal boxes block the program's own windows; system-modal ones also
// stay above every other window.
enum class MsgModality : int { task = 0, system = 1 };

inline constexpr int msg_answer_ok = 1;
inline constexpr int msg_answer_yes = 1;
inline constexpr int msg_answer_no = 2;
inline constexpr int msg_answer_cancel = 3;  // of Yes, No, Cancel

// Title of the error box and of the note box.
inline constexpr std::string_view msg_error_title = "Error";
inline constexpr std::string_view msg_note_title = "Note";

// One box as the program asks for it. Texts are the program's 8-bit strings.
struct MsgBox {
    std::string title;
    std::string text;
    MsgIcon icon = MsgIcon::information;
    MsgButtons buttons = MsgButtons::ok;
    int default_button = 0;  // 0 the first button, 1 the second, 2 the third
    MsgModality modality = MsgModality::task;
    // The text is UTF-8 rather than the program's 8-bit string (a note that
    // quotes text that is not the document's, such as a search of rich text).
    bool utf8 = false;
    friend bool operator==(const MsgBox&, const MsgBox&) = default;
};

// The number of buttons of a button set.
int msg_button_count(MsgButtons buttons);

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and returns when it is closed, with the answer described
    // above (1 .. the number of buttons).
    virtual int show(const MsgBox& box) = 0;
};

// The real boxes, as QMessageBox. Without a running QApplication there is no
// screen to show a box on: the text is written to the standard error stream
// and the default button answers.
class QtMessageBoxes final : public MessageBoxes {
public:
    int show(const MsgBox& box) override;
};

// Keeps every box it is asked to show instead of showing it, and answers
// from a queue of answers given in advance; with the queue empty it answers
// with the box's default button.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    int show(const MsgBox& box) override;

    // The texts of the boxes shown, in order.
    std::vector<std::string> texts() const;

    std::vector<MsgBox> shown;
    std::deque<int> answers;
    // Called while a box is up, before it is answered: a test runs here
    // what happens while the user looks at the box.
    std::function<void(const MsgBox&)> while_up;
};

// Where the running program keeps its boxes: a presenter it owns, or none
// for the Qt boxes. The program points the boxes at its slot when it becomes
// the running one; the call answers the slot it replaces.
std::unique_ptr<MessageBoxes>* msgbox_set_presenter_slot(std::unique_ptr<MessageBoxes>* slot);

// The boxes of the running program: its presenter, or the Qt boxes.
MessageBoxes& message_boxes();

// Puts a recorder in place of the running program's boxes and returns it.
// Raises std::logic_error when no program is running.
RecordingMessageBoxes& install_recording_message_boxes();

// Whether one of the boxes below is up (shown and not yet answered).
bool msgbox_is_up();

// The error box: title "Error", stop icon, one OK button.
void msgbox_error(std::string_view text);
// The note box: title "Note", information icon, one OK button.
void msgbox_note(std::string_view text);
// The note box and the error box with a text in UTF-8 (a text that names a
// file, formats/codec.h, or quotes text that is not the document's).
void msgbox_note_utf8(std::string_view text);
void msgbox_error_utf8(std::string_view text);
// A question box; answers as described above.
int msgbox_ask(std::string_view title, std::string_view text, MsgIcon icon, MsgButtons buttons,
               int default_button = 0, MsgModality modality = MsgModality::task);
// The question box with a text in UTF-8.
int msgbox_ask_utf8(std::string_view title, std::string_view text, MsgIcon icon, MsgButtons buttons,
                    int default_button = 0, MsgModality modality = MsgModality::task);

}  // namespace vp
