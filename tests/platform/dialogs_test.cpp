// The dialog service: templates, fields, notifications and closing.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

#include "dialog_driver.h"
#include "every_kind_dialog.h"
#include "platform/dialog_widgets.h"
#include "platform/dialogs.h"
#include "platform/platform_fixture.h"

namespace vp {
namespace {

using test::choose;
using test::click;
using test::type;
using test::make_every_kind;

// Tests dialogs built from text templates: how the text is parsed, how fields fill the controls,
// what the handler is told and which values remain at the end. Most tests build a Dialog, drive it
// with the click, choose and type helpers or with Qt events, and then read the controls or
// result(). Where run_modal() is used, the action is queued on a zero timer beforehand, because
// the call returns only once the dialog has ended. Dialogs still open at the end of a test are
// ended with destroy(). DialogCombo's width and dialog_fit_rect are also tested directly, without
// a dialog.
class DialogServiceTest : public test::PlatformTest {};

TEST_F(DialogServiceTest, EveryCompiledTemplateBuildsWithUniqueControlIds) {
    const std::vector<int> ids = dialog_template_ids();
    // The loop below visits only the ids it is given, so a template missing from the list would go
    // unnoticed without this sample of expected numbers.
    for (int expected : {10055, 10109, 10136, 10139, 10335, 10442, 10470, 10472, 10595})
        EXPECT_NE(std::find(ids.begin(), ids.end(), expected), ids.end()) << expected;
    for (int id : ids) {
        SCOPED_TRACE(id);
        DialogTemplate t = load_dialog_template(id);
        EXPECT_EQ(t.resource_id, id);
        EXPECT_FALSE(t.caption.empty());
        std::set<int> unique;
        for (const ControlTemplate& c : t.controls) EXPECT_TRUE(unique.insert(c.id).second) << c.id;
        Dialog d(nullptr, t, {}, {}, t.modeless);
        // Each control line of the template must yield exactly one control with an id.
        EXPECT_EQ(d.control_ids().size(), t.controls.size());
        EXPECT_EQ(from_qstring(d.windowTitle()), t.caption);
        d.destroy();
    }
}

TEST_F(DialogServiceTest, TemplateLinesBecomeControlsInGridsAndGroupBoxes) {
    std::unique_ptr<Dialog> d(make_every_kind());
    EXPECT_EQ(from_qstring(d->windowTitle()), "Every \"Kind\"");
    auto* box = qobject_cast<QGroupBox*>(d->control(100));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(d->control(101)->parentWidget(), box);
    // Control 103 need only lie somewhere below the box, whereas 101 must be its direct child.
    EXPECT_TRUE(box->isAncestorOf(d->control(103)));
    EXPECT_NE(qobject_cast<QComboBox*>(d->control(109)), nullptr);
    EXPECT_TRUE(qobject_cast<QComboBox*>(d->control(109))->isEditable());
    EXPECT_FALSE(qobject_cast<QComboBox*>(d->control(108))->isEditable());
    EXPECT_TRUE(qobject_cast<QPushButton*>(d->control(1))->isDefault());
    EXPECT_EQ(d->text(110), "Shown");
    d->destroy();
}

TEST_F(DialogServiceTest, BadTemplatesAreRefusedWithTheirLine) {
    // Every text is parsed as template 20000, which is why the one that declares 20001 is refused
    // although its line is well formed.
    const char* const bad[] = {
        "dialog 20000 \"A\"\ncontrol 5 static \"x\" at 0 0\ncontrol 5 edit \"\" at 1 0\n",  // id twice
        "dialog 20000 \"A\"\ncontrol 5 slider \"x\" at 0 0\n",                              // unknown kind
        "dialog 20000 \"A\ncontrol 5 static \"x\" at 0 0\n",                                // open quote
        "dialog 20000 \"A\"\ncontrol 5 static \"x\" at 0 0\ncontrol 6 edit \"\" at 0 0 in 5\n",  // no group
        "dialog 20001 \"A\"\n",                                                            // wrong number
        "control 5 static \"x\" at 0 0\n",                                                 // no dialog line
        "dialog 20000 \"A\"\ncontrol 5 static \"x\"\n",                                    // static without place
        "dialog 20000 \"A\"\ncontrol 5 listbox \"\" at 0 0 items \"a\" default\n",         // items not last
        "dialog 20000 \"A\"\ncontrol 5 listbox \"\" at 0 0 password\n",                     // not an edit
        "dialog 20000 \"A\"\ncontrol 5 edit \"\" at 0 0 sorted\n",                          // not a list
        "dialog 20000 \"A\"\ncontrol 5 radio \"\" beside 9\n",                               // beside nothing
        "dialog 20000 \"A\"\ncontrol 5 radio \"a\" at 0 0\ncontrol 6 radio \"\" at 0 1 beside 5\n",  // two places
        "dialog 20000 \"A\"\ncontrol 5 radio \"a\" at 0 0\ncontrol 6 radio \"\" beside 5\n"
        "control 7 radio \"\" beside 6\n",                                                     // beside a beside
    };
    for (const char* text : bad) EXPECT_THROW(parse_dialog_template(text, 20000), DialogError) << text;
}

TEST_F(DialogServiceTest, EditsCanBeMultilineReadOnlyOrMaskedAndListsSorted) {
    const DialogTemplate t = parse_dialog_template(
        "dialog 20000 \"A\"\n"
        "control 5 edit \"\" at 0 0 multiline readonly\n"
        "control 6 edit \"\" at 1 0 password\n"
        "control 7 listbox \"\" at 2 0 sorted\n",
        20000);
    // The fields are matched to the controls by id; the list's items are given out of order so
    // that the sorting shows.
    Dialog d(nullptr, t,
             {field::editstr(5, "one\ntwo\n"), field::editstr(6, "secret"), field::listbox(7, {"b", "C", "a"}, {})},
             {}, false);
    auto* text = qobject_cast<QPlainTextEdit*>(d.control(5));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    // The multiline text must come back with its line breaks unchanged, the trailing one included.
    EXPECT_EQ(d.text(5), "one\ntwo\n");
    auto* password = qobject_cast<QLineEdit*>(d.control(6));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Masking affects only what is displayed; the service still reads the real text.
    EXPECT_EQ(d.text(6), "secret");
    // Sorted without regard to case, whatever order the items come in.
    EXPECT_EQ(d.items(7), (std::vector<std::string>{"a", "b", "C"}));
    // Items set later replace the earlier ones and are sorted in the same way.
    d.set_items(7, {"zeta", "Alpha"});
    EXPECT_EQ(d.items(7), (std::vector<std::string>{"Alpha", "zeta"}));
    d.destroy();
}

TEST_F(DialogServiceTest, FieldsFillControlsAndOkReturnsTheirValues) {
    std::unique_ptr<Dialog> d(make_every_kind());
    EXPECT_TRUE(d->is_checked(101));
    EXPECT_FALSE(d->is_checked(102));
    EXPECT_TRUE(d->is_checked(103));
    // The text is in Windows-1252, where the single byte E9 is the accented e.
    EXPECT_EQ(d->text(104), "caf\xE9");
    EXPECT_EQ(d->items(107), (std::vector<std::string>{"a", "b", "c"}));  // the field's items replace the template's
    EXPECT_EQ(d->selected_index(107), 1);
    EXPECT_EQ(d->selected_index(108), 1);
    EXPECT_EQ(d->text(109), "typed");

    // 102 starts unchecked and 103 checked, so the choice of 102 read back below must come from
    // this click.
    click(*d, 102);
    choose(*d, 108, 0);
    // The digit goes behind the number already there: -42 becomes -427, the value read back below.
    type(*d, 105, "7");
    click(*d, 1);
    ASSERT_TRUE(d->ended());
    const ModalResult r = d->result();
    EXPECT_EQ(r.button, 1);
    const DialogValues& v = r.values;
    EXPECT_TRUE(v.checked(101));
    EXPECT_EQ(v.radio_choice(102), 102);
    EXPECT_EQ(v.text(104), "caf\xE9");
    EXPECT_EQ(v.int_value(105), -427);
    EXPECT_EQ(v.real_value(106), 2.5);
    EXPECT_EQ(v.position(107), 1);
    // Position 1 was selected at the start and choose() moved it to 0, so the result holds the
    // state at closing and not the field's initial value.
    EXPECT_EQ(v.position(108), 0);
    EXPECT_EQ(v.text(109), "typed");
    EXPECT_EQ(v.positions(111), (std::vector<int>{0, 2}));
    EXPECT_EQ(v.position(111), std::nullopt);  // more than one selected
}

// A text field holds the document's Windows-1252 text: what that code page
// lacks is refused where it is typed or composed, with the note; a field of
// UTF-8 text (a search through rich text) and a password (checked whole at
// OK by its dialog) take every character.
TEST_F(DialogServiceTest, TextFieldsRefuseWhatWindows1252LacksButUnicodeFieldsAndPasswordsKeepIt) {
    const DialogTemplate t = parse_dialog_template(
        "dialog 20000 \"A\"\n"
        "control 4 edit \"\" at 0 0\n"
        "control 5 edit \"\" at 1 0 multiline\n"
        "control 6 combo \"\" at 2 0\n"
        "control 7 edit \"\" at 3 0\n"
        "control 8 edit \"\" at 4 0 password\n"
        "control 1 button \"&O K\" default\n",
        20000);
    const QString greek = QStringLiteral(u"\u03b1\u03b2");  // the characters refused: U+03B1 first
    // The note names only the first character refused, although the input holds two.
    const std::string note = "This text holds Windows-1252 characters only: U+03B1 cannot be typed into it.";
    struct Case {
        int id;
        bool keeps;
    };
    // A new dialog is built for each case, so its texts start from "x" again and input to one
    // field cannot affect the next case.
    for (const Case c : {Case{4, false}, Case{5, false}, Case{6, false}, Case{7, true}, Case{8, true}}) {
        SCOPED_TRACE(c.id);
        Dialog d(nullptr, t,
                 {field::editstr(4, "x"), field::editstr(5, "x"), field::listedit(6, {}, "x"),
                  field::editstr_unicode(7, "x"), field::editstr(8, "x")},
                 {}, false);
        auto& boxes = static_cast<RecordingMessageBoxes&>(message_boxes());
        // The recorder is shared by the cases of this loop, so notes from the previous case must
        // be dropped before counting.
        boxes.shown.clear();
        QWidget* w = d.control(c.id);
        // The typing in a combo box is done in its inner line edit, so the events are sent there.
        if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
        // A new QPlainTextEdit has its cursor at the start; moving it to the end puts the input
        // behind the "x", as in the line edits.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) plain->moveCursor(QTextCursor::End);
        // One key event carries both characters, so a refusal gives one note for the pair and not
        // one for each character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, greek);
        QCoreApplication::sendEvent(w, &press);
        // An input method delivers its finished text as a commit string and not as key presses, so
        // this path has to be tested separately.
        QInputMethodEvent compose;
        compose.setCommitString(greek);
        QCoreApplication::sendEvent(w, &compose);
        // Field 7 is read as Unicode because its text is not Windows-1252; the other fields are
        // decoded from that code page.
        const QString typed = c.id == 7 ? d.unicode_text(c.id) : to_qstring(d.text(c.id));
        if (c.keeps) {
            // Both deliveries must arrive: "x", then the pair from the key press, then the pair
            // from the input method.
            EXPECT_EQ(d.unicode_text(c.id), "x" + greek + greek);
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            EXPECT_EQ(typed, "x");
            EXPECT_EQ(boxes.texts(), (std::vector<std::string>{note, note}));
        }
        click(d, 1);
        // The values returned at OK hold this field as UTF-8, so it is decoded differently from
        // the text of the ordinary fields.
        if (c.id == 7) EXPECT_EQ(from_utf8(d.result().values.text(7)), "x" + greek + greek);
    }
}

TEST_F(DialogServiceTest, ControlNotificationsReachTheHandlerWithTheirIds) {
    std::vector<std::pair<int, ControlNotify>> seen;
    std::unique_ptr<Dialog> d(make_every_kind([&](Dialog&, const Event& e) {
        // The handler also gets events such as e_create, so only control events are recorded.
        // Returning false leaves the dialog's own handling in place.
        if (e.kind == e_control) seen.emplace_back(e.control_id, e.notify);
        return false;
    }));
    click(*d, 101);
    choose(*d, 107, 2);
    choose(*d, 108, 0);
    type(*d, 109, "x");
    type(*d, 104, "y");
    // Writing controls from the program notifies nobody.
    d->set_text(104, "quiet");
    d->select(107, 0);
    d->set_items(108, {"r"});
    const std::vector<std::pair<int, ControlNotify>> expected{
        {101, ControlNotify::clicked},
        {107, ControlNotify::selection_changed},
        {108, ControlNotify::selection_changed},
        {109, ControlNotify::edit_changed},
        {104, ControlNotify::edit_changed},
    };
    // An exact match proves two things: the five user actions were reported in order, and the
    // three program writes after them added nothing.
    EXPECT_EQ(seen, expected);
    d->destroy();
}

TEST_F(DialogServiceTest, ButtonsOneAndTwoCloseUnlessTheHandlerTakesThem) {
    struct Case {
        int button;
        bool handled;
        bool closes;
    };
    for (Case c : {Case{1, false, true}, Case{2, false, true}, Case{1, true, false}, Case{2, true, false}}) {
        // The handler claims only a click on the button under test, and only in the handled cases;
        // returning true is what keeps the dialog open.
        std::unique_ptr<Dialog> d(make_every_kind([&](Dialog&, const Event& e) { return e.is_clicked(c.button) && c.handled; }));
        click(*d, c.button);
        EXPECT_EQ(d->ended(), c.closes) << c.button << " " << c.handled;
        if (c.closes) {
            EXPECT_EQ(d->result().button, c.button);
            // The values are collected for button 2 as well as for button 1, so a caller must look
            // at the button to tell whether the input was accepted.
            EXPECT_FALSE(d->result().values.empty());
        }
        // In the closing cases the dialog has already ended here, so destroy() has to accept being
        // called on an ended dialog.
        d->destroy();
    }
}

TEST_F(DialogServiceTest, ModalRunReturnsTheButtonAndTheFinalValues) {
    std::unique_ptr<Dialog> d(make_every_kind());
    QTimer::singleShot(0, [&] {
        // 101 starts checked, so finding it unchecked in the result shows that the values are
        // taken at closing and not when the run begins.
        d->check(101, false);
        click(*d, 2);
    });
    d->run_modal();
    EXPECT_EQ(d->result().button, 2);
    EXPECT_FALSE(d->result().values.checked(101));
}

TEST_F(DialogServiceTest, AModalDialogTakesTheMouseFromTheWidgetHoldingIt) {
    // A press in the diagram view holds the mouse until its release; a
    // dialog it opens must still answer clicks.
    QWidget holder;
    // Qt lets only visible widgets grab the mouse, so the holder must be shown first.
    holder.show();
    holder.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &holder);
    std::unique_ptr<Dialog> d(make_every_kind());
    // It starts as the holder so that the check below fails if the timer's action never runs.
    QWidget* grabber_while_up = &holder;
    QTimer::singleShot(0, [&] {
        // The grabber has to be read while the dialog is up; after run_modal() returns it would no
        // longer show what the user met.
        grabber_while_up = QWidget::mouseGrabber();
        click(*d, 2);
    });
    d->run_modal();
    EXPECT_NE(grabber_while_up, &holder);
    EXPECT_EQ(d->result().button, 2);
}

TEST_F(DialogServiceTest, ADialogClosedWithoutAButtonReturnsTwoAndNoValues) {
    // The close box, and a handler that destroys its dialog.
    for (bool close_box : {true, false}) {
        std::unique_ptr<Dialog> d(make_every_kind([&](Dialog& w, const Event& e) {
            if (!close_box && e.is_clicked(101)) {
                w.destroy();
                // The click is reported as handled, because the dialog has just been destroyed and
                // must not go on to process it.
                return true;
            }
            return false;
        }));
        QTimer::singleShot(0, [&] {
            if (close_box) d->close();
            else click(*d, 101);
        });
        d->run_modal();
        // Nobody pressed button 2 here. The empty values are what tells this ending from a real
        // click on 2, which returns the controls' values.
        EXPECT_EQ(d->result().button, 2);
        EXPECT_TRUE(d->result().values.empty());
    }
}

TEST_F(DialogServiceTest, AHandledCloseRequestKeepsTheDialogOpen) {
    // Returning true for e_closerequest is the handler's veto; other events keep their usual
    // handling.
    std::unique_ptr<Dialog> d(make_every_kind([](Dialog&, const Event& e) { return e.kind == e_closerequest; }));
    d->show();
    d->close();
    EXPECT_FALSE(d->ended());
    // Another close() would be turned down in the same way, so the test ends the dialog with
    // destroy().
    d->destroy();
}

TEST_F(DialogServiceTest, EscapeIsACancelClick) {
    std::vector<int> clicked;
    std::unique_ptr<Dialog> d(make_every_kind([&](Dialog&, const Event& e) {
        if (e.kind == e_control && e.notify == ControlNotify::clicked) clicked.push_back(e.control_id);
        return false;
    }));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(d.get(), &esc);
    // The handler sees Escape as a click on control 2, so code that reacts to Cancel needs no key
    // handling of its own.
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_TRUE(d->ended());
    EXPECT_EQ(d->result().button, 2);
}

TEST_F(DialogServiceTest, HandlerSeesCreateFirstAndDestroyLast) {
    std::vector<EventKind> kinds;
    std::unique_ptr<Dialog> d(make_every_kind([&](Dialog&, const Event& e) {
        kinds.push_back(e.kind);
        return false;
    }));
    click(*d, 1);
    // The list is exact: ending by a button sends no e_closerequest, and e_destroy has been
    // delivered by the time click() returns.
    EXPECT_EQ(kinds, (std::vector<EventKind>{e_create, e_control, e_destroy}));
}

TEST_F(DialogServiceTest, LongEntriesAreCutWithAnEllipsisAndTheDialogStaysWithinTheScreen) {
    // An object's name far wider than the screen, in a combo box, a drop-down
    // list and a static text, as the aids' dialogs show the document's names.
    std::string name = "Food and drink for the whole team";
    while (name.size() < 400) name += ", and " + name;
    // The name joins itself to its own copy until it reaches 400 characters, growing from 33 to
    // 72, 150, 306 and then 618.
    const DialogTemplate t = parse_dialog_template(
        "dialog 20000 \"Long\"\n"
        "control 5 combo \"\" at 0 0\n"
        "control 6 droplist \"\" at 0 1\n"
        "control 7 button \"&Unknown\" at 0 2\n"
        "control 8 static \"\" at 1 0 span 1 3\n"
        "control 9 multilistbox \"\" at 2 0 span 1 3\n"
        "control 1 button \"&O K\" default\n",
        20000);
    const QString ellipsis(QChar(0x2026));
    // Where Qt puts it, and where it was closed on a larger screen.
    for (const std::optional<QRect> placed : {std::optional<QRect>(), std::optional<QRect>(QRect(1500, 900, 2400, 300))}) {
        SCOPED_TRACE(placed ? "placed off the screen" : "placed by the window system");
        Dialog d(nullptr, t,
                 {field::listedit(5, {"Tea", name}, name), field::listbutton(6, {"Tea", name}, 1),
                  field::statictext(8, name), field::listbox(9, {"Tea", name}, {})},
                 {}, true);
        // The geometry is set before show(), so the dialog must be brought back onto the screen
        // when it appears and not only when it is first built.
        if (placed) d.setGeometry(*placed);
        d.show();
        QCoreApplication::processEvents();
        const QRect screen = d.screen()->availableGeometry();
        // The frame geometry includes the title bar and borders, which have to stay on the screen
        // too.
        EXPECT_TRUE(screen.contains(d.frameGeometry())) << d.frameGeometry().width() << " x "
                                                        << d.frameGeometry().height();
        // Every control shows on the screen, the button beside the lists too.
        for (int id : d.control_ids())
            EXPECT_TRUE(screen.contains(QRect(d.control(id)->mapToGlobal(QPoint(0, 0)), d.control(id)->size()))) << id;
        // The closed drop-down list and the static text show the name cut;
        // the service reads back the whole of every entry.
        const QString shown = static_cast<DialogCombo*>(d.control(6))->shown_text();
        // The beginning must survive the cut, since that is the part by which a user recognises
        // the name.
        EXPECT_TRUE(shown.endsWith(ellipsis) && shown.startsWith("Food and drink")) << shown.toStdString();
        EXPECT_TRUE(static_cast<DialogLabel*>(d.control(8))->shown_text().endsWith(ellipsis));
        EXPECT_EQ(d.text(5), name);
        EXPECT_EQ(d.text(6), name);
        EXPECT_EQ(d.text(8), name);
        EXPECT_EQ(d.items(9)[1], name);
        d.destroy();
    }
}

TEST_F(DialogServiceTest, EntriesThatFitShowWholeAlsoWhenTheHandlerFillsThemAtCreation) {
    const DialogTemplate t = parse_dialog_template(
        "dialog 20000 \"Short\"\ncontrol 6 droplist \"\" at 0 0\ncontrol 8 static \"\" at 1 0\n", 20000);
    const std::string entry = "Travel to the meeting";
    // The droplist gets no field here; its entries arrive in e_create, after construction has
    // begun, and the width must still allow for them.
    Dialog d(nullptr, t, {field::statictext(8, "Coffee")}, [&](Dialog& win, const Event& e) {
        if (e.kind != e_create) return false;
        win.set_items(6, {"Tea", entry});
        // The longer entry is selected because shown_text() tells only what the closed box
        // displays.
        win.select(6, 1);
        return true;
    }, true);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(from_qstring(static_cast<DialogCombo*>(d.control(6))->shown_text()), entry);
    EXPECT_EQ(static_cast<DialogLabel*>(d.control(8))->shown_text(), "Coffee");
    d.destroy();
}

// The box asks for the width its widest entry gives, as a QComboBox that
// adjusts to its contents asks, however its entries come and change.
TEST_F(DialogServiceTest, ADropDownListAsksForTheWidthOfItsWidestEntry) {
    QPixmap dot(16, 16);
    dot.fill(Qt::darkBlue);
    const QIcon icon(dot);
    QStringList numbers;
    for (int i = 1; i <= 500; ++i) numbers.push_back(QString("Idea %1 (%1)").arg(i));
    struct Case {
        const char* what;
        QStringList entries;
        QList<int> iconed;  // the entries that show an icon
        bool fixed_font;
    };
    // Counting characters would not find the widest entry: in a proportional font "WWW" is wider
    // than "iiiiii". The icon cases add the icon's width to some entries only, so a shorter text
    // can come closer to the longest one.
    const Case cases[] = {
        {"none", {}, {}, false},
        {"one", {"Tea"}, {}, false},
        {"fewer wide letters first", {"WWW", "iiiiii"}, {}, false},
        {"more narrow letters first", {"iiiiii", "WWW"}, {}, false},
        {"same length, different widths", {"iiii", "WWWW", "llll", "mmmm"}, {}, false},
        {"leaning and overhanging", {"fff", "jjj", "///", "___", "VAVA", "Tj"}, {}, false},
        {"beyond ASCII", {"Tea", "\u00dcberblick", "\u65e5\u672c\u8a9e", "tab\there"}, {}, false},
        {"icons on the shorter", {"Wide entry text", "Ab", "Abc"}, {1, 2}, false},
        {"icons on the longer", {"Wide entry text", "Ab"}, {0}, false},
        {"numbered lines", numbers, {}, false},
        {"numbered lines, fixed font", numbers, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogCombo box(nullptr);
        if (c.fixed_font) box.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        box.addItems(c.entries);
        for (int i : c.iconed) box.setItemIcon(i, icon);
        // The qualified call bypasses any override in DialogCombo, so Qt's own measurement of the
        // same box is the reference.
        const auto expect_as_qt = [&] { EXPECT_EQ(box.contents_size_hint(), box.QComboBox::sizeHint()); };
        expect_as_qt();
        // (QComboBox keeps its first minimum through later changes.)
        EXPECT_EQ(box.contents_size_hint(), box.QComboBox::minimumSizeHint());
        // Changed entries, a changed font and more entries are measured anew.
        if (!c.entries.isEmpty()) {
            // The first entry grows by four wide letters and may become the widest, so a width
            // kept from before the change would be wrong.
            box.setItemText(0, box.itemText(0) + "WWWW");
            expect_as_qt();
        }
        QFont larger = box.font();
        larger.setPointSize(larger.pointSize() + 6);
        box.setFont(larger);
        expect_as_qt();
        // A new entry raises the width, and removing it must lower it again; a maximum that only
        // ever grows would fail the next check.
        box.addItems({"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"});
        expect_as_qt();
        box.removeItem(box.count() - 1);
        expect_as_qt();
        // With no entries left the hint must fall back to that of an empty box.
        box.clear();
        expect_as_qt();
    }
}

TEST(DialogFit, AWindowIsKeptWithinTheRoomOfItsScreen) {
    const QRect room(0, 0, 1280, 1000);
    struct Case {
        const char* what;
        QRect wanted;
        QSize minimum;
        QRect fitted;
    };
    // A window that overhangs is moved, and one that is too large is shrunk. For the right and
    // bottom edges, x becomes 1280 - 400 = 880 and y becomes 1000 - 300 = 700. The minimum
    // outranks the room: 900 grows to 1400 although only 1280 is there, and the window then starts
    // at the left edge.
    const Case cases[] = {
        {"inside: unchanged", QRect(100, 50, 400, 300), QSize(200, 100), QRect(100, 50, 400, 300)},
        {"wider than the room", QRect(100, 50, 1319, 300), QSize(200, 100), QRect(0, 50, 1280, 300)},
        {"beyond the right and bottom edges", QRect(1000, 900, 400, 300), QSize(200, 100), QRect(880, 700, 400, 300)},
        {"beyond the left and top edges", QRect(-50, -20, 400, 300), QSize(200, 100), QRect(0, 0, 400, 300)},
        {"its minimum larger than the room", QRect(300, 50, 900, 300), QSize(1400, 100), QRect(0, 50, 1400, 300)},
    };
    for (const Case& c : cases) EXPECT_EQ(dialog_fit_rect(c.wanted, c.minimum, room), c.fitted) << c.what;
    // A room that does not start at the screen's corner (a panel at the top).
    EXPECT_EQ(dialog_fit_rect(QRect(10, 0, 400, 300), QSize(), QRect(0, 28, 1280, 972)), QRect(10, 28, 400, 300));
}

TEST_F(DialogServiceTest, AMissingControlIsAnError) {
    std::unique_ptr<Dialog> d(make_every_kind());
    // The template has no control 4711, so both reading and changing it must throw instead of
    // passing over the wrong id in silence.
    EXPECT_THROW(d->text(4711), DialogError);
    EXPECT_THROW(d->enable(4711, true), DialogError);
    d->destroy();
}

}  // namespace
}  // namespace vp
