// The message boxes: the error, note and question boxes, the recorder that
// stands in for them, and the Qt boxes with their answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "platform/message_box.h"
#include "platform/platform_fixture.h"

namespace vp {
namespace {

class MessageBoxService : public test::PlatformTest {};

TEST_F(MessageBoxService, ErrorAndNoteBoxesHaveTheirTitlesAndIcons) {
    // The boxes go to whichever service is installed, so the recorder sees them whole and nothing
    // waits for a user. Comparing complete MsgBox values also fixes the default button and the
    // modality.
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    msgbox_error("A Link already exists");
    msgbox_note("First mark two or more Objects or Shapes");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0], (MsgBox{"Error", "A Link already exists", MsgIcon::stop, MsgButtons::ok, 0,
                                      MsgModality::task}));
    EXPECT_EQ(boxes.shown[1], (MsgBox{"Note", "First mark two or more Objects or Shapes", MsgIcon::information,
                                      MsgButtons::ok, 0, MsgModality::task}));
}

TEST_F(MessageBoxService, RecorderAnswersFromItsQueueThenWithTheDefaultButton) {
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    boxes.answers = {msg_answer_cancel};
    // The default is the first button, Yes, so Cancel can only have come from the queue. That uses
    // up the one queued answer, and the next calls fall back to their defaults.
    EXPECT_EQ(msgbox_ask("File is Locked", "Remove Lock?", MsgIcon::question, MsgButtons::yes_no_cancel, 0),
              msg_answer_cancel);
    // Defaults count from zero: 1 in Yes, No, Cancel is No.
    EXPECT_EQ(msgbox_ask("Delete Checklist", "Delete a ?", MsgIcon::question, MsgButtons::yes_no_cancel, 1),
              msg_answer_no);
    // A default outside the button set falls back to the first button.
    EXPECT_EQ(msgbox_ask("t", "x", MsgIcon::question, MsgButtons::yes_no, 2), msg_answer_yes);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].title, "File is Locked");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::yes_no_cancel);
}

TEST_F(MessageBoxService, WithoutAnInstalledServiceTheQtBoxesServe) {
    // The recorder has to go first, or message_boxes() would return it and the Qt boxes would not
    // be reached.
    prog().message_boxes.reset();  // the fixture installs a recorder
    EXPECT_NE(dynamic_cast<QtMessageBoxes*>(&message_boxes()), nullptr);
    install_recording_message_boxes();
    EXPECT_NE(dynamic_cast<RecordingMessageBoxes*>(&message_boxes()), nullptr);
}

// Runs action on the message box once it is shown (its own event loop is
// running then), retrying until it is there.
void when_box_shown(std::function<void(QMessageBox*)> action) {
    QTimer::singleShot(0, [action]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                action(box);
                return;
            }
        }
        // No box is visible yet, so another timer is set. This goes on for as long as an event
        // loop runs and no box appears.
        when_box_shown(action);
    });
}

struct ButtonCase {
    MsgButtons buttons;
    std::vector<QMessageBox::StandardButton> order;
};

// The buttons stand in the order in which their answers are numbered, from 1. The tests derive the
// expected answers from it, so rearranging a row changes what they demand.
const std::vector<ButtonCase>& button_cases() {
    using B = QMessageBox::StandardButton;
    static const std::vector<ButtonCase> cases{
        {MsgButtons::ok, {B::Ok}},
        {MsgButtons::ok_cancel, {B::Ok, B::Cancel}},
        {MsgButtons::yes_no, {B::Yes, B::No}},
        {MsgButtons::yes_no_cancel, {B::Yes, B::No, B::Cancel}},
        {MsgButtons::retry_cancel, {B::Retry, B::Cancel}},
        {MsgButtons::abort_retry_ignore, {B::Abort, B::Retry, B::Ignore}},
    };
    return cases;
}

TEST(QtMessageBoxesTest, AnswerIsThePositionOfTheButtonClicked) {
    QtMessageBoxes qt;
    for (const ButtonCase& c : button_cases()) {
        for (size_t i = 0; i < c.order.size(); ++i) {
            when_box_shown([&](QMessageBox* box) {
                // The count shows that the box has no button beyond those listed; the click below
                // shows that the listed one exists.
                EXPECT_EQ(box->buttons().size(), qsizetype(c.order.size()));
                box->button(c.order[i])->click();
            });
            // Positions start at 1: in Retry, Cancel a click on Cancel, at index 1, answers 2.
            EXPECT_EQ(qt.show(MsgBox{"T", "text", MsgIcon::question, c.buttons, 0, MsgModality::task}), int(i) + 1)
                << int(c.buttons) << " button " << i;
        }
    }
}

TEST(QtMessageBoxesTest, ABoxTakesTheMouseFromTheWidgetHoldingIt) {
    QWidget holder;
    holder.show();
    // Qt lets only a visible widget grab the mouse, so the holder is shown first.
    holder.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &holder);
    // Starting with the holder makes the test fail if the action does not run.
    QWidget* grabber_while_up = &holder;
    when_box_shown([&](QMessageBox* box) {
        grabber_while_up = QWidget::mouseGrabber();
        box->reject();
    });
    QtMessageBoxes qt;
    qt.show(MsgBox{"T", "text", MsgIcon::question, MsgButtons::ok_cancel, 0, MsgModality::task});
    EXPECT_NE(grabber_while_up, &holder);
}

TEST(QtMessageBoxesTest, ClosingWithoutAButtonAnswersAsTheLastButton) {
    QtMessageBoxes qt;
    for (const ButtonCase& c : button_cases()) {
        // Rejecting the box ends it with no button clicked, as closing its window does. The answer
        // is then the number of buttons: 3 for Yes, No, Cancel, which is Cancel, but 2 for Yes,
        // No, which is No.
        when_box_shown([](QMessageBox* box) { box->reject(); });
        EXPECT_EQ(qt.show(MsgBox{"T", "text", MsgIcon::question, c.buttons, 0, MsgModality::task}),
                  int(c.order.size()))
            << int(c.buttons);
    }
}

TEST(QtMessageBoxesTest, ShowsTitleTextIconAndDefaultButtonAsAsked) {
    QtMessageBoxes qt;
    // The starting values differ from those expected, so a property that was not read cannot pass
    // by chance.
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    QAbstractButton* default_button = nullptr;
    QAbstractButton* no_button = nullptr;
    // The properties are copied while the box is up, because it need not outlive the call that
    // shows it. The two button pointers are only compared afterwards, not followed.
    when_box_shown([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        icon = box->icon();
        modality = box->windowModality();
        default_button = box->defaultButton();
        no_button = box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    // Markup and a byte above 127 in the text are shown as they are.
    qt.show(MsgBox{"Save File", "File <b>\xE4.vrn</b> has been changed, save it?", MsgIcon::exclamation,
                   MsgButtons::yes_no_cancel, 1, MsgModality::task});
    EXPECT_EQ(title, "Save File");
    // The single byte E4 is taken as Latin-1 and becomes the character U+00E4, which is C3 A4 in
    // UTF-8.
    EXPECT_EQ(text, QString::fromUtf8("File <b>\xC3\xA4.vrn</b> has been changed, save it?"));
    // Plain text has to be set outright: under Qt's automatic format the <b> could be read as
    // markup and vanish from the file name.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    // Two null pointers would be equal, so the default button must be shown to exist before it is
    // compared.
    EXPECT_NE(default_button, nullptr);
    EXPECT_EQ(default_button, no_button);
}

TEST(QtMessageBoxesTest, BoxIsOwnedByTheWindowWithTheFocus) {
    QWidget main_window;
    QWidget* field = new QWidget(&main_window);
    field->setFocusPolicy(Qt::StrongFocus);
    main_window.show();
    QApplication::setActiveWindow(&main_window);
    field->setFocus();
    // Activation and focus may arrive as events, so these are handled before the focus is checked.
    // Some platforms give no focus, and there the test has nothing to show.
    QApplication::processEvents();
    if (QApplication::focusWidget() != field) GTEST_SKIP() << "the platform gives no keyboard focus";
    QtMessageBoxes qt;
    QWidget* owner = nullptr;
    when_box_shown([&](QMessageBox* box) {
        owner = box->parentWidget();
        box->accept();
    });
    qt.show(MsgBox{"Error", "x", MsgIcon::stop, MsgButtons::ok, 0, MsgModality::task});
    // The owner is the top-level window around the focused field and not the field itself.
    EXPECT_EQ(owner, &main_window);
}

}  // namespace
}  // namespace vp
