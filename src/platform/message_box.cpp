/*
 * Turns a request for a message box into a numbered answer, through a presenter that can be
 * swapped. The msgbox calls build a MsgBox and pass it to show_box, which counts it as up while
 * the presenter from message_boxes() shows it. That presenter is the one in the running program's
 * slot, or a shared Qt one when there is no slot or the slot is empty. A slot must be set before a
 * recorder can be installed.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

#include "formats/codec.h"
#include "platform/event_target.h"

namespace vp {

int msg_button_count(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::ok: return 1;
    case MsgButtons::ok_cancel:
    case MsgButtons::yes_no:
    case MsgButtons::retry_cancel: return 2;
    case MsgButtons::yes_no_cancel:
    case MsgButtons::abort_retry_ignore: return 3;
    }
    return 1;
}

namespace {

// The default button as an answer, kept inside the button set.
int default_answer(const MsgBox& box) {
    // An index outside the set falls back to the first button: default_button 2 with yes_no gives
    // n = 2, so d becomes 0 and the answer is 1.
    int n = msg_button_count(box.buttons);
    int d = box.default_button;
    if (d < 0 || d >= n) d = 0;
    return d + 1;
}

// The order here defines the answers, since show() returns a position in this list. Each list must
// be as long as msg_button_count says, because the default answer is used as an index into it.
std::vector<QMessageBox::StandardButton> standard_buttons(MsgButtons buttons) {
    using B = QMessageBox::StandardButton;
    switch (buttons) {
    case MsgButtons::ok: return {B::Ok};
    case MsgButtons::ok_cancel: return {B::Ok, B::Cancel};
    case MsgButtons::yes_no: return {B::Yes, B::No};
    case MsgButtons::yes_no_cancel: return {B::Yes, B::No, B::Cancel};
    case MsgButtons::retry_cancel: return {B::Retry, B::Cancel};
    case MsgButtons::abort_retry_ignore: return {B::Abort, B::Retry, B::Ignore};
    }
    return {B::Ok};
}

QMessageBox::Icon qt_icon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::information: return QMessageBox::Information;
    case MsgIcon::question: return QMessageBox::Question;
    case MsgIcon::stop: return QMessageBox::Critical;
    case MsgIcon::exclamation: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

// The window that has the keyboard focus, else the active window.
QWidget* box_owner() {
    if (QWidget* w = QApplication::focusWidget()) return w->window();
    return QApplication::activeWindow();
}

}  // namespace

int QtMessageBoxes::show(const MsgBox& box) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", box.title.c_str(), box.text.c_str());
        return default_answer(box);
    }
    QMessageBox mb(box_owner());
    mb.setWindowTitle(to_qstring(box.title));
    // Texts may hold file names and document contents: never read them as
    // markup.
    mb.setTextFormat(Qt::PlainText);
    // The utf8 flag governs the text only; the title is converted by to_qstring either way.
    mb.setText(box.utf8 ? from_utf8(box.text) : to_qstring(box.text));
    mb.setIcon(qt_icon(box.icon));
    mb.setWindowModality(Qt::ApplicationModal);
    if (box.modality == MsgModality::system) mb.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // Qt may lay the buttons out differently on each platform, so the answer is taken from this
    // list and not from the screen order.
    std::vector<QAbstractButton*> buttons;
    for (QMessageBox::StandardButton b : standard_buttons(box.buttons)) buttons.push_back(mb.addButton(b));
    const int answer_default = default_answer(box);
    if (auto* push = qobject_cast<QPushButton*>(buttons[size_t(answer_default - 1)])) mb.setDefaultButton(push);
    mb.setEscapeButton(buttons.back());

    release_mouse_before_modal();
    mb.exec();
    // The result of exec() is not a position in the set, so the clicked button is looked up
    // instead: No in yes_no_cancel is at index 1 and answers 2.
    QAbstractButton* clicked = mb.clickedButton();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == clicked) return int(i) + 1;
    return int(buttons.size());
}

int RecordingMessageBoxes::show(const MsgBox& box) {
    // Recorded before while_up runs, so the callback already finds this box in shown; the queue is
    // read afterwards, so it can still add the answer.
    shown.push_back(box);
    if (while_up) while_up(box);
    if (answers.empty()) return default_answer(box);
    int a = answers.front();
    answers.pop_front();
    return a;
}

std::vector<std::string> RecordingMessageBoxes::texts() const {
    std::vector<std::string> out;
    out.reserve(shown.size());
    for (const MsgBox& b : shown) out.push_back(b.text);
    return out;
}

namespace {

// Points at a slot owned by the program, not at the presenter itself.
std::unique_ptr<MessageBoxes>* presenter_slot = nullptr;
// A count rather than a flag, since a second box can open while the first is still up.
int boxes_up = 0;

int show_box(const MsgBox& box) {
    ++boxes_up;
    // The destructor lowers the count even when show() throws, for instance out of while_up.
    struct Down {
        ~Down() { --boxes_up; }
    } down;
    return message_boxes().show(box);
}

}  // namespace

std::unique_ptr<MessageBoxes>* msgbox_set_presenter_slot(std::unique_ptr<MessageBoxes>* slot) {
    // After the swap the parameter holds the former slot, which the caller can pass back later to
    // restore it.
    std::swap(presenter_slot, slot);
    return slot;
}

MessageBoxes& message_boxes() {
    if (presenter_slot && *presenter_slot) return **presenter_slot;
    static QtMessageBoxes qt_boxes;
    return qt_boxes;
}

RecordingMessageBoxes& install_recording_message_boxes() {
    if (!presenter_slot) throw std::logic_error("no program is running");
    auto rec = std::make_unique<RecordingMessageBoxes>();
    // Taken before the move, which leaves rec empty. The slot owns the recorder, so the reference
    // lasts only until the slot's presenter is replaced.
    RecordingMessageBoxes& ref = *rec;
    *presenter_slot = std::move(rec);
    return ref;
}

bool msgbox_is_up() { return boxes_up > 0; }

void msgbox_error(std::string_view text) {
    show_box(MsgBox{std::string(msg_error_title), std::string(text), MsgIcon::stop});
}

void msgbox_note(std::string_view text) {
    show_box(MsgBox{std::string(msg_note_title), std::string(text), MsgIcon::information});
}

void msgbox_note_utf8(std::string_view text) {
    MsgBox box{std::string(msg_note_title), std::string(text), MsgIcon::information};
    box.utf8 = true;
    show_box(box);
}

void msgbox_error_utf8(std::string_view text) {
    MsgBox box{std::string(msg_error_title), std::string(text), MsgIcon::stop};
    box.utf8 = true;
    show_box(box);
}

int msgbox_ask(std::string_view title, std::string_view text, MsgIcon icon, MsgButtons buttons,
               int default_button, MsgModality modality) {
    return show_box(MsgBox{std::string(title), std::string(text), icon, buttons, default_button, modality});
}

int msgbox_ask_utf8(std::string_view title, std::string_view text, MsgIcon icon, MsgButtons buttons,
                    int default_button, MsgModality modality) {
    MsgBox box{std::string(title), std::string(text), icon, buttons, default_button, modality};
    box.utf8 = true;
    return show_box(box);
}

}  // namespace vp
