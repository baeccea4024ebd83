// The one close sequence in the started program: opening another document,
// quitting and Close Windows ask each edited window and the document in
// turn; a Cancel anywhere, or a save that fails, stops it with nothing
// opened, nothing quit and nothing lost.
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>

#include <cctype>
#include <functional>

#include "commands/commands_fixture.h"
#include "files/close_sequence.h"
#include "files/file_io.h"
#include "files/open.h"
#include "files/text_file_window_service.h"
#include "platform/rtf.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "textwin/file_bytes.h"
#include "textwin/hyper_editor.h"
#include "textwin/rich_window.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"

namespace vp::test {
namespace {

enum class Kind { plain_file, rich_file, object_window, document };
enum class Answer { yes, no, cancel, failed_save };
enum class Action { open_other, quit, close_all };

const char* name_of(Kind k) {
    switch (k) {
    case Kind::plain_file: return "plain file window";
    case Kind::rich_file: return "rich file window";
    case Kind::object_window: return "object text window";
    case Kind::document: return "document";
    }
    return "";
}
const char* name_of(Answer a) {
    switch (a) {
    case Answer::yes: return "Yes";
    case Answer::no: return "No";
    case Answer::cancel: return "Cancel";
    case Answer::failed_save: return "failed save";
    }
    return "";
}
const char* name_of(Action a) {
    switch (a) {
    case Action::open_other: return "open another document";
    case Action::quit: return "quit";
    case Action::close_all: return "close all";
    }
    return "";
}

constexpr int32_t kind_object = 1;
constexpr const char* typed = "Typed words ";
const std::string close_test_rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 first line\\par}";

struct Row {
    Kind kind;
    Action action;
    Answer answer;
    // What follows:
    std::vector<std::string> asked;  // the titles of the questions, in order
    bool written;                    // the edit reached its file (the text file, or the document's file)
    bool window_open;                // the edited window is still open, holding the edit
    bool went_on;                    // the other document opened / the program ended / the windows closed
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << name_of(r.kind) << ", " << name_of(r.action) << ", " << name_of(r.answer);
}

// Plain and rich file windows ask "File Changed" and "Save File"; the
// document asks "Save File"; an object window asks nothing itself: its
// edit makes the document changed, and the document is asked.
const Row rows[] = {
    // kind                 action              answer               asked                         written window_open went_on
    {Kind::plain_file, Action::open_other, Answer::yes, {"File Changed"}, true, false, true},
    {Kind::plain_file, Action::open_other, Answer::no, {"File Changed"}, false, false, true},
    {Kind::plain_file, Action::open_other, Answer::cancel, {"File Changed"}, false, true, false},
    {Kind::plain_file, Action::open_other, Answer::failed_save, {"File Changed"}, false, true, false},
    {Kind::plain_file, Action::quit, Answer::yes, {"File Changed"}, true, false, true},
    {Kind::plain_file, Action::quit, Answer::no, {"File Changed"}, false, false, true},
    {Kind::plain_file, Action::quit, Answer::cancel, {"File Changed"}, false, true, false},
    {Kind::plain_file, Action::quit, Answer::failed_save, {"File Changed"}, false, true, false},
    {Kind::plain_file, Action::close_all, Answer::yes, {"File Changed"}, true, false, true},
    {Kind::plain_file, Action::close_all, Answer::no, {"File Changed"}, false, false, true},
    {Kind::plain_file, Action::close_all, Answer::cancel, {"File Changed"}, false, true, false},
    {Kind::plain_file, Action::close_all, Answer::failed_save, {"File Changed"}, false, true, false},

    {Kind::rich_file, Action::open_other, Answer::yes, {"Save File"}, true, false, true},
    {Kind::rich_file, Action::open_other, Answer::no, {"Save File"}, false, false, true},
    {Kind::rich_file, Action::open_other, Answer::cancel, {"Save File"}, false, true, false},
    {Kind::rich_file, Action::open_other, Answer::failed_save, {"Save File"}, false, true, false},
    {Kind::rich_file, Action::quit, Answer::yes, {"Save File"}, true, false, true},
    {Kind::rich_file, Action::quit, Answer::no, {"Save File"}, false, false, true},
    {Kind::rich_file, Action::quit, Answer::cancel, {"Save File"}, false, true, false},
    {Kind::rich_file, Action::quit, Answer::failed_save, {"Save File"}, false, true, false},
    {Kind::rich_file, Action::close_all, Answer::yes, {"Save File"}, true, false, true},
    {Kind::rich_file, Action::close_all, Answer::no, {"Save File"}, false, false, true},
    {Kind::rich_file, Action::close_all, Answer::cancel, {"Save File"}, false, true, false},
    {Kind::rich_file, Action::close_all, Answer::failed_save, {"Save File"}, false, true, false},

    // The object's text goes into the document when its window closes; a
    // document save that fails leaves it there, in the open document.
    {Kind::object_window, Action::open_other, Answer::yes, {"Save File"}, true, false, true},
    {Kind::object_window, Action::open_other, Answer::no, {"Save File"}, false, false, true},
    {Kind::object_window, Action::open_other, Answer::cancel, {"Save File"}, false, true, false},
    {Kind::object_window, Action::open_other, Answer::failed_save, {"Save File"}, false, false, false},
    {Kind::object_window, Action::quit, Answer::yes, {"Save File"}, true, false, true},
    {Kind::object_window, Action::quit, Answer::no, {"Save File"}, false, false, true},
    {Kind::object_window, Action::quit, Answer::cancel, {"Save File"}, false, true, false},
    {Kind::object_window, Action::quit, Answer::failed_save, {"Save File"}, false, false, false},
    // Close all keeps the document: nothing is asked, the text goes into it.
    {Kind::object_window, Action::close_all, Answer::no, {}, false, false, true},

    {Kind::document, Action::open_other, Answer::yes, {"Save File"}, true, false, true},
    {Kind::document, Action::open_other, Answer::no, {"Save File"}, false, false, true},
    {Kind::document, Action::open_other, Answer::cancel, {"Save File"}, false, false, false},
    {Kind::document, Action::open_other, Answer::failed_save, {"Save File"}, false, false, false},
    {Kind::document, Action::quit, Answer::yes, {"Save File"}, true, false, true},
    {Kind::document, Action::quit, Answer::no, {"Save File"}, false, false, true},
    {Kind::document, Action::quit, Answer::cancel, {"Save File"}, false, false, false},
    {Kind::document, Action::quit, Answer::failed_save, {"Save File"}, false, false, false},
    {Kind::document, Action::close_all, Answer::no, {}, false, false, true},
};

class CloseSequenceTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        window_->show();
        ASSERT_TRUE(QDir().mkpath(to_qstring(path("docs"))));
        ASSERT_TRUE(QDir().mkpath(to_qstring(path("files"))));
        document = path("docs/plan.vrn");
        file_write_whole_text(document, util_format(new_document_template, {format_release_current}));
        file_write_whole_text(path("other.vrn"), util_format(new_document_template, {format_release_current}));
        ASSERT_EQ(file_open_document(prog(), document), OpenResult::opened);
        add_object(1, "Plan");
        file_clear_document_changed(prog());
        boxes().shown.clear();
    }
    void TearDown() override {
        prog().registry.tw_inst.clear();
        prog().registry.focused_tw.clear();
    }
    TextWindow* open_plain(uint16_t id, const std::string& file, int32_t kind) {
        prog().services.text_file_windows->tw_open(id, file, kind);
        const TextWindowRec* last = prog().registry.tw_inst.last();
        return last ? tw_window_of(last->window) : nullptr;
    }
    RichWindow* open_rich(const std::string& file) {
        prog().services.text_file_windows->rich_open(0, file, 0);
        const TextWindowRec* last = prog().registry.tw_inst.last();
        return last ? rich_window_of(last->window) : nullptr;
    }
    static void type(RichWindow* w, const std::string& text) {
        QTextCursor c = w->control().textCursor();
        c.setPosition(0);
        c.insertText(to_qstring(text));
    }
    // The titles of the boxes shown, the first n of them.
    std::vector<std::string> titles(size_t n) {
        std::vector<std::string> t;
        for (const auto& b : boxes().shown)
            if (t.size() < n) t.push_back(b.title);
        return t;
    }
    // Runs the action; true when it went on.
    bool act(Action action) {
        switch (action) {
        case Action::open_other:
            file_open_document(prog(), path("other.vrn"));
            return current() == path("other.vrn");
        case Action::quit:
            app_send_menu_command(prog(), mid_exit);
            return window_->is_destroyed();
        case Action::close_all:
            send(mid_close_windows);
            return prog().registry.tw_inst.empty();
        }
        return false;
    }
    static int answer_of(Answer a) {
        if (a == Answer::no) return msg_answer_no;
        return a == Answer::cancel ? msg_answer_cancel : msg_answer_yes;
    }

    std::string document;
};

class CloseSequenceTable : public CloseSequenceTest, public ::testing::WithParamInterface<Row> {};

TEST_P(CloseSequenceTable, EachEditedWindowAndTheDocumentAreAnsweredInTurn) {
    const Row& row = GetParam();
    // The edit.
    std::string file;
    QWidget* window = nullptr;
    std::function<bool()> holds_edit;
    switch (row.kind) {
    case Kind::plain_file: {
        file = path("files/notes.txt");
        write_bytes(file, "first line\r\n");
        TextWindow* w = open_plain(0, file, tw_kind_text_file);
        ASSERT_TRUE(w);
        w->editor().paste_at(1, typed);
        window = w;
        holds_edit = [w] { return w->editor().stored_text().find(typed) != std::string::npos; };
        break;
    }
    case Kind::rich_file: {
        file = path("files/notes.rtf");
        write_bytes(file, close_test_rtf);
        RichWindow* w = open_rich(file);
        ASSERT_TRUE(w);
        type(w, typed);
        window = w;
        holds_edit = [w] { return from_qstring(w->control().toPlainText()).find(typed) != std::string::npos; };
        break;
    }
    case Kind::object_window: {
        TextWindow* w = open_plain(1, "", kind_object);
        ASSERT_TRUE(w);
        w->editor().paste_at(1, typed);
        window = w;
        holds_edit = [w] { return w->editor().stored_text().find(typed) != std::string::npos; };
        break;
    }
    case Kind::document:
        add_object(2, typed);
        file_mark_document_changed(prog());
        break;
    }
    const QPointer<QWidget> guard(window);
    const std::string before = file.empty() ? "" : read_bytes(file);
    // A save that fails: the folder of the file written is gone.
    const bool document_written = row.kind == Kind::object_window || row.kind == Kind::document;
    if (row.answer == Answer::failed_save) {
        if (document_written) {
            ASSERT_TRUE(QFile::remove(to_qstring(document)));
            ASSERT_TRUE(QDir().rmdir(to_qstring(path("docs"))));
        } else {
            ASSERT_TRUE(QDir(to_qstring(path("files"))).removeRecursively());
        }
    }
    boxes().answers = {answer_of(row.answer)};

    EXPECT_EQ(act(row.action), row.went_on);

    // The questions, then only the report of a failed save.
    const bool reported = row.answer == Answer::failed_save;
    EXPECT_EQ(titles(row.asked.size()), row.asked);
    EXPECT_EQ(boxes().shown.size(), row.asked.size() + (reported ? 1 : 0));
    if (document_written) {
        EXPECT_EQ(read_bytes(document).find(typed) != std::string::npos, row.written);
    } else if (row.written) {
        const std::string now = row.kind == Kind::rich_file ? rtf_plain_text(read_bytes(file)) : read_bytes(file);
        EXPECT_NE(now.find(typed), std::string::npos) << now;
    } else if (row.answer != Answer::failed_save) {
        EXPECT_EQ(read_bytes(file), before);
    }
    EXPECT_EQ(guard && tw_record_of(prog(), guard) != nullptr, row.window_open);
    if (row.window_open) {
        EXPECT_TRUE(guard->isVisible());
        EXPECT_TRUE(holds_edit());
    }
    if (!row.went_on) {
        // Nothing opened, nothing quit, and what the user typed is kept: in
        // its window, or in the open document, which is still changed.
        EXPECT_EQ(current(), document);
        EXPECT_FALSE(window_->is_destroyed());
        if (!row.window_open) {
            EXPECT_TRUE(file_document_changed(prog()));
            if (row.kind == Kind::object_window)
                EXPECT_NE(doc_get_object_ext(prog().doc, 1).value_or("").find(typed), std::string::npos);
            else EXPECT_TRUE(has_object(2));
        }
    }
}

// Exit, No to the document, Cancel at a text window: the program keeps
// running with its main window and the text window; nothing is left
// behind without its main window.
TEST_F(CloseSequenceTest, ExitAnsweredNoThenCancelAtAWindowKeepsTheMainWindowAndTheWindow) {
    const std::string file = path("files/notes.txt");
    write_bytes(file, "first line\r\n");
    TextWindow* w = open_plain(0, file, tw_kind_text_file);
    ASSERT_TRUE(w);
    w->editor().paste_at(1, typed);
    file_mark_document_changed(prog());
    boxes().answers = {msg_answer_no, msg_answer_cancel};
    EXPECT_FALSE(act(Action::quit));
    EXPECT_EQ(titles(3), (std::vector<std::string>{"Save File", "File Changed"}));
    EXPECT_TRUE(window_->isVisible());
    ASSERT_TRUE(tw_record_of(prog(), w));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(read_bytes(file), "first line\r\n");
    // Exit again: the same questions, and now the program ends with no
    // window left open.
    const QPointer<TextWindow> guard(w);
    boxes().answers = {msg_answer_no, msg_answer_no};
    EXPECT_TRUE(act(Action::quit));
    EXPECT_TRUE(prog().registry.tw_inst.empty());
    EXPECT_TRUE(!guard || !guard->isVisible());
}

// Open another document, Yes to the diagram, Cancel at the file window:
// nothing is saved, nothing opened, and the save is not attempted while the
// window is open ("Close all Textwindows before Save" is not shown).
TEST_F(CloseSequenceTest, YesToTheDocumentThenCancelAtAWindowOpensAndSavesNothing) {
    const std::string file = path("files/notes.rtf");
    write_bytes(file, close_test_rtf);
    RichWindow* w = open_rich(file);
    ASSERT_TRUE(w);
    type(w, typed);
    add_object(2, "Diagram edit");
    file_mark_document_changed(prog());
    const std::string saved = read_bytes(document);
    boxes().answers = {msg_answer_yes, msg_answer_cancel};
    EXPECT_EQ(file_open_document(prog(), path("other.vrn")), OpenResult::cancelled);
    EXPECT_EQ(titles(3), (std::vector<std::string>{"Save File", "Save File"}));
    EXPECT_EQ(current(), document);
    EXPECT_TRUE(has_object(2));
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(read_bytes(document), saved);
    EXPECT_EQ(read_bytes(file), close_test_rtf);
    ASSERT_TRUE(tw_record_of(prog(), w));
    EXPECT_NE(from_qstring(w->control().toPlainText()).find(typed), std::string::npos);
}

// Every question comes before anything is written or closed: a Cancel at
// the second window leaves the first, answered Yes, open and unwritten.
TEST_F(CloseSequenceTest, ACancelAtALaterWindowLeavesTheEarlierOnesOpenAndUnwritten) {
    const std::string first = path("files/first.txt");
    const std::string second = path("files/second.rtf");
    write_bytes(first, "one\r\n");
    write_bytes(second, close_test_rtf);
    TextWindow* a = open_plain(1, "", kind_object);
    TextWindow* b = open_plain(0, first, tw_kind_text_file);
    RichWindow* c = open_rich(second);
    ASSERT_TRUE(a && b && c);
    a->editor().paste_at(1, typed);
    b->editor().paste_at(1, typed);
    type(c, typed);
    boxes().answers = {msg_answer_yes, msg_answer_cancel};
    send(mid_close_windows);
    EXPECT_EQ(titles(3), (std::vector<std::string>{"File Changed", "Save File"}));
    EXPECT_EQ(prog().registry.tw_inst.size(), 3u);
    EXPECT_EQ(read_bytes(first), "one\r\n");
    EXPECT_EQ(doc_get_object_ext(prog().doc, 1).value_or(""), "");
    EXPECT_TRUE(b->editor().is_modified());
    // Answered through, the files are written and the windows close in
    // their order, the object's text going back into the object.
    boxes().answers = {msg_answer_yes, msg_answer_no};
    send(mid_close_windows);
    EXPECT_TRUE(prog().registry.tw_inst.empty());
    EXPECT_NE(read_bytes(first).find(typed), std::string::npos);
    EXPECT_EQ(read_bytes(second), close_test_rtf);
    EXPECT_NE(doc_get_object_ext(prog().doc, 1).value_or("").find(typed), std::string::npos);
}

std::string row_name(const ::testing::TestParamInfo<Row>& info) {
    std::string n = std::string(name_of(info.param.kind)) + "_" + name_of(info.param.action) + "_" +
                    name_of(info.param.answer);
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseSequenceTable, ::testing::ValuesIn(rows), row_name);

}  // namespace
}  // namespace vp::test
