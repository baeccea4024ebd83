// The in-place label box: where it stands, how it splits an object label
// into children, and what Enter, Esc, Back, the close delay and a click in
// the view do to new and to existing objects and to links, what File >
// Exit answered Yes saves of an open box, and what every way of closing it
// does with the text typed into it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <sstream>

#include "app/dde_service.h"
#include "fakes/cluster_layout.h"
#include "fakes/furniture.h"
#include "file_contents.h"
#include "files/close_sequence.h"
#include "files/history.h"
#include "files/text_file_window_service.h"
#include "store/current_document.h"
#include "store/drawing_service.h"
#include "furniture/label_box.h"
#include "furniture/label_box_rules.h"
#include "interaction/mark_operations.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "platform/event_target.h"
#include "formats/codec.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "store/shell_service.h"
#include "store/undo.h"
#include "tools_fixture.h"
#include "view/label_box_service.h"
#include "view/view_events.h"
#include "view/view_widget.h"
#include "object_builder.h"

namespace vp::test {
namespace {

// ---- the rules

TEST(LabelBoxPlace, WidthFollowsTheTextBetweenTheMinimumAndThreeHundred) {
    const QRect view(0, 30, 800, 500);
    struct Case {
        int32_t text_width, min_width, width;
    };
    for (const Case c : {Case{20, 80, 80}, Case{20, 60, 60}, Case{100, 80, 110}, Case{290, 80, 300},
                         Case{1000, 60, 300}}) {
        const QRect r = textbox_place(view, QPoint(100, 200), c.text_width, c.min_width, 15);
        EXPECT_EQ(r.width(), c.width) << c.text_width;
        EXPECT_EQ(r.topLeft(), QPoint(110, 210));
        EXPECT_EQ(r.height(), 16);
    }
}

TEST(LabelBoxPlace, MovesLeftByTheOverflowOnlyNeverRightOrUpAndDown) {
    const QRect view(10, 0, 500, 400);
    // Right edge 10 + 450 + 10 + 80 = 550 passes 510 by 40.
    EXPECT_EQ(textbox_place(view, QPoint(450, 100), 0, 80, 15), QRect(430, 80, 80, 16));
    // Exactly at the edge: no move.
    EXPECT_EQ(textbox_place(view, QPoint(410, 100), 0, 80, 15), QRect(430, 80, 80, 16));
    // Far left of the view: never moved right.
    EXPECT_EQ(textbox_place(view, QPoint(-200, 100), 0, 80, 15).left(), -180);
}

TEST(LabelBoxRename, XFollowsHalfTheWidthChangeOnlyForShapesDrawnFromTheirLeftEdge) {
    struct Case {
        int32_t shape, old_width, new_width, x;
    };
    for (const Case c : {Case{160, 40, 60, 110}, Case{162, 40, 60, 100}, Case{161, 50, 25, 88}, Case{167, 0, 3, 101},
                         Case{170, 3, 0, 99}, Case{172, 10, 30, 110}, Case{0, 10, 90, 100}})
        EXPECT_EQ(textbox_x_after_rename(100, c.shape, c.old_width, c.new_width), c.x) << c.shape;
}

TEST(LabelBoxSplit, TheFirstPieceIsTheIdTextAndTheOthersBecomeChildrenLastFirst) {
    const char semicolon = textbox_separator(0);
    EXPECT_EQ(semicolon, ';');
    TextboxPieces a = textbox_split("Plan;Cost;Risk", semicolon);
    EXPECT_EQ(a.id_text, "Plan");
    EXPECT_EQ(a.children, (std::vector<std::string>{"Risk", "Cost"}));
    TextboxPieces b = textbox_split("Plan;", semicolon);
    EXPECT_EQ(b.id_text, "Plan");
    EXPECT_EQ(b.children, (std::vector<std::string>{""}));
    EXPECT_TRUE(textbox_split("Plan", semicolon).children.empty());
    TextboxPieces empty = textbox_split("", semicolon);
    EXPECT_EQ(empty.id_text, "");
    EXPECT_TRUE(empty.children.empty());
    // Index 2 is the colon: a semicolon is then part of the text.
    EXPECT_EQ(textbox_separator(2), ':');
    EXPECT_EQ(textbox_split("a;b", textbox_separator(2)).id_text, "a;b");
    EXPECT_EQ(textbox_separator(5), '|');
    EXPECT_EQ(textbox_separator(9), ';');
}

TEST(LabelBoxRecompute, FollowsNumbersFormulasAndEmptiedLabelsThatChanged) {
    struct Case {
        const char *old_label, *new_label;
        bool recompute;
    };
    for (const Case c : {Case{"x", "=a+b", true}, Case{"x", "12.5", true}, Case{"x", "", true},
                         Case{"x", "word", false}, Case{"12", "12", false}, Case{"", "", false}})
        EXPECT_EQ(textbox_needs_recompute(c.old_label, c.new_label), c.recompute) << c.new_label;
}

// ---- the box in the started program

class LabelBoxTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        paint();
    }
    void paint() {
        if (auto* v = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))) v->client()->repaint();
        QCoreApplication::processEvents();
    }
    uint16_t object(uint16_t id, const std::string& label, int32_t shape = 162) {
        return test::object(id).label(label).at(20 * id, 10).shape(shape).add_to(prog().doc);
    }
    // A click on the background makes the object and opens its box.
    uint16_t new_object() {
        const uint16_t id = mark_create_object_at(prog(), "Idea", 0, 0, "", 1);
        EXPECT_TRUE(box());
        return id;
    }
    void link(uint16_t from, uint16_t to, const std::string& label) {
        prog().doc.b.append(link_record(from, to, label));
    }
    bool open_existing(uint16_t id) {
        return prog().services.label_box->textbox_open(nullptr, label_box_object, id, 0, false);
    }
    LabelBoxWindow* box() { return textbox_window(prog()); }
    // The user types into the box, each key replacing the selection.
    void type(const std::string& text) {
        ASSERT_TRUE(box());
        for (char c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QCoreApplication::sendEvent(box()->edit(), &press);
        }
    }
    void fire_close_timer() {
        ASSERT_TRUE(box());
        ASSERT_NE(box()->timer(), 0);
        Event e = Event::of(e_timer);
        e.timer_id = box()->timer();
        box()->deliver(e);
    }
    void menu(int32_t id) { app_send_menu_command(prog(), id); }
    const JRec* found(uint16_t id) { return doc_first_object(prog().doc, id); }
    std::optional<std::string> undo_name() { return doc_undo_menu_state(prog().undo, 9); }

    RecordingClusterLayout layout{prog()};
};

TEST_F(LabelBoxTest, ANewObjectsBoxOpensBesideItWithItsLabelSelectedAndSuspendsTheTips) {
    const uint16_t id = new_object();
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->text(), "Idea");
    EXPECT_EQ(box()->edit()->selectedText(), "Idea");
    EXPECT_GE(box()->width(), textbox_min_width_object);
    EXPECT_TRUE(box()->isVisible());
    const TextboxInstRec* r = prog().registry.textbox_inst.first();
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (TextboxInstRec{box(), 1, id, 0, true}));
    EXPECT_TRUE(prog().tips.suspended);
    // Three seconds by default.
    EXPECT_NE(box()->timer(), 0);
}

TEST_F(LabelBoxTest, EnterOnANewObjectSetsItsIdAndMakesChildrenOfTheOtherPieces) {
    const uint16_t id = new_object();
    type("Plan;Cost;Risk");
    paint();  // the view shows the new object while the user types
    menu(mid_centralize);  // Enter
    EXPECT_FALSE(box());
    EXPECT_TRUE(prog().registry.textbox_inst.empty());
    ASSERT_TRUE(found(id));
    EXPECT_EQ(found(id)->id_text, "Plan");
    // The children, linked from the object and laid out by its cluster.
    std::vector<std::string> children;
    for (const BRec& b : prog().doc.b.each())
        if (b.from == id && found(b.to)) children.push_back(found(b.to)->id_text);
    EXPECT_EQ(children, (std::vector<std::string>{"Risk", "Cost"}));
    // Laid out once, as a right tree: the object has no cluster code of its own.
    EXPECT_EQ(layout.arranged, (std::vector<std::pair<uint16_t, int32_t>>{{id, 3}}));
    // The stand-in layout places nothing, so its step changed nothing and
    // is not recorded: the last step is the last child's.
    EXPECT_EQ(undo_name(), "Create Object");
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    EXPECT_FALSE(prog().tips.suspended);
}

TEST_F(LabelBoxTest, EnterOnANewObjectWithOneLabelIsOneCreateObjectStep) {
    const uint16_t id = new_object();
    type("Plan");
    menu(mid_centralize);  // Enter
    ASSERT_TRUE(found(id));
    EXPECT_EQ(found(id)->id_text, "Plan");
    EXPECT_EQ(undo_name(), "Create Object");
    // One Undo takes the object away again.
    doc_undo(prog());
    EXPECT_FALSE(found(id));
}

TEST_F(LabelBoxTest, ANewObjectLeftWithTheDefaultLabelGoesByEnterEscBackOrTheDelay) {
    struct Case {
        const char* way;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Enter", [&] { menu(mid_centralize); }},
        {"Esc", [&] { menu(mid_close_windows); }},
        {"Back", [&] { menu(mid_back); }},
        {"delay", [&] { fire_close_timer(); }},
    };
    for (const Case& c : cases) {
        const uint16_t id = new_object();
        c.leave();
        QCoreApplication::processEvents();
        EXPECT_FALSE(found(id)) << c.way;
        EXPECT_FALSE(box()) << c.way;
        EXPECT_TRUE(prog().registry.textbox_inst.empty()) << c.way;
    }
}

TEST_F(LabelBoxTest, ABoxWhoseTextChangedStaysOpenAfterTheDelay) {
    const uint16_t id = new_object();
    type("Goal");
    fire_close_timer();
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->timer(), 0);
    EXPECT_TRUE(found(id));
    menu(mid_centralize);
    EXPECT_EQ(found(id)->id_text, "Goal");
}

TEST_F(LabelBoxTest, AnExistingObjectIsNeverDeletedByItsBox) {
    // An object that carries the default label of new objects.
    const uint16_t id = object(5, "Idea");
    paint();
    ASSERT_TRUE(open_existing(id));
    EXPECT_FALSE(box()->new_object());
    fire_close_timer();
    QCoreApplication::processEvents();
    EXPECT_FALSE(box());
    EXPECT_TRUE(found(id));
    for (int32_t leave : {mid_close_windows, mid_back, mid_centralize}) {
        ASSERT_TRUE(open_existing(id));
        menu(leave);
        QCoreApplication::processEvents();
        EXPECT_FALSE(box()) << leave;
        ASSERT_TRUE(found(id)) << leave;
        EXPECT_EQ(found(id)->id_text, "Idea") << leave;
    }
}

TEST_F(LabelBoxTest, TheDelayNeverDropsARenameTypedIntoAnExistingObjectsBox) {
    // Typed slowly or all at once, and whatever it reads when the delay
    // passes (the label new objects get among them), a rename stays in
    // the open box until the user leaves it.
    for (const char* typed : {"Idea", "Id", "Renamed", ""}) {
        SCOPED_TRACE(typed);
        const uint16_t id = object(5, "Old");
        paint();
        ASSERT_TRUE(open_existing(id));
        QLineEdit* edit = box()->edit();
        edit->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &erase);
        type(typed);
        if (box()->timer() != 0) fire_close_timer();
        QCoreApplication::processEvents();
        ASSERT_TRUE(box());
        EXPECT_EQ(box()->text(), typed);
        EXPECT_EQ(found(id)->id_text, "Old");
        // The document counts as holding a change: leaving it asks.
        EXPECT_TRUE(textbox_holds_change(prog()));
        menu(mid_centralize);  // Enter
        EXPECT_FALSE(box());
        EXPECT_EQ(found(id)->id_text, typed);
        EXPECT_EQ(undo_name(), "Change ID");
        prog().doc.j.remove_all([](const JRec&) { return true; });
    }
}

TEST_F(LabelBoxTest, TheDelayClosesAnExistingObjectsBoxThatHoldsItsLabel) {
    const uint16_t id = object(5, "Old");
    paint();
    ASSERT_TRUE(open_existing(id));
    fire_close_timer();
    QCoreApplication::processEvents();
    EXPECT_FALSE(box());
    EXPECT_EQ(found(id)->id_text, "Old");
    // A link's box too: it closes only while it holds the link's label.
    object(6, "Other");
    link(5, 6, "pays for");
    paint();
    ASSERT_TRUE(prog().services.label_box->textbox_open(nullptr, label_box_link, 5, 6, false));
    fire_close_timer();
    EXPECT_FALSE(box());
    // Emptied (the label new links get), the label stays in the box.
    ASSERT_TRUE(prog().services.label_box->textbox_open(nullptr, label_box_link, 5, 6, false));
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(box()->edit(), &erase);
    if (box()->timer() != 0) fire_close_timer();
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->text(), "");
    menu(mid_centralize);
    EXPECT_EQ(doc_get_link(prog().doc, 5, 6)->label, "");
}

TEST_F(LabelBoxTest, BackWithARenameTypedAsksAndYesStoresItAsEnterDoes) {
    struct Case {
        int answer;
        bool box_stays;
        const char* label;
    };
    // Yes stores the rename, No leaves the label as it was, Cancel keeps
    // the box open with what was typed.
    for (const Case c : {Case{msg_answer_yes, false, "Idea"}, Case{msg_answer_no, false, "Old"},
                         Case{msg_answer_cancel, true, "Old"}}) {
        SCOPED_TRACE(c.answer);
        prog().doc.j.remove_all([](const JRec&) { return true; });
        const uint16_t id = object(5, "Old");
        paint();
        ASSERT_TRUE(open_existing(id));
        type("Idea");
        boxes().shown.clear();
        boxes().answers.assign(1, c.answer);
        menu(mid_back);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes().shown.size(), 1u);
        EXPECT_NE(boxes().shown[0].text.find("Idea"), std::string::npos) << boxes().shown[0].text;
        EXPECT_EQ(box() != nullptr, c.box_stays);
        ASSERT_TRUE(found(id));
        EXPECT_EQ(found(id)->id_text, c.label);
        if (c.answer == msg_answer_yes) EXPECT_EQ(undo_name(), "Change ID");
        if (box()) menu(mid_close_windows);
    }
    // A box holding the object's own label closes without a question.
    ASSERT_TRUE(open_existing(5));
    boxes().shown.clear();
    menu(mid_back);
    EXPECT_FALSE(box());
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(LabelBoxTest, RenamingAnExistingObjectIsItsOwnUndoStep) {
    const uint16_t id = object(5, "Old", 160);
    paint();
    const int32_t x = found(id)->x;
    ASSERT_TRUE(open_existing(id));
    type("A much longer name");
    menu(mid_centralize);
    ASSERT_TRUE(found(id));
    EXPECT_EQ(found(id)->id_text, "A much longer name");
    // A bar keeps its left edge: its X moves right by half the growth.
    EXPECT_GT(found(id)->x, x);
    EXPECT_EQ(undo_name(), "Change ID");
    doc_undo(prog());
    ASSERT_TRUE(found(id));
    EXPECT_EQ(found(id)->id_text, "Old");
    EXPECT_EQ(found(id)->x, x);
}

TEST_F(LabelBoxTest, ALinkLabelIsTakenWholeAndItsBoxNeverDeletesTheLink) {
    object(1, "A");
    object(2, "B");
    link(1, 2, "old");
    paint();
    ASSERT_TRUE(prog().services.label_box->textbox_open(nullptr, label_box_link, 1, 2, false));
    EXPECT_EQ(box()->text(), "old");
    EXPECT_GE(box()->width(), textbox_min_width_link);
    // Back neither goes back nor closes a link's box.
    menu(mid_back);
    ASSERT_TRUE(box());
    type("a;b");
    menu(mid_centralize);
    EXPECT_FALSE(box());
    ASSERT_TRUE(doc_get_link(prog().doc, 1, 2));
    EXPECT_EQ(doc_get_link(prog().doc, 1, 2)->label, "a;b");
    EXPECT_EQ(undo_name(), "Change Label");
    doc_undo(prog());
    EXPECT_EQ(doc_get_link(prog().doc, 1, 2)->label, "old");
}

TEST_F(LabelBoxTest, AClickInTheViewTakesTheTextAndDoesNothingElse) {
    const uint16_t id = new_object();
    type("Clicked");
    const size_t objects = prog().doc.j.size();
    auto* v = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
    ASSERT_TRUE(v);
    const QPoint at(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(v->client()->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v->client(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(v->client()->mapToGlobal(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v->client(), &release);
    EXPECT_FALSE(box());
    ASSERT_TRUE(found(id));
    EXPECT_EQ(found(id)->id_text, "Clicked");
    EXPECT_EQ(prog().doc.j.size(), objects);
}

TEST_F(LabelBoxTest, CopyAndPasteTakeTheWholeText) {
    new_object();
    type("Copied");
    menu(mid_copy);
    menu(mid_close_windows);
    QCoreApplication::processEvents();
    new_object();
    menu(mid_paste);
    EXPECT_EQ(box()->text(), "Copied");
}

// ---- the box when the program quits

class LabelBoxAtExitTest : public LabelBoxTest {
protected:
    void SetUp() override {
        LabelBoxTest::SetUp();
        file_make_current(prog(), 1, path("plan.vrn"));
        start_ = mark_create_object_at(prog(), "Start", 100, 10, "", 0);
        paint();
    }
    QWidget* client() { return dynamic_cast<ViewWidget*>(view_get_view_inst(prog()))->client(); }
    QPoint device(int32_t x, int32_t y) { return prog().services.drawing->draw_point_to_device(QPoint(x, y)); }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys = {}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The pointer is where the event says: some steps read it.
        QCursor::setPos(client()->mapToGlobal(at));
        QMouseEvent e(type, QPointF(at), QPointF(client()->mapToGlobal(at)), button, held, keys);
        QCoreApplication::sendEvent(client(), &e);
    }
    // A point on the body of the object as it was last drawn.
    QPoint grab(uint16_t id) {
        const Rct r = obj_get_rect(prog(), id).value();
        return device(r.left + std::min(12, (r.right - r.left) / 6), r.top - (r.top - r.bottom) / 4);
    }
    void click(QPoint at) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, keys);
        mouse(QEvent::MouseMove, to, Qt::LeftButton, keys);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, keys);
    }
    // File > Exit with its questions answered as given; true when the
    // program ended.
    bool exit(std::deque<int> answers) {
        boxes().shown.clear();
        boxes().answers = std::move(answers);
        menu(mid_exit);
        QCoreApplication::processEvents();
        return window_->is_destroyed();
    }
    std::vector<std::string> saved_lines() {
        std::vector<std::string> lines;
        std::istringstream in(file_contents(path("plan.vrn")).value_or(""));
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
        return lines;
    }
    bool saved() { return file_contents(path("plan.vrn")).has_value(); }
    // The ID texts of the saved objects, in their order.
    std::vector<std::string> saved_ids() {
        std::vector<std::string> ids;
        for (const std::string& line : saved_lines())
            if (line.rfind("j_(", 0) == 0) {
                const size_t open = line.find('"'), close = line.find('"', open + 1);
                ids.push_back(line.substr(open + 1, close - open - 1));
            }
        return ids;
    }
    size_t saved_links() {
        size_t n = 0;
        for (const std::string& line : saved_lines()) n += line.rfind("b_(", 0) == 0;
        return n;
    }

    uint16_t start_ = 0;
};

enum class Made { click, small_drag, link_to_empty_spot, placed_insert };

class LabelBoxOfEveryNewObjectAtExit : public LabelBoxAtExitTest, public ::testing::WithParamInterface<Made> {
protected:
    void make(Made way) {
        switch (way) {
        case Made::click: click(device(0, 0)); break;
        case Made::small_drag: drag(device(-40, 20), device(40, -20)); break;
        case Made::link_to_empty_spot: drag(grab(start_), device(400, 300), Qt::ControlModifier); break;
        case Made::placed_insert:
            // Insert (Icon, Picture): the object waits for the click that
            // places it at the pointer.
            prog().registry.create_obj_later.append(CreateObjLaterRec{""});
            click(device(0, 0));
            break;
        }
    }
};

TEST_P(LabelBoxOfEveryNewObjectAtExit, ExitAnsweredYesSavesWhatTheBoxHoldsAsEnterStoresIt) {
    make(GetParam());
    ASSERT_TRUE(box());
    ASSERT_TRUE(box()->new_object());
    type("Newone");
    EXPECT_TRUE(exit({msg_answer_yes}));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File plan.vrn has been changed, save it?"});
    EXPECT_EQ(saved_ids(), (std::vector<std::string>{"Start", "Newone"}));
    EXPECT_EQ(saved_links(), GetParam() == Made::link_to_empty_spot ? 1u : 0u);
    EXPECT_FALSE(box());
}

INSTANTIATE_TEST_SUITE_P(Ways, LabelBoxOfEveryNewObjectAtExit,
                         ::testing::Values(Made::click, Made::small_drag, Made::link_to_empty_spot,
                                           Made::placed_insert));

TEST_F(LabelBoxAtExitTest, PiecesTypedIntoTheBoxAreSavedAsTheObjectAndItsLinkedChildren) {
    new_object();
    paint();  // the view shows the new object while the user types
    type("Plan;Cost");
    EXPECT_TRUE(exit({msg_answer_yes}));
    EXPECT_EQ(saved_ids(), (std::vector<std::string>{"Start", "Plan", "Cost"}));
    EXPECT_EQ(saved_links(), 1u);
}

TEST_F(LabelBoxAtExitTest, ANewObjectLeftWithTheDefaultLabelIsNotSaved) {
    new_object();
    EXPECT_TRUE(exit({msg_answer_yes}));
    EXPECT_EQ(saved_ids(), std::vector<std::string>{"Start"});
}

TEST_F(LabelBoxAtExitTest, AnObjectBeingRenamedIsSavedWithItsNewName) {
    // Another change makes the document ask.
    mark_create_object_at(prog(), "Other", 300, 300, "", 0);
    paint();
    ASSERT_TRUE(open_existing(start_));
    type("Renamed");
    EXPECT_TRUE(exit({msg_answer_yes}));
    std::vector<std::string> ids = saved_ids();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"Other", "Renamed"}));
}

TEST_F(LabelBoxAtExitTest, ExitAnsweredCancelOrNoStoresNothingOfTheBox) {
    new_object();
    type("Newone");
    // Cancel: the program runs on, with the box and its text.
    EXPECT_FALSE(exit({msg_answer_cancel}));
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->text(), "Newone");
    EXPECT_FALSE(saved());
    // No: nothing is written.
    EXPECT_TRUE(exit({msg_answer_no}));
    EXPECT_FALSE(saved());
}

TEST_F(LabelBoxAtExitTest, ABoxThatCannotTakeItsTextIsAskedAboutAndCancelKeepsTheProgramRunning) {
    new_object();
    type("Newone");
    // A box that keeps its text when asked to take it.
    RecordingFurniture keeps;
    ScopedSlot<FurnitureService> slot(prog().services.furniture, &keeps);
    EXPECT_FALSE(exit({msg_answer_yes, 2}));
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"File plan.vrn has been changed, save it?",
                                                         std::string(label_box_kept_question)}));
    EXPECT_EQ(boxes().shown[1].buttons, MsgButtons::ok_cancel);
    EXPECT_EQ(keeps.calls, (std::vector<RecordingFurniture::Call>{{3, 0, 0}}));
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->text(), "Newone");
    EXPECT_FALSE(saved());
    // OK saves without the box's text.
    EXPECT_TRUE(exit({msg_answer_yes, msg_answer_ok}));
    EXPECT_EQ(saved_ids(), (std::vector<std::string>{"Start", "Idea"}));
}

// Text typed into the label box of a new object, of an object that was
// there before or of a link, in a document otherwise as saved, and every
// way the program closes the box. A close that would lose the text asks:
// where the document goes, the document's question (Cancel keeps the box
// with its text, Yes saves the text as Enter stores it, No leaves the file
// as it was); where the box closes alone (Back), the box's own question
// (Cancel keeps the box, Yes stores the text, No drops it). Every other
// close keeps the text: it is taken as Enter takes it, or the box stays
// open with it. Esc alone drops it without a question: it is the box's
// cancel.
enum class Close {
    back,
    forward,
    exit,
    new_document,
    open,
    home,
    recent,
    reload,
    object_action,
    request,
    text_window,
    click,
    other_box,
    delay,
    esc,
};
enum class Box { new_object, object, link };
enum class Outcome { document_question, box_question, taken, stays, dropped };

Outcome outcome_of(Close close, Box box) {
    switch (close) {
    case Close::back: return box == Box::link ? Outcome::stays : Outcome::box_question;
    case Close::request:
    case Close::delay: return Outcome::stays;
    case Close::text_window:
    case Close::click:
    case Close::other_box: return Outcome::taken;
    case Close::esc: return Outcome::dropped;
    default: return Outcome::document_question;
    }
}

bool asks(Outcome o) { return o == Outcome::document_question || o == Outcome::box_question; }

struct TypedCase {
    Close close;
    Box box;
    int answer;  // to the question, where the close asks one
};

std::string typed_case_name(const ::testing::TestParamInfo<TypedCase>& info) {
    static const char* const closes[] = {"Back",         "Forward", "Exit",       "New",   "Open",
                                         "Home",         "Recent",  "Reload",     "ObjectAction",
                                         "OtherCopy",    "TextWindow", "Click",   "OtherBox", "Delay", "Esc"};
    static const char* const boxes[] = {"NewObject", "Object", "Link"};
    const TypedCase& c = info.param;
    const char* answer = !asks(outcome_of(c.close, c.box)) ? ""
                         : c.answer == msg_answer_yes       ? "Yes"
                                                            : "No";
    return std::string(closes[int(c.close)]) + boxes[int(c.box)] + answer;
}

class TypedTextAtEveryClose : public LabelBoxAtExitTest, public ::testing::WithParamInterface<TypedCase> {
protected:
    void SetUp() override {
        LabelBoxAtExitTest::SetUp();
        end_ = mark_create_object_at(prog(), "End", 300, 10, "", 0);
        prog().doc.b.append(BRec{start_, end_, 1, 0, 15, 0, "pays"});
        menu(mid_save);
        paint();
        ASSERT_FALSE(file_document_changed(prog()));
        saved_ = file_contents(path("plan.vrn")).value_or("");
        file_write_whole_text(path("other.vrn"), util_format(new_document_template, {format_release_current}));
        file_write_whole_text(path("note.txt"), "A note\n");
    }
    // What the close needs before the box opens: a document to go forward
    // to, one in the recent list, an open text window.
    void prepare(Close close) {
        switch (close) {
        case Close::forward:
            // Opened by name, so that Back finds it among the documents opened.
            ASSERT_EQ(file_open_document(prog(), path("plan.vrn")), OpenResult::opened);
            ASSERT_EQ(file_open_document(prog(), path("other.vrn")), OpenResult::opened);
            menu(mid_back);
            ASSERT_TRUE(file_can_go_forward(prog()));
            break;
        case Close::recent:
            ASSERT_EQ(file_open_document(prog(), path("other.vrn")), OpenResult::opened);
            ASSERT_EQ(file_open_document(prog(), path("plan.vrn")), OpenResult::opened);
            break;
        case Close::text_window: prog().services.text_file_windows->tw_open(0, path("note.txt"), 3); break;
        default: break;
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(current(), path("plan.vrn"));
        paint();
    }
    void open_box(Box kind) {
        switch (kind) {
        case Box::new_object: new_id_ = new_object(); break;
        case Box::object: ASSERT_TRUE(open_existing(start_)); break;
        case Box::link:
            ASSERT_TRUE(prog().services.label_box->textbox_open(nullptr, label_box_link, start_, end_, false));
            break;
        }
        ASSERT_TRUE(box());
        type("Newone");
    }
    // The close, its questions answered as given.
    void run(Close close, std::deque<int> answers) {
        boxes().shown.clear();
        boxes().answers = std::move(answers);
        switch (close) {
        case Close::back: menu(mid_back); break;
        case Close::forward: menu(mid_forward); break;
        case Close::exit: exit(boxes().answers); return;
        case Close::new_document:
            boxes().answers.push_back(msg_answer_yes);  // "... does not exist, create it?"
            menu(mid_new);
            break;
        case Close::open: file_open_document(prog(), path("other.vrn")); break;
        case Close::home: menu(mid_home); break;
        case Close::recent: menu(recent_item(path("other.vrn"))); break;
        case Close::reload: menu(mid_reload); break;
        case Close::object_action:
            prog().services.shell->act_perform_object_action(action_open_vornfile, end_, "other.vrn");
            break;
        case Close::request:
            // Another copy's request to open a document waits while the box
            // is open (the local socket's gate).
            EXPECT_FALSE(app_idle_for_requests(prog()));
            break;
        case Close::text_window:
            ASSERT_FALSE(prog().registry.tw_inst.empty());
            event_target_of(prog().registry.tw_inst.first()->window)->deliver(Event::of(e_getfocus));
            break;
        case Close::click: click(QPoint(20, 20)); break;
        case Close::other_box: ASSERT_TRUE(open_existing(end_)); break;
        case Close::delay:
            if (box()->timer() != 0) fire_close_timer();
            break;
        case Close::esc: menu(mid_close_windows); break;
        }
        QCoreApplication::processEvents();
    }
    int32_t recent_item(const std::string& name) {
        for (int32_t id = mid_recent_first; id <= mid_recent_last; ++id)
            if (file_recent_file_name(prog(), id) == name) return id;
        ADD_FAILURE() << name << " is not in the recent list";
        return 0;
    }
    std::string current() {
        const std::optional<CurrentDocument> c = file_current_document(prog());
        return c ? c->name : std::string();
    }
    std::vector<std::string> saved_link_labels() {
        std::vector<std::string> labels;
        for (const std::string& line : saved_lines())
            if (line.rfind("b_(", 0) == 0) labels.push_back(line.substr(line.find('"')));
        return labels;
    }
    // The label of the box's item in the document in memory; nothing when
    // the item is gone.
    std::optional<std::string> label(Box kind) {
        if (kind == Box::link) {
            const std::optional<BRec> b = doc_get_link(prog().doc, start_, end_);
            return b ? std::optional(b->label) : std::nullopt;
        }
        const JRec* o = found(kind == Box::new_object ? new_id_ : start_);
        return o ? std::optional(o->id_text) : std::nullopt;
    }
    // The item's label before the box opened.
    static std::string before(Box kind) {
        return kind == Box::new_object ? "Idea" : kind == Box::object ? "Start" : "pays";
    }
    std::string box_question(Box kind) {
        return kind == Box::new_object ? "Keep the new object \"Newone\"?" : "Rename \"Start\" to \"Newone\"?";
    }
    // The box on the item, still open with what was typed.
    void expect_box_kept() {
        ASSERT_TRUE(box());
        EXPECT_EQ(box()->text(), "Newone");
    }

    uint16_t end_ = 0;
    uint16_t new_id_ = 0;
    std::string saved_;
};

TEST_P(TypedTextAtEveryClose, IsAskedAboutOrKeptUnlessEscCancelsIt) {
    const TypedCase c = GetParam();
    const Outcome outcome = outcome_of(c.close, c.box);
    prepare(c.close);
    open_box(c.box);
    const std::vector<std::string> document_question{"File plan.vrn has been changed, save it?"};
    if (asks(outcome)) {
        const std::vector<std::string> question =
            outcome == Outcome::document_question ? document_question
                                                  : std::vector<std::string>{box_question(c.box)};
        // Cancel: nothing closes, the box keeps what was typed.
        run(c.close, {msg_answer_cancel});
        EXPECT_EQ(boxes().texts(), question);
        expect_box_kept();
        EXPECT_EQ(label(c.box), before(c.box));
        EXPECT_EQ(file_contents(path("plan.vrn")), saved_);
        run(c.close, {c.answer});
        ASSERT_FALSE(boxes().texts().empty());
        EXPECT_EQ(boxes().texts().front(), question.front());
        // The program has ended, or the box has gone.
        if (c.close != Close::exit) EXPECT_FALSE(box());
    } else {
        run(c.close, {});
        EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
    }
    switch (outcome) {
    case Outcome::document_question: {
        if (c.answer == msg_answer_no) {
            EXPECT_EQ(file_contents(path("plan.vrn")), saved_);
            break;
        }
        // Yes: the file holds what was typed, as Enter stores it.
        std::vector<std::string> ids = saved_ids();
        std::sort(ids.begin(), ids.end());
        const std::vector<std::string> saved_objects =
            c.box == Box::new_object ? std::vector<std::string>{"End", "Newone", "Start"}
            : c.box == Box::object   ? std::vector<std::string>{"End", "Newone"}
                                     : std::vector<std::string>{"End", "Start"};
        EXPECT_EQ(ids, saved_objects);
        EXPECT_EQ(saved_link_labels(), std::vector<std::string>{c.box == Box::link ? "\"Newone\")" : "\"pays\")"});
        break;
    }
    case Outcome::box_question:
        if (c.answer == msg_answer_yes) {
            EXPECT_EQ(label(c.box), "Newone");
            EXPECT_EQ(undo_name(), c.box == Box::new_object ? "Create Object" : "Change ID");
        } else if (c.box == Box::new_object) {
            EXPECT_EQ(label(c.box), std::nullopt) << "No drops the new object with the text";
        } else {
            EXPECT_EQ(label(c.box), "Start");
        }
        break;
    case Outcome::taken:
        EXPECT_EQ(label(c.box), "Newone");
        // Only the box the other box's command opened stands.
        if (c.close == Close::other_box) {
            ASSERT_TRUE(box());
            EXPECT_EQ(box()->id1(), end_);
        } else {
            EXPECT_FALSE(box());
        }
        break;
    case Outcome::stays:
        expect_box_kept();
        EXPECT_EQ(label(c.box), before(c.box));
        break;
    case Outcome::dropped:
        EXPECT_FALSE(box());
        EXPECT_EQ(label(c.box), c.box == Box::new_object ? std::nullopt : std::optional(before(c.box)));
        break;
    }
}

std::vector<TypedCase> typed_cases() {
    std::vector<TypedCase> cases;
    for (int close = int(Close::back); close <= int(Close::esc); ++close)
        for (Box box : {Box::new_object, Box::object, Box::link}) {
            if (!asks(outcome_of(Close(close), box))) {
                cases.push_back({Close(close), box, 0});
                continue;
            }
            for (int answer : {msg_answer_yes, msg_answer_no}) cases.push_back({Close(close), box, answer});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Closes, TypedTextAtEveryClose, ::testing::ValuesIn(typed_cases()), typed_case_name);

TEST_F(LabelBoxAtExitTest, ABoxWhoseTextIsTheLabelAsItStandsAsksNothing) {
    menu(mid_save);
    ASSERT_TRUE(open_existing(start_));
    type("Start");
    EXPECT_TRUE(exit({}));
    EXPECT_TRUE(boxes().shown.empty());
}

}  // namespace
}  // namespace vp::test
