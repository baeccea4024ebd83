/*
 * Sends Close Windows (10796, the Escape command), Back (10744) and the slide show command (10777)
 * through the dispatch and checks what they close, delete or leave alone. The tests enter windows
 * by hand in the registry's text box and text window tables, send a command, then look at the
 * tables, the document and the events the windows received. Text windows take precedence over a
 * Gosub return, and one Escape does not do both. The slide show's state is read from its menu
 * check mark, and answers to the save question have to be queued before the command that asks it.
 */
#include <QPointer>

#include "store/changed_flag.h"
#include "commands_fixture.h"
#include "view/view_events.h"
#include "view/window_readers.h"

namespace vp::test {

namespace {

// A window with a handler that records the events it is sent; a close
// request is answered as refused while `refuse_close` is set.
class RecordingWindow : public QWidget, public EventTarget {
public:
    // User events are recorded by their positive code and other events by their negated kind, so
    // one list can hold both without mixing them up. For a close request, true means refused and
    // false lets the window close.
    bool deliver(const Event& e) override {
        events.push_back(e.kind == e_user ? e.user_code : -int(e.kind));
        if (e.kind == e_closerequest) return refuse_close;
        return true;
    }
    std::vector<int> events;
    bool refuse_close = false;
};

}  // namespace

class CloseWindowsTest : public CommandsTest {
protected:
    // Only the registry row is made, with no real text box behind it. Mode 1 is used with an
    // object in id1, mode 2 with the two ends of a link in id1 and id2.
    void open_box(QWidget* box, int32_t mode, uint16_t id1, uint16_t id2, bool new_object) {
        TextboxInstRec r;
        r.window = box;
        r.value = mode;
        r.id1 = id1;
        r.id2 = id2;
        r.new_object = new_object;
        prog().registry.textbox_inst.append(r);
    }
};

TEST_F(CloseWindowsTest, EscapeDeletesANewObjectStillCarryingTheDefaultLabel) {
    add_object(7, "Idea");
    auto* box = new RecordingWindow;
    QPointer<QWidget> guard(box);
    open_box(box, 1, 7, 0, true);
    send(10796);
    EXPECT_FALSE(has_object(7));
    EXPECT_TRUE(prog().registry.textbox_inst.empty());
    EXPECT_TRUE(box->isHidden());
}

// The object has the same label "Idea" as in the test before; the difference is new_object being
// false, and that alone has to keep it.
TEST_F(CloseWindowsTest, EscapeOrBackWhileRenamingAnExistingObjectKeepsIt) {
    for (int32_t id : {10796, 10744}) {
        add_object(8, "Idea");
        add_object(9, "Other");
        auto* box = new RecordingWindow;
        open_box(box, 1, 8, 0, false);
        send(id);
        EXPECT_TRUE(has_object(8)) << id;
        EXPECT_TRUE(prog().registry.textbox_inst.empty()) << id;
        EXPECT_TRUE(box->events.empty()) << id;  // no discard, which deletes
        // The next round adds object 8 again, so the old records are removed to avoid two objects
        // with one id.
        prog().doc.j.clear();
    }
    // Escape leaves the renamed object as the only marked one.
    add_object(8, "Idea");
    // A different mark is set first, so finding only 8 afterwards proves that the old marks were
    // dropped and not just added to.
    mark(9);
    open_box(new RecordingWindow, 1, 8, 0, false);
    send(10796);
    ASSERT_EQ(prog().registry.marked_obj.size(), 1u);
    EXPECT_EQ(prog().registry.marked_obj.first()->id, 8);
}

TEST_F(CloseWindowsTest, BackInTheBoxOfANewObjectDiscardsItThroughTheBox) {
    add_object(7, "Idea");
    RecordingWindow box;
    open_box(&box, 1, 7, 0, true);
    send(10744);
    // The 5 is a user code, the discard request. The current document is still index.vrn, so Back
    // was used up by the box and did not also leave the document.
    EXPECT_EQ(box.events, std::vector<int>{5});
    EXPECT_EQ(current(), path("index.vrn"));
}

// Both ends carry the label "Idea", which must not lead to their deletion, because the box belongs
// to the link.
TEST_F(CloseWindowsTest, EscapeInALinksLabelBoxOnlyClosesTheBox) {
    add_object(1, "Idea");
    add_object(2, "Idea");
    open_box(new RecordingWindow, 2, 1, 2, false);
    send(10796);
    EXPECT_TRUE(prog().registry.textbox_inst.empty());
    EXPECT_TRUE(has_object(1));
    EXPECT_TRUE(has_object(2));
}

TEST_F(CloseWindowsTest, TextWindowsCloseBeforeTheGosubReturn) {
    add_object(5, "Sub", 3);
    // The return entry names object 5 on level 3 while the view is on level 1, so a return is
    // visible as a change of level.
    prog().registry.gosub.append(GosubRec{5, "Sub", 1, path("index.vrn"), 0, 0});
    auto* plain_window = new RecordingWindow;
    QPointer<QWidget> plain_guard(plain_window);
    // A window that refuses to close remains the test's to delete, hence the unique_ptr. The other
    // one is handed over to the command, which deletes it after closing.
    std::unique_ptr<RecordingWindow> stays_window(new RecordingWindow);
    RecordingWindow& plain = *plain_window;
    RecordingWindow& stays = *stays_window;
    stays.refuse_close = true;
    prog().registry.tw_inst.append(TextWindowRec{&plain, 0, 1});
    prog().registry.tw_inst.append(TextWindowRec{&stays, 0, 1});
    send(10796);
    // Both were asked; the one whose save question was cancelled stays.
    EXPECT_EQ(plain.events, std::vector<int>{-int(e_closerequest)});
    EXPECT_EQ(stays.events, std::vector<int>{-int(e_closerequest)});
    ASSERT_EQ(prog().registry.tw_inst.size(), 1u);
    EXPECT_EQ(prog().registry.tw_inst.first()->window, &stays);
    EXPECT_TRUE(plain.isHidden());
    // Qt carries out deferred deletes only when such events are processed, so they are forced
    // here. The reference `plain` is dangling from this line on; checks that use it have to come
    // before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(plain_guard.isNull());
    EXPECT_EQ(prog().registry.gosub.size(), 1u);
    EXPECT_EQ(pos().level, 1);
    // Once no text window is open, Escape returns.
    prog().registry.tw_inst.clear();
    send(10796);
    EXPECT_TRUE(prog().registry.gosub.empty());
    EXPECT_EQ(pos().level, 3);
}

TEST_F(CloseWindowsTest, ASlideShowStartsOnTheStoredDocumentAndEscapeEndsIt) {
    // This item is checked beforehand to show that starting the show unchecks it and that ending
    // the show does not check it again.
    menu_check(prog(), 10895, 1);
    send(10777);
    EXPECT_EQ(menu_is_checked(prog(), 10777), 1);
    EXPECT_EQ(menu_is_checked(prog(), 10895), 0);
    EXPECT_TRUE(app_has_view_window(prog()));
    send(10777);  // again: ends the show through Close Windows
    EXPECT_EQ(menu_is_checked(prog(), 10777), 0);
    EXPECT_EQ(menu_is_checked(prog(), 10895), 0);
    EXPECT_TRUE(app_has_view_window(prog()));
    // The previous command is 10796 although 10777 was sent, which shows that the second press
    // goes through the Close Windows command.
    EXPECT_EQ(app_prev_command(prog()), 10796);
    send(10777);
    send(10796);
    EXPECT_EQ(menu_is_checked(prog(), 10777), 0);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(CloseWindowsTest, ASlideShowIsNotStartedWhenTheAskedForSaveDidNotHappen) {
    boxes().answers = {msg_answer_yes};
    send(10739);  // the untitled document
    add_object(1, "Unsaved");
    // add_object() writes straight into the document and does not set the changed flag, so it is
    // set by hand; otherwise no save question would come.
    file_mark_document_changed(prog());
    boxes().answers = {msg_answer_yes};
    // Yes leads on to the file chooser because the document has no name yet. Its empty answer
    // means that nothing was saved, so the show must not start and object 1 must survive.
    choosers_->files = {std::nullopt};  // Save as cancelled
    send(10777);
    EXPECT_EQ(menu_is_checked(prog(), 10777), 0);
    EXPECT_TRUE(has_object(1));
    // Cancel at the question: nothing starts either; No starts the show.
    boxes().answers = {msg_answer_cancel};
    send(10777);
    EXPECT_EQ(menu_is_checked(prog(), 10777), 0);
    EXPECT_TRUE(has_object(1));
    boxes().answers = {msg_answer_no};
    send(10777);
    EXPECT_EQ(menu_is_checked(prog(), 10777), 1);
    // The show runs on the stored document, so after No the unsaved object is gone.
    EXPECT_FALSE(has_object(1));
}

TEST_F(CloseWindowsTest, EscapeWithNothingToCloseChangesNothing) {
    add_object(1, "Alpha");
    send(10796);
    EXPECT_TRUE(has_object(1));
    EXPECT_EQ(menu_is_checked(prog(), 10777), 0);
    EXPECT_TRUE(boxes().shown.empty());
}

}  // namespace vp::test
