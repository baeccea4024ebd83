// Requests of other programs over the local socket while the user is busy:
// an asking program that hangs up while the program asks whether to save,
// and requests that arrive while a context menu, a mouse gesture or a label
// box is open. The program lives on, the document ends as the user's answer
// says, and nothing the user does acts on a document that changed under it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "app/asking_program.h"
#include "app/dde_service.h"
#include "commands/commands_fixture.h"
#include "files/text_file_window_service.h"
#include "interaction/context_menus.h"
#include "interaction/gesture.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "app/ipc.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "view/label_box_service.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp::test {
namespace {

class DdeRequestsTest : public CommandsTest {
protected:
    // Two documents on disk, a.vrn current with objects 1 "A1" and 2 "A2",
    // b.vrn with 1 "B1" and 2 "B2", boxes at (60, 20) and (120, 20).
    void SetUp() override {
        CommandsTest::SetUp();
        window_->resize(800, 600);
        window_->show();
        for (const char* name : {"a", "b"}) {
            Document d;
            d.append(PRec{param_format_release, format_release_current});
            for (uint16_t id : {1, 2}) {
                JRec j;
                j.id = id;
                j.id_text = std::string(1, char(std::toupper(name[0]))) + std::to_string(id);
                j.level = 1;
                j.x = 60 * id;
                j.y = 20;
                j.size = 20;
                j.shape = shape_box;
                j.flags = 1;
                d.append(j);
            }
            d.save(path(std::string(name) + ".vrn"));
        }
        a_ = path("a.vrn");
        b_ = path("b.vrn");
        ASSERT_EQ(file_open_document(prog(), a_), OpenResult::opened);
        a_text_ = file_read_whole(a_);
        b_text_ = file_read_whole(b_);
        server_ = window_->dde_server();
        ASSERT_TRUE(server_);
        boxes().shown.clear();
    }
    std::string label_of(uint16_t id) {
        const JRec* j = doc_first_object(prog().doc, id);
        return j ? j->id_text : "<none>";
    }
    // An edit of the current document: object 3 "New".
    void edit_document() {
        add_object(3, "New");
        file_mark_document_changed(prog());
    }
    // a.vrn as it was written, loaded and unchanged; no asker connected.
    void start_on_a() {
        ASSERT_TRUE(serve_until([&] { return server_->conversations() == 0; }));
        file_clear_document_changed(prog());
        file_write_whole_text(a_, a_text_);
        ASSERT_EQ(file_open_document(prog(), a_), OpenResult::opened);
        boxes().shown.clear();
    }
    // Another program asks to open b.vrn; the save question is answered
    // with answer, and the asker hangs up while it is up unless it stays.
    // An asker that stays gets the answer "done".
    void run_request(int answer, bool stays) {
        boxes().answers = {answer};
        std::unique_ptr<AskingProgram> asker = ask_to_open(b_, stays);
        boxes().while_up = [&](const MsgBox& box) {
            if (stays || box.text != save_question) return;
            asker->hang_up();
            EXPECT_TRUE(serve_until([&] { return server_->conversations() == 0; }));
        };
        ASSERT_TRUE(serve_until([&] { return !boxes().shown.empty() && asker->finished(); }));
        boxes().while_up = nullptr;
        EXPECT_EQ(boxes().texts(), std::vector<std::string>({save_question}));
        if (stays) EXPECT_EQ(asker->answer(), dde_fack);
    }
    std::unique_ptr<AskingProgram> ask_to_open(const std::string& name, bool stays = true) {
        return std::make_unique<AskingProgram>(server_->socket_path(), open_command(name), stays);
    }

    const std::string save_question = "File a.vrn has been changed, save it?";
    DdeServer* server_ = nullptr;
    std::string a_, b_, a_text_, b_text_;
};

// The asking program hangs up while the save question is up, or stays for
// the answer; the user answers Yes, No or Cancel. The program lives, the
// edit is saved, dropped or kept as answered, and an answer goes only to an
// asker that is still there.
TEST_F(DdeRequestsTest, AnAskerThatHangsUpDuringTheSaveQuestionChangesNothingOfTheAnswer) {
    struct Case {
        const char* name;
        int answer;
        bool stays;
        bool saved, opened;
    };
    const Case cases[] = {
        {"hangs up, Yes", msg_answer_yes, false, true, true},
        {"hangs up, No", msg_answer_no, false, false, true},
        {"hangs up, Cancel", msg_answer_cancel, false, false, false},
        {"stays, Yes", msg_answer_yes, true, true, true},
        {"stays, No", msg_answer_no, true, false, true},
        {"stays, Cancel", msg_answer_cancel, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_on_a();
        edit_document();
        run_request(c.answer, c.stays);
        EXPECT_EQ(current(), c.opened ? b_ : a_);
        EXPECT_EQ(file_read_whole(a_).find("New") != std::string::npos, c.saved);
        if (!c.opened) {
            EXPECT_EQ(label_of(3), "New");  // the edit is kept, still to be saved
            EXPECT_TRUE(file_document_changed(prog()));
        } else {
            EXPECT_EQ(label_of(1), "B1");
        }
    }
}

// The edit is held by an object's text window: Yes takes it back into the
// document and saves it, whether the asker stays or hangs up meanwhile.
TEST_F(DdeRequestsTest, AnEditInAnObjectsTextWindowIsSavedOnYesWhenTheAskerHangsUp) {
    for (bool stays : {false, true}) {
        SCOPED_TRACE(stays ? "stays" : "hangs up");
        start_on_a();
        prog().services.text_file_windows->tw_open(1, "", 1);
        const TextWindowRec* r = prog().registry.tw_inst.last();
        ASSERT_TRUE(r);
        TextWindow* w = tw_window_of(r->window);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->editor().paste_at(1, "Written in the window"));
        file_mark_document_changed(prog());
        run_request(msg_answer_yes, stays);
        EXPECT_EQ(current(), b_);
        EXPECT_TRUE(prog().registry.tw_inst.empty());
        EXPECT_NE(file_read_whole(a_).find("Written in the window"), std::string::npos);
        EXPECT_EQ(label_of(1), "B1");
    }
}

// A request that arrives while a context menu of the current document is
// open waits until the menu has closed: the command chosen from it acts on
// the item it was opened on, in its own document, and the other document
// opens afterwards whole.
TEST_F(DdeRequestsTest, ARequestWaitsForAnOpenContextMenuWhoseCommandActsOnItsOwnItem) {
    std::unique_ptr<AskingProgram> asker;
    bool menu_was_up = false;
    boxes().answers = {msg_answer_no};  // A, changed by the Delete, is not saved
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        menu_was_up = true;
        asker = ask_to_open(b_);
        EXPECT_TRUE(serve_until([&] { return server_->waiting() == 1; }));
        EXPECT_EQ(current(), a_);  // nothing changed under the menu
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        for (QAction* a : menu->actions())
            if (a->data().toInt() == mid_object_delete) a->trigger();
        menu->close();
    });
    view_popup_menu(prog(), menu_object_context, 60, 20, 1, 0);
    ASSERT_TRUE(menu_was_up);
    EXPECT_EQ(current(), a_);
    EXPECT_EQ(label_of(1), "<none>");  // Delete took A's object 1
    EXPECT_EQ(label_of(2), "A2");
    ASSERT_TRUE(serve_until([&] { return asker->finished(); }));
    EXPECT_EQ(asker->answer(), dde_fack);
    EXPECT_EQ(current(), b_);
    EXPECT_EQ(label_of(1), "B1");
    EXPECT_EQ(label_of(2), "B2");
    EXPECT_EQ(file_read_whole(a_), a_text_);
    EXPECT_EQ(file_read_whole(b_), b_text_);
}

// A document that changes under an open menu by any other road closes the
// menu as Esc does: even a command already chosen from it acts on nothing
// of the new document.
TEST_F(DdeRequestsTest, ADocumentLoadedUnderAnOpenMenuClosesItWithoutItsCommand) {
    bool menu_was_up = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        menu_was_up = true;
        for (QAction* a : menu->actions())
            if (a->data().toInt() == mid_object_delete) a->trigger();
        EXPECT_TRUE(file_switch_document(prog(), b_));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    });
    view_popup_menu(prog(), menu_object_context, 60, 20, 1, 0);
    ASSERT_TRUE(menu_was_up);
    EXPECT_EQ(label_of(1), "B1");
    EXPECT_EQ(label_of(2), "B2");
    EXPECT_FALSE(file_document_changed(prog()));
}

// A request that arrives during a mouse gesture or while the label box is
// open waits until it has ended, then runs.
TEST_F(DdeRequestsTest, ARequestWaitsForAMouseGestureAndForTheLabelBox) {
    struct Case {
        const char* name;
        std::function<void()> begin, end;
    };
    const Case cases[] = {
        {"a drag of the view (Ctrl and the left button)",
         [&] {
             mouse_down(prog(), hit_nothing, mouse_keys_ctrl, mouse_button_left, 0, 0, 300, 300);
             ASSERT_TRUE(mouse_gesture(prog().view_state));
             EXPECT_EQ(mouse_gesture(prog().view_state)->kind, dragkind_pan);
         },
         [&] { mouse_up(prog(), hit_nothing, mouse_keys_ctrl, mouse_button_left, 0, 0, 320, 310); }},
        {"the label box",
         [&] { prog().services.label_box->textbox_open(nullptr, label_box_object, 2, 0, false); },
         [&] { prog().services.label_box->textbox_finish(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_on_a();
        c.begin();
        ASSERT_FALSE(app_idle_for_requests(prog()));
        std::unique_ptr<AskingProgram> asker = ask_to_open(b_);
        EXPECT_TRUE(serve_until([&] { return server_->waiting() == 1; }));
        EXPECT_EQ(current(), a_);
        c.end();
        EXPECT_TRUE(app_idle_for_requests(prog()));
        ASSERT_TRUE(serve_until([&] { return asker->finished(); }));
        EXPECT_EQ(asker->answer(), dde_fack);
        EXPECT_EQ(current(), b_);
    }
}

// A request that arrives while the user drags an object waits until the
// drag ends: the release moves the object of the document it was grabbed
// in, and only then does the request ask whether to save that document
// (Yes: the moved object is written to a.vrn) and open the other one.
TEST_F(DdeRequestsTest, ARequestDuringADragOfAnObjectWaitsAndTheMoveIsSavedOnYes) {
    start_on_a();
    auto* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
    ASSERT_TRUE(view);
    // The pointer stays inside the view, so that the drag does not scroll;
    // the move this makes is handled before the press. The view is painted,
    // so that it knows where the objects are.
    QCursor::setPos(view->client_to_screen(QPoint(view->client_size().width() / 2, view->client_size().height() / 2)));
    QCoreApplication::processEvents();
    view->invalidate();
    view->client()->grab();
    mouse_down(prog(), hit_object, 0, mouse_button_left, 1, 0, 60, 20);
    ASSERT_TRUE(mouse_gesture(prog().view_state));
    EXPECT_EQ(mouse_gesture(prog().view_state)->kind, dragkind_move_objects);
    mouse_move(prog(), hit_nothing, 0, 0, 200, -80);
    ASSERT_FALSE(app_idle_for_requests(prog()));
    boxes().answers = {msg_answer_yes};
    std::unique_ptr<AskingProgram> asker = ask_to_open(b_);
    EXPECT_TRUE(serve_until([&] { return server_->waiting() == 1; }));
    EXPECT_EQ(current(), a_);
    EXPECT_TRUE(boxes().shown.empty());  // nothing asked while the object is held
    mouse_move(prog(), hit_nothing, 0, 0, 260, -120);
    mouse_up(prog(), hit_nothing, 0, mouse_button_left, 0, 0, 260, -120);
    const JRec* moved = doc_first_object(prog().doc, 1);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id_text, "A1");
    const int32_t x = moved->x, y = moved->y;
    EXPECT_NE(x, 60);
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_TRUE(app_idle_for_requests(prog()));
    ASSERT_TRUE(serve_until([&] { return asker->finished(); }));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>({save_question}));
    EXPECT_EQ(asker->answer(), dde_fack);
    EXPECT_EQ(current(), b_);
    EXPECT_EQ(label_of(1), "B1");
    EXPECT_EQ(file_read_whole(b_), b_text_);
    // a.vrn holds A1 where the drag left it.
    ASSERT_EQ(file_open_document(prog(), a_), OpenResult::opened);
    moved = doc_first_object(prog().doc, 1);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id_text, "A1");
    EXPECT_EQ(moved->x, x);
    EXPECT_EQ(moved->y, y);
}

}  // namespace
}  // namespace vp::test
