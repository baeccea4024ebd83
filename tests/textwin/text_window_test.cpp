// The plain text windows in the started program: opening and raising,
// storing an object's text as an undo step, saving files with their .BAK,
// and each command through the window's handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QMouseEvent>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <set>

#include "commands/commands_fixture.h"
#include "dialog_driver.h"
#include "odd_entries.h"
#include "textwin/file_bytes.h"
#include "files/file_io.h"
#include "files/save.h"
#include "files/settings.h"
#include "files/spelling_service.h"
#include "files/text_file_window_service.h"
#include "furniture/label_box.h"
#include "objects/objects_state.h"
#include "platform/dialogs.h"
#include "formats/data_limits.h"
#include "formats/facts.h"
#include "furniture/status_window.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "view/view_events.h"
#include "view/label_box_service.h"
#include "view/view_facts.h"
#include "view/view_widget.h"
#include "view/view_window.h"
#include "objects/objects_state.h"

namespace vp::test {
namespace {

const std::string tw_plan_field = std::string("see \x0bplan\x0e") + "Budget\x0f now";

class TextWindowTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        add_object(1, "Plan");
        set_text(1, tw_plan_field);
        add_object(2, "Budget");
        add_object(3, "Notes");
        set_text(3, "the Budget is tight");
    }
    void set_text(uint16_t id, const std::string& text) {
        JRec o = *doc_get_object(prog().doc, id);
        o.ext = text;
        prog().doc.j.remove_all([id](const JRec& r) { return r.id == id; });
        prog().doc.j.append(o);
    }
    TextWindow* open(uint16_t id, const std::string& file = "", int32_t kind = tw_kind_object) {
        prog().services.text_file_windows->tw_open(id, file, kind);
        const TextWindowRec* last = prog().registry.tw_inst.last();
        return last ? tw_window_of(last->window) : nullptr;
    }
    std::vector<TextWindowRec> records() { return prog().registry.tw_inst.to_vector(); }
    // A command given in the window, as its menus and keys give it.
    void command(TextWindow* w, int32_t id) { w->deliver(Event::menu(id)); }
    void focus(TextWindow* w) { w->deliver(Event::of(e_getfocus)); }
    std::string object_text(uint16_t id) { return doc_get_object_ext(prog().doc, id).value_or("<none>"); }

    // Lines of 101 bytes on the disk (CR LF), enough of them that a file
    // "earlier\r\n" with them after its first line is larger than most.
    static std::string lines_past(uint64_t most) {
        const std::string line = std::string(99, 'x') + "\n";
        std::string more;
        while (9 + more.size() + more.size() / 100 <= most) more += line;
        return more;
    }
    // The message of a data file not written past its reader's limit.
    static std::string not_saved(const std::string& name, uint64_t most) {
        return "File " + name + " was not saved: it would be larger than " + std::to_string(most / mib) +
               " MiB, the most the program reads of a file of its kind.";
    }

    static constexpr int32_t tw_kind_object = 1;
};

TEST_F(TextWindowTest, ALabelBoxLeftForATextWindowKeepsTheRenameTypedIntoIt) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    const auto box = [&] { return textbox_window(prog()); };
    // A rename typed into the box is stored as Enter stores it.
    prog().services.label_box->textbox_open(nullptr, 1, 2, 0, false);
    ASSERT_TRUE(box());
    box()->edit()->selectAll();
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("Costs"));
    QCoreApplication::sendEvent(box()->edit(), &typed);
    focus(w);
    EXPECT_FALSE(box());
    EXPECT_EQ(doc_get_object_text(prog().doc, 2), "Costs");
    EXPECT_EQ(undo_name(), "Change ID");
    // A box holding the object's own name closes as Esc closes it.
    prog().services.label_box->textbox_open(nullptr, 1, 3, 0, false);
    ASSERT_TRUE(box());
    focus(w);
    EXPECT_FALSE(box());
    EXPECT_EQ(doc_get_object_text(prog().doc, 3), "Notes");
    EXPECT_EQ(undo_name(), "Change ID");
}

TEST_F(TextWindowTest, AnObjectWindowShowsItsTextAndIsRaisedRatherThanOpenedTwice) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "Plan");
    EXPECT_EQ(w->editor().stored_text(), tw_plan_field);
    EXPECT_EQ(w->editor().toPlainText(), QStringLiteral("see plan now"));
    TextWindow* other = open(3);
    ASSERT_TRUE(other);
    EXPECT_EQ(open(1), w);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0].window, other);
    EXPECT_EQ(records()[1], (TextWindowRec{w, 1, tw_kind_object}));
    // An object that does not exist opens nothing.
    prog().services.text_file_windows->tw_open(77, "", tw_kind_object);
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(TextWindowTest, TheCaretPlaceAWindowShowsInTheStatusWindowGoesWhenItCloses) {
    TextWindow* w = open(3);
    ASSERT_TRUE(w);
    Event click = Event::of(e_mousedown);
    click.buttons = mouse_left;
    w->deliver(click);
    EXPECT_EQ(status_description(prog()), "Row=1  Col=1  Pos=1");
    ASSERT_TRUE(w->request_close());
    EXPECT_EQ(status_description(prog()), "");
}

TEST_F(TextWindowTest, ClosingAnObjectWindowStoresItsTextAsTheStepChangeText) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    mark(2);
    w->editor().paste_at(1, "About ");
    w->editor().select(1, 6);
    ASSERT_TRUE(w->editor().make_field("Budget"));
    file_clear_document_changed(prog());
    EXPECT_TRUE(w->close());
    EXPECT_EQ(object_text(1), "\x0b" "About\x0e" "Budget\x0f " + tw_plan_field);
    EXPECT_NE(doc_get_object(prog().doc, 1)->text_window_place, 0u);
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    EXPECT_TRUE(file_document_changed(prog()));
    ASSERT_TRUE(prog().undo.last_do.first());
    EXPECT_EQ(prog().undo.last_do.first()->name, "Change Text");
    send(mid_undo);
    EXPECT_EQ(object_text(1), tw_plan_field);
}

TEST_F(TextWindowTest, AnUnchangedWindowAtItsStoredPlaceLeavesTheDocumentAlone) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w && w->close());
    QApplication::processEvents();
    file_clear_document_changed(prog());
    prog().undo.last_do.clear();
    w = open(1);
    ASSERT_TRUE(w && w->close());
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_TRUE(prog().undo.last_do.empty());
}

TEST_F(TextWindowTest, ViewingTheTextsLeavesTheDocumentUnchangedInItsOrderAndRemembersWhereTheWindowsStood) {
    // Open Windows (Ctrl+K), one window moved, Close Windows (Esc), nothing
    // typed.
    file_clear_document_changed(prog());
    prog().undo.last_do.clear();
    const std::vector<JRec> before = prog().doc.j.to_vector();
    send(mid_open_windows);
    // The objects with a text: Plan and Notes.
    std::set<uint16_t> viewed;
    for (const TextWindowRec& r : records()) viewed.insert(r.object_id);
    ASSERT_EQ(viewed, (std::set<uint16_t>{1, 3}));
    QWidget* moved = records()[0].window;
    const uint16_t moved_id = records()[0].object_id;
    moved->move(moved->pos() + QPoint(80, 40));
    const uint32_t place = tw_window_layout(prog(), *moved);
    send(mid_close_windows);
    QApplication::processEvents();
    EXPECT_TRUE(records().empty());
    EXPECT_FALSE(file_document_changed(prog()));
    EXPECT_TRUE(prog().undo.last_do.empty());
    // Every record where it stood, as it was but for its window's place.
    const std::vector<JRec> after = prog().doc.j.to_vector();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        JRec was = before[i];
        was.text_window_place = after[i].text_window_place;
        EXPECT_EQ(after[i], was) << i;
        EXPECT_EQ(after[i].text_window_place != 0, viewed.count(after[i].id) == 1) << i;
    }
    EXPECT_EQ(doc_get_object(prog().doc, moved_id)->text_window_place, place);
    // The window opens again where it was left.
    TextWindow* again = open(moved_id);
    ASSERT_TRUE(again);
    EXPECT_EQ(tw_window_layout(prog(), *again), place);
    ASSERT_TRUE(again->close());
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(TextWindowTest, UndoAndRedoOfAnEarlierStepKeepOneRecordOfAnObjectWhoseWindowMovedSince) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    w->editor().paste_at(1, "New ");
    ASSERT_TRUE(w->close());
    const std::string edited = object_text(1);
    ASSERT_EQ(prog().undo.last_do.first()->name, "Change Text");
    // Moved after the step: the place is remembered, the step stays the
    // last.
    w = open(1);
    ASSERT_TRUE(w);
    w->move(w->pos() + QPoint(64, 32));
    const uint32_t place = tw_window_layout(prog(), *w);
    ASSERT_TRUE(w->close());
    ASSERT_EQ(prog().undo.last_do.first()->name, "Change Text");
    const auto records_of_1 = [&] { return prog().doc.j.count_where([](const JRec& r) { return r.id == 1; }); };
    send(mid_undo);
    EXPECT_EQ(records_of_1(), 1u);
    EXPECT_EQ(object_text(1), tw_plan_field);
    EXPECT_EQ(doc_get_object(prog().doc, 1)->text_window_place, place);
    send(mid_redo);
    EXPECT_EQ(records_of_1(), 1u);
    EXPECT_EQ(object_text(1), edited);
    EXPECT_EQ(doc_get_object(prog().doc, 1)->text_window_place, place);
}

TEST_F(TextWindowTest, AUtf8FileOpensAndIsSavedAsUtf8AndOtherFilesKeepTheirBytes) {
    struct Case {
        const char* file;
        std::string bytes;
        QString shown;
        bool utf8;
    };
    const Case cases[] = {
        {"utf8.txt", "Gr\xc3\xbc\xc3\x9f" "e \xd0\xbf\xd1\x80\xd0\xb8 \xe2\x82\xac\r\n", u"Grüße при €\n"_qs, true},
        {"bom.txt", "\xef\xbb\xbfna\xc3\xafve\r\n", u"naïve\n"_qs, true},
        {"bom_only_ascii.txt", "\xef\xbb\xbfplain\r\n", u"plain\n"_qs, true},
        {"western.txt", "caf\xe9 \x80\r\n", u"café €\n"_qs, false},
        {"ascii.txt", "plain\r\n", u"plain\n"_qs, false},
        {"broken_utf8.txt", "\xc3\x28 x\r\n", u"Ã( x\n"_qs, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = path(c.file);
        write_bytes(name, c.bytes);
        TextWindow* w = open(0, name, tw_kind_text_file);
        ASSERT_TRUE(w);
        HyperEditor& ed = w->editor();
        EXPECT_EQ(ed.toPlainText(), c.shown);
        EXPECT_EQ(ed.utf8(), c.utf8);
        // Saved unedited, the file keeps its bytes.
        command(w, mid_save);
        EXPECT_EQ(read_bytes(name), c.bytes);
        if (!c.utf8) continue;
        // Typed characters of any script are kept, and positions count
        // characters on the screen against bytes in the stored text.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, u"Ж→"_qs);
        QTextCursor start = ed.textCursor();
        start.movePosition(QTextCursor::Start);
        ed.setTextCursor(start);
        boxes().shown.clear();
        QApplication::sendEvent(&ed, &key);
        EXPECT_TRUE(boxes().shown.empty());
        EXPECT_EQ(ed.caret(), 1 + 5);  // two bytes of Ж, three of →
        ed.select(1, 6);
        EXPECT_EQ(ed.textCursor().selectedText(), u"Ж→"_qs);
        command(w, mid_save);
        const std::string bom = c.bytes.starts_with("\xef\xbb\xbf") ? "\xef\xbb\xbf" : "";
        EXPECT_EQ(read_bytes(name), bom + "\xd0\x96\xe2\x86\x92" + c.bytes.substr(bom.size()));
    }
}

TEST_F(TextWindowTest, AWindows1252TextRefusesOtherCharactersAtTypingAndSaving) {
    const std::string name = path("western.txt");
    write_bytes(name, "caf\xe9\r\n");
    TextWindow* w = open(0, name, tw_kind_text_file);
    ASSERT_TRUE(w);
    HyperEditor& ed = w->editor();
    struct Case {
        QString typed;
        std::vector<std::string> messages;  // none: the text is typed
    };
    const Case cases[] = {
        {u"é€"_qs, {}},
        {u"Ж"_qs, {"This text holds Windows-1252 characters only: U+0416 cannot be typed into it."}},
        {u"a\U0001F600"_qs, {"This text holds Windows-1252 characters only: U+1F600 cannot be typed into it."}},
        {u"x"_qs, {}},
    };
    QString expected = ed.toPlainText();
    for (const Case& c : cases) {
        boxes().shown.clear();
        QTextCursor end = ed.textCursor();
        end.movePosition(QTextCursor::End);
        ed.setTextCursor(end);
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, c.typed);
        QApplication::sendEvent(&ed, &key);
        if (c.messages.empty()) expected += c.typed;
        EXPECT_EQ(ed.toPlainText(), expected) << c.typed.toStdString();
        EXPECT_EQ(boxes().texts(), c.messages) << c.typed.toStdString();
    }
    // Pasting such a character is refused as well.
    QGuiApplication::clipboard()->setText(u"ok Ж"_qs);
    boxes().shown.clear();
    ed.paste();
    EXPECT_EQ(ed.toPlainText(), expected);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"This text holds Windows-1252 characters only: U+0416 cannot be typed into it."});
    // A character that came in all the same is reported at saving, and
    // the file is not written with '?' in its place.
    QTextCursor c = ed.textCursor();
    c.insertText(u"Ω"_qs);
    command(w, mid_save);
    EXPECT_EQ(read_bytes(name), "caf\xe9\r\n");
    EXPECT_EQ(boxes().texts().back(),
              "File " + name + " was not saved: its text holds U+03A9, which Windows-1252 cannot store");
    EXPECT_TRUE(ed.is_modified());
}

TEST_F(TextWindowTest, SavingATextFileKeepsTheOldOneAsBak) {
    const std::string name = path("Notes.txt");
    write_bytes(name, "old\r\n");
    TextWindow* w = open(0, name, tw_kind_text_file);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), name);
    w->editor().paste_at(5, "new \x0b" "field\x0e" "hidden\x0f\n");
    command(w, mid_save);
    EXPECT_EQ(read_bytes(name), "old\r\nnew \x0b" "field\x0ehidden\x0f\r\n");
    EXPECT_EQ(read_bytes(path("Notes.BAK")), "old\r\n");
    EXPECT_FALSE(w->editor().is_modified());
    EXPECT_EQ(boxes().texts().back(), "File " + name + " is saved to disk");
}

// A window on a file the program reads as its own data does not write it
// larger than its reader takes: a checklist (".l") or knowledge file
// (".kba") in any folder, the Dictionary Editor's custom dictionary, the
// settings, the check marks, the error texts and the common words of the
// program folder, and the custom dictionary where its setting puts it keep
// the earlier file, the window its text, and the message says why. A plain
// text file of the same size is written, and so is a file outside the
// program folder that merely has a data file's name.
TEST_F(TextWindowTest, AWindowDoesNotWriteADataFileLargerThanItsReaderTakes) {
    ASSERT_TRUE(QDir().mkpath(to_qstring(path("work"))));
    file_set_setting_string(prog(), "CustDictionary", path("work/words.txt"));
    struct Case {
        const char* file;
        int32_t kind;
        uint64_t most;  // what the program reads of such a file
        bool written;
    };
    const Case cases[] = {
        {"list.l", tw_kind_text_file, data_limit_knowledge, false},
        {"Questions.KBA", tw_kind_text_file, data_limit_knowledge, false},
        {"words.dic", tw_kind_dictionary, data_limit_custom_words, false},
        {"notes.txt", tw_kind_text_file, data_limit_knowledge, true},
        {"vornmind.ini", tw_kind_text_file, data_limit_settings, false},
        {"vornmind.chk", tw_kind_text_file, data_limit_check_marks, false},
        {"error.txt", tw_kind_text_file, data_limit_error_texts, false},
        {"comwords.txt", tw_kind_text_file, data_limit_common_words, false},
        {"work/words.txt", tw_kind_text_file, data_limit_custom_words, false},
        {"work/vornmind.ini", tw_kind_text_file, data_limit_settings, true},
        {"work/error.txt", tw_kind_text_file, data_limit_error_texts, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = path(c.file);
        write_bytes(name, "earlier\r\n");
        TextWindow* w = open(0, name, c.kind);
        ASSERT_TRUE(w);
        const std::string more = lines_past(c.most);
        ASSERT_TRUE(w->editor().paste_at(8, more));
        boxes().shown.clear();
        command(w, mid_save);
        if (c.written) {
            EXPECT_EQ(read_bytes(name).size(), 9 + more.size() + more.size() / 100);
            EXPECT_FALSE(w->editor().is_modified());
        } else {
            const std::string bytes = read_bytes(name);
            EXPECT_TRUE(bytes == "earlier\r\n") << "written, " << bytes.size() << " bytes";
            EXPECT_TRUE(w->editor().is_modified());
            EXPECT_EQ(boxes().texts(), std::vector<std::string>{not_saved(name, c.most)});
        }
        w->editor().clear_modified();
        ASSERT_TRUE(w->close());
    }
}

// Save as to the name of one of the program's data files, which does not
// exist yet, keeps it within its reader's limit as Save does: no file is
// made, and the window keeps its text and its own name.
TEST_F(TextWindowTest, SaveAsToADataFilesNameKeepsItWithinItsReadersLimit) {
    ASSERT_TRUE(QDir().mkpath(to_qstring(path("work"))));
    const std::string notes = path("work/notes.txt");
    write_bytes(notes, "earlier\r\n");
    TextWindow* w = open(0, notes, tw_kind_text_file);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->editor().paste_at(8, lines_past(data_limit_common_words)));
    const std::string words = path("comwords.txt");
    choosers_->files = {words};
    boxes().shown.clear();
    command(w, mid_save_as);
    EXPECT_FALSE(QFileInfo::exists(to_qstring(words)));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{not_saved(words, data_limit_common_words)});
    EXPECT_TRUE(w->editor().is_modified());
    EXPECT_EQ(w->title(), notes);
    w->editor().clear_modified();
}

// What stands at the ".BAK" name and is no earlier copy of the user's
// stays; the save stops with the file as it was, the window keeps its text,
// and the report says that the file was not saved, naming its ".BAK".
TEST_F(TextWindowTest, SavingLeavesWhatIsNoEarlierCopyAtTheBakNameAndSaysSo) {
    int n = 0;
    for (const OddEntry& e : odd_entries) {
        SCOPED_TRACE(e.what);
        const std::string stem = path("Notes" + std::to_string(++n));
        const std::string name = stem + ".txt";
        const std::string bak = stem + ".BAK";
        write_bytes(name, "old\r\n");
        if (!make_odd_entry(e, bak)) continue;
        const std::optional<EntryState> before = entry_state(bak);
        TextWindow* w = open(0, name, tw_kind_text_file);
        ASSERT_TRUE(w);
        w->editor().paste_at(5, "new\n");
        boxes().shown.clear();
        command(w, mid_save);
        EXPECT_EQ(read_bytes(name), "old\r\n");
        EXPECT_EQ(entry_state(bak), before);
        EXPECT_TRUE(w->editor().is_modified());
        ASSERT_EQ(boxes().shown.size(), 1u) << boxes().texts().back();
        EXPECT_EQ(boxes().texts().front().rfind(
                      "File " + name + " was not saved: its backup copy " + bak + " could not be made ErrNo=7005", 0),
                  0u)
            << boxes().texts().front();
    }
}

TEST_F(TextWindowTest, ABrokenFileOpensAndSavingKeepsEveryOtherByte) {
    const std::string name = path("broken.txt");
    const std::string fixture = read_bytes(std::string(VORNPAD_FIXTURES) + "/text/broken_fields.txt");
    // A line longer than a 16-bit length or position can hold.
    const std::string long_line = std::string(70000, 'w') + "\n";
    write_bytes(name, fixture + long_line);
    TextWindow* w = open(0, name, tw_kind_text_file);
    ASSERT_TRUE(w);
    command(w, mid_save);
    const std::string expected = std::string("first\tline\r\n nul and \x81\x8d bytes\r\n open field\r\n") +
                                 "stray   and  \r\nok \x0bplan\x0e" "Budget\x0f done\r\n" +
                                 " nested \x0bx\x0eh\x0f\r\n" + std::string(70000, 'w') + "\r\n";
    EXPECT_EQ(read_bytes(name), expected);
    EXPECT_EQ(read_bytes(path("broken.BAK")), fixture + long_line);
}

TEST_F(TextWindowTest, AChangedFileWindowAsksAndStaysOpenWhenCancelled) {
    const std::string name = path("Ideas.txt");
    write_bytes(name, "one\r\n");
    TextWindow* w = open(0, name, tw_kind_text_file);
    ASSERT_TRUE(w);
    w->show();
    w->editor().paste_at(1, "zero\n");
    boxes().answers = {msg_answer_cancel};
    EXPECT_FALSE(w->close());
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, "File Changed");
    EXPECT_EQ(boxes().shown[0].text, "Save textfile ideas.txt ?");
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].kind, tw_kind_text_file);
    // Yes writes the file and closes the window.
    boxes().answers = {msg_answer_yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(read_bytes(name), "zero\r\none\r\n");
    EXPECT_TRUE(records().empty());
}

TEST_F(TextWindowTest, EscapeStopsClosingAtTheWindowWhoseQuestionWasCancelled) {
    const std::string name = path("Ideas.txt");
    write_bytes(name, "one\r\n");
    TextWindow* before = open(3);
    TextWindow* file = open(0, name, tw_kind_text_file);
    TextWindow* after = open(1);
    ASSERT_TRUE(before && file && after);
    file->editor().paste_at(1, "x");
    boxes().answers = {msg_answer_cancel};
    send(mid_close_windows);
    // Every question comes before anything closes: the Cancel keeps every
    // window open, the one before the cancelled one too.
    ASSERT_EQ(records().size(), 3u);
    EXPECT_TRUE(tw_record_of(prog(), before));
    EXPECT_TRUE(tw_record_of(prog(), file));
    EXPECT_TRUE(tw_record_of(prog(), after));
    EXPECT_EQ(boxes().shown.size(), 1u);
}

// Every file the program replaces: a write-protected one (in a folder that
// would allow replacing it) is refused as access denied, 7005, and stays as
// it was, without a backup copy made of it.
TEST_F(TextWindowTest, WriteProtectedFilesAreRefusedWith7005AndLeftByteForByte) {
    struct Case {
        std::string what;
        std::string file;  // the read-only file
        std::string named;  // the name the program writes to
        std::function<void(const std::string&)> write;
    };
    const auto save_as = [this](const std::string& name) { doc_save_or_export(prog(), name); };
    const std::vector<Case> cases = {
        {"document", "plan.vrn", "plan.vrn", save_as},
        {"document through a symbolic link", "real.vrn", "link.vrn", save_as},
        {"settings", "vornmind.ini", "vornmind.ini",
         [this](const std::string&) { file_save_settings(prog(), 0); }},
        {"text window", "Ideas.txt", "Ideas.txt",
         [this](const std::string& name) {
             TextWindow* w = open(0, name, tw_kind_text_file);
             ASSERT_TRUE(w);
             w->editor().paste_at(1, "more\n");
             command(w, mid_save);
             EXPECT_TRUE(w->editor().is_modified());
             w->editor().clear_modified();
             w->close();
         }},
    };
    const std::string old = "old\r\ncontents\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path(c.file);
        const std::string named = path(c.named);
        write_bytes(file, old);
        ASSERT_TRUE(QFile::setPermissions(to_qstring(file), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (named != file) ASSERT_TRUE(QFile::link(to_qstring(file), to_qstring(named)));
        boxes().shown.clear();
        c.write(named);
        const std::vector<std::string> texts = boxes().texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.rfind("Saving " + named + " ErrNo=7005 ", 0) == 0;
        })) << ::testing::PrintToString(texts);
        EXPECT_EQ(read_bytes(file), old);
        EXPECT_EQ(read_bytes(path(QFileInfo(to_qstring(c.named)).completeBaseName().toStdString() + ".BAK")),
                  "<missing>");
        QFile::setPermissions(to_qstring(file), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(TextWindowTest, SaveInAnObjectWindowSaysToCloseTheWindowsFirst) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    command(w, mid_save);
    EXPECT_EQ(boxes().texts().back(), "Close all Textwindows before Save");
}

TEST_F(TextWindowTest, HyperlinkToObjMakesAFieldLeadingToTheMarkedObject) {
    TextWindow* w = open(3);
    ASSERT_TRUE(w);
    w->editor().select(5, 11);  // "Budget"
    command(w, mid_hyperlink_to_object);
    EXPECT_EQ(boxes().texts().back(), "First mark one Object to be hyperlinked");
    mark(2);
    command(w, mid_hyperlink_to_object);
    EXPECT_EQ(w->editor().stored_text(), "the \x0b" "Budget\x0e" "Budget\x0f is tight");
}

TEST_F(TextWindowTest, DeleteAllHyperlinkLeavesTheVisibleTexts) {
    set_text(1, tw_plan_field + " \x0b" "a\x0e" "x\x0f \x0b\x0e" "mark\x0f!");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    command(w, mid_delete_all_hyperlinks);
    EXPECT_EQ(w->editor().stored_text(), "see plan now a !");
    // Delete Hyperlink with the field's visible text selected.
    w->editor().set_stored_text(tw_plan_field);
    w->editor().select(6, 10);
    command(w, mid_delete_hyperlink);
    EXPECT_EQ(w->editor().stored_text(), "see plan now");
}

TEST_F(TextWindowTest, SortAndCaseCommandsChangeTheSelection) {
    set_text(1, "pear\nApple\nbanana\nrest");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    w->editor().select(1, 19);
    command(w, mid_sort);
    EXPECT_EQ(w->editor().stored_text(), "\nApple\nbanana\npear\nrest");
    w->editor().select(20, 24);
    command(w, mid_upper_case);
    EXPECT_EQ(w->editor().stored_text(), "\nApple\nbanana\npear\nREST");
    // Sort without a selection goes to the main window, changing nothing here.
    w->editor().go_to(1);
    command(w, mid_sort);
    EXPECT_EQ(w->editor().stored_text(), "\nApple\nbanana\npear\nREST");
}

TEST_F(TextWindowTest, RepeatAfterTheContextMenusCutCutsAgain) {
    set_text(1, "one two three");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    w->editor().select(1, 5);
    command(w, mid_text_cut);
    EXPECT_EQ(app_prev_command(prog()), mid_cut);
    EXPECT_EQ(w->editor().stored_text(), "two three");
    w->editor().select(1, 5);
    command(w, mid_repeat);
    EXPECT_EQ(w->editor().stored_text(), "three");
}

TEST_F(TextWindowTest, InsertDateGivenInAWindowReachesItThroughTheMainWindow) {
    set_text(1, "");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    prog().registry.focused_tw.clear();
    send(mid_insert_date);
    EXPECT_EQ(boxes().texts().back(), "No Textwindow selected");
    focus(w);
    command(w, mid_insert_date);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(w->editor().stored_text(), std::to_string(today.year()) + "-" + std::to_string(today.month()) + "-" +
                                             std::to_string(today.day()));
}

TEST_F(TextWindowTest, TheViewTakingTheFocusClearsTheFocusedWindow) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    focus(w);
    ASSERT_EQ(prog().registry.focused_tw.size(), 1u);
    const ViewInstRec* view = prog().view.view_inst.first();
    ASSERT_TRUE(view && view->window);
    win_view_eh(prog(), *view->window, Event::of(e_getfocus));
    EXPECT_TRUE(prog().registry.focused_tw.empty());
}

// Counts the raises of the widget it watches.
class RaiseCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange) ++raises;
        return false;
    }
    int raises = 0;
};

TEST_F(TextWindowTest, AButtonReleaseInTheViewRaisesTheOpenTextWindows) {
    TextWindow* first = open(1);
    TextWindow* second = open(3);
    ASSERT_TRUE(first && second);
    RaiseCounter raised_first, raised_second;
    first->installEventFilter(&raised_first);
    second->installEventFilter(&raised_second);
    const ViewInstRec* view = prog().view.view_inst.first();
    ASSERT_TRUE(view);
    auto* view_widget = dynamic_cast<ViewWidget*>(view->window);
    ASSERT_TRUE(view_widget);
    QWidget* widget = view_widget->client();
    // A click on the empty background, away from every object.
    const QPoint at(widget->width() - 5, widget->height() - 5);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    EXPECT_EQ(raised_first.raises, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    EXPECT_EQ(raised_first.raises, 1);
    EXPECT_EQ(raised_second.raises, 1);
}

TEST_F(TextWindowTest, PromoteMakesChildObjectsOfTheSelectedLinesAndClosesTheWindows) {
    set_text(1, "keep\nalpha\nbeta\ngamma\n");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    // The children are placed beside the parent as the last paint drew it.
    prog().objects.objrect.append(ObjRectRec{1, 1, -50, 30, 50, -30});
    const size_t before = prog().doc.j.size();
    // The children are placed beside the parent where the last paint drew
    // it.
    prog().objects.objrect.append(ObjRectRec{1, 1, -50, 30, 50, -30});
    w->editor().select(6, 22);  // "alpha\nbeta\ngamma"
    command(w, mid_promote);
    EXPECT_EQ(prog().doc.j.size(), before + 3);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(object_text(1), "keep\n\n");
    EXPECT_TRUE(doc_find_object_by_text(prog().doc, "gamma"));
    EXPECT_TRUE(doc_get_link(prog().doc, 1, doc_find_object_by_text(prog().doc, "alpha")->id));
}

TEST_F(TextWindowTest, TheInsertTextDialogOpensOnceAndInsertsIntoTheFocusedWindow) {
    QFile::copy(QString(VORNPAD_DATA_DIR) + "/insert.kba", to_qstring(path("insert.kba")));
    set_text(1, "");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    focus(w);
    send(mid_insert);
    send(mid_insert);
    const std::vector<QWidget*> open_dialogs = app_find_modeless_dialogs(prog(), dlg_insert_text);
    ASSERT_EQ(open_dialogs.size(), 1u);
    Dialog* d = Dialog::of(open_dialogs[0]);
    ASSERT_TRUE(d);
    // The Ansi list first, its first item selected: the blank inserts nothing.
    EXPECT_EQ(d->items(10325).size(), 224u);
    d->select(10325, 65 - 32);
    d->notify(10328, ControlNotify::clicked);
    d->notify(10326, ControlNotify::clicked);
    // The operators.
    d->notify(10329, ControlNotify::clicked);
    EXPECT_EQ(d->items(10325).front(), "+ plus");
    d->notify(10328, ControlNotify::clicked);
    EXPECT_EQ(w->editor().stored_text(), "A(+");
    EXPECT_EQ(prog().textwin.prev_insert_type, 1);
}

TEST_F(TextWindowTest, EnterInATextWindowMakesOneLineBreakAndReachesTheMainWindow) {
    window_->show();
    set_text(1, "ab");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    w->editor().go_to(2);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&w->editor(), &press);
    QApplication::sendEvent(&w->editor(), &release);
    EXPECT_EQ(w->editor().stored_text(), "a\nb");
    EXPECT_EQ(app_prev_command(prog()), mid_centralize);
}

// The release of Enter makes the line break only when the window had its
// press: the Enter that closed a dialog over the window, or that was
// pressed elsewhere, leaves the text as it is.
TEST_F(TextWindowTest, AnEnterWhosePressWentElsewhereMakesNoLineBreak) {
    window_->show();
    const std::string name = path("Words.txt");
    write_bytes(name, "one two\r\n");
    TextWindow* w = open(0, name, tw_kind_text_file);
    ASSERT_TRUE(w);
    HyperEditor& ed = w->editor();
    const auto key = [](QWidget* to, QEvent::Type type) {
        QKeyEvent k(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(to, &k);
    };
    // Find Text closed with Enter: its press goes to the dialog, its
    // release to the window, where Find Text selected the word found.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        edit->setText(QStringLiteral("two"));
        key(edit, QEvent::KeyPress);
    });
    command(w, mid_find_text);
    key(&ed, QEvent::KeyRelease);
    EXPECT_EQ(ed.stored_text(), "one two\n");
    EXPECT_EQ(ed.textCursor().selectedText(), QStringLiteral("two"));
    EXPECT_FALSE(ed.is_modified());
    // Pressed over the diagram, released over the window.
    ed.go_to(4);
    key(window_.get(), QEvent::KeyPress);
    key(&ed, QEvent::KeyRelease);
    EXPECT_EQ(ed.stored_text(), "one two\n");
    // Pressed in the window, which then lost the keyboard to a box and got
    // it back before the release.
    key(&ed, QEvent::KeyPress);
    focus(w);
    key(&ed, QEvent::KeyRelease);
    EXPECT_EQ(ed.stored_text(), "one two\n");
    // Its own press and release: one line break.
    key(&ed, QEvent::KeyPress);
    key(&ed, QEvent::KeyRelease);
    EXPECT_EQ(ed.stored_text(), "one\n two\n");
    key(&ed, QEvent::KeyRelease);
    EXPECT_EQ(ed.stored_text(), "one\n two\n");
    ed.clear_modified();
}

// A file window's text is its file's: what is done in it leaves the
// document as it was. An object window's text is the document's: an edit
// of it changes the document, a key that only moves the caret or selects
// does not.
TEST_F(TextWindowTest, EditsInAFileWindowLeaveTheDocumentUnchangedAndInAnObjectWindowChangeIt) {
    window_->show();
    const std::string name = path("Notes.txt");
    write_bytes(name, "notes\r\n");
    struct Case {
        const char* what;
        std::function<void(TextWindow*)> edit;
        bool edits;
    };
    const auto press = [](TextWindow* w, Qt::Key k, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(&w->editor(), &e);
    };
    const Case cases[] = {
        {"a typed letter", [&](TextWindow* w) { press(w, Qt::Key_X, QStringLiteral("x")); }, true},
        {"an arrow key", [&](TextWindow* w) { press(w, Qt::Key_Left, QString()); }, false},
        {"Select all Texts", [&](TextWindow* w) { command(w, mid_select_texts); }, false},
        {"Paste",
         [&](TextWindow* w) {
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
             command(w, mid_paste);
         },
         true},
        {"Upper Case",
         [&](TextWindow* w) {
             w->editor().select(1, 4);
             command(w, mid_upper_case);
         },
         true},
        {"Insert Date",
         [&](TextWindow* w) {
             focus(w);
             command(w, mid_insert_date);
         },
         true},
    };
    for (const Case& c : cases)
        for (const bool object_window : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (object_window ? " in an object window" : " in a file window"));
            TextWindow* w = object_window ? open(3) : open(0, name, tw_kind_text_file);
            ASSERT_TRUE(w);
            file_clear_document_changed(prog());
            c.edit(w);
            EXPECT_EQ(file_document_changed(prog()), object_window && c.edits);
            w->editor().clear_modified();
            w->close();
            QApplication::processEvents();
        }
}

TEST_F(TextWindowTest, EditHyperlinkGivesTheFieldTheHiddenTextOfTheDialog) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    w->editor().go_to(7);  // between "p" and "l"
    std::string caption;
    while_modal(
        [&](Dialog& d) {
            caption = from_qstring(d.windowTitle());
            EXPECT_EQ(d.text(10197), "Budget");
            d.set_text(10197, "Costs");
            click(d, 1);
        },
        [&] { return w->deliver(Event::menu(mid_edit_hyperlink)); });
    EXPECT_EQ(caption, "Hypertext Field: plan");
    EXPECT_EQ(w->editor().stored_text(), "see \x0bplan\x0e" "Costs\x0f now");
}

TEST_F(TextWindowTest, FollowingAFieldRunsTheActionOfTheObjectItNames) {
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    w->editor().go_to(7);
    EXPECT_TRUE(w->deliver(Event::user(tw_ev_follow_field, 0)));
    // The action runs once the double click has been handled.
    EXPECT_EQ(records().size(), 1u);
    QApplication::processEvents();
    ASSERT_FALSE(records().empty());
    EXPECT_EQ(records().back().object_id, 2);
}

TEST_F(TextWindowTest, FollowingAFieldWithoutItsObjectOpensTheTextsThatHoldIt) {
    set_text(1, "why \x0bso\x0e" "tight\x0f?");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    w->editor().go_to(7);
    EXPECT_TRUE(w->deliver(Event::user(tw_ev_follow_field, 0)));
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1].object_id, 3);
    TextWindow* opened = tw_window_of(records()[1].window);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->editor().caret(), 15);
}

TEST_F(TextWindowTest, FollowingASpellingMarkOpensTheHiddenTextDialog) {
    set_text(1, "a \x0bwrod\x0e\x0f b");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    w->editor().go_to(5);
    const bool followed = while_modal([&](Dialog& d) { click(d, 2); },
                                      [&] { return w->deliver(Event::user(tw_ev_follow_field, 0)); });
    EXPECT_FALSE(followed);
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(TextWindowTest, SizingANearlyEmptyWindowSetsTheSizeOfNewObjectWindows) {
    set_text(3, "");
    TextWindow* w = open(3);
    ASSERT_TRUE(w);
    w->resize(410, 250);
    EXPECT_EQ(prog().textwin.default_width, w->frameGeometry().width());
    EXPECT_EQ(prog().textwin.default_height, w->frameGeometry().height());
    TextWindow* longer = open(1);
    ASSERT_TRUE(longer);
    longer->resize(200, 100);
    EXPECT_EQ(prog().textwin.default_width, w->frameGeometry().width());
}

TEST_F(TextWindowTest, SaveOfAnUntitledFileAsksForItsNameAndLaterSavesGoThere) {
    send(mid_hypertext_editor);
    ASSERT_EQ(records().size(), 1u);
    TextWindow* w = tw_window_of(records()[0].window);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), path("untitled.txt"));
    w->editor().paste_at(1, "first\n");
    // Cancelled: nothing is written, nothing shown.
    command(w, mid_save);
    ASSERT_EQ(choosers_->asked.size(), 1u);
    EXPECT_EQ(choosers_->asked[0].title, "Save as Filename:");
    EXPECT_EQ(choosers_->asked[0].initial_name, "*.txt");
    EXPECT_TRUE(w->editor().is_modified());
    EXPECT_TRUE(boxes().shown.empty());
    choosers_->files.push_back(path("Ideas"));
    command(w, mid_save);
    EXPECT_EQ(read_bytes(path("Ideas.txt")), "first\r\n");
    EXPECT_EQ(w->title(), path("Ideas.txt"));
    EXPECT_FALSE(w->editor().is_modified());
    w->editor().paste_at(7, "second\n");
    command(w, mid_save);
    EXPECT_EQ(read_bytes(path("Ideas.txt")), "first\r\nsecond\r\n");
    EXPECT_EQ(read_bytes(path("Ideas.BAK")), "first\r\n");
}

TEST_F(TextWindowTest, TheSameFileOpensInTwoWindows) {
    const std::string name = path("twice.txt");
    write_bytes(name, "x\r\n");
    TextWindow* a = open(0, name, tw_kind_text_file);
    TextWindow* b = open(0, name, tw_kind_text_file);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(records().size(), 2u);
    // A file that cannot be read opens nothing.
    EXPECT_EQ(open(0, path("missing.txt"), tw_kind_text_file), b);
    EXPECT_EQ(records().size(), 2u);
    EXPECT_NE(boxes().texts().back().find("Loading"), std::string::npos);
}

TEST_F(TextWindowTest, AReadOnlyObjectsWindowRefusesEveryChange) {
    JRec o = *doc_get_object(prog().doc, 3);
    o.flags |= 0x0008;
    prog().doc.j.remove_all([](const JRec& r) { return r.id == 3; });
    prog().doc.j.append(o);
    TextWindow* w = open(3);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->editor().isReadOnly());
    w->editor().select(1, 4);
    command(w, mid_upper_case);
    ASSERT_FALSE(boxes().shown.empty());
    EXPECT_NE(boxes().texts().back().find("6910"), std::string::npos);
    focus(w);
    tw_insert_text(prog(), "more");
    EXPECT_EQ(w->editor().stored_text(), "the Budget is tight");
}

TEST_F(TextWindowTest, YesInAChangedSourceEditorWritesTheDocumentAndReadsItAgain) {
    const std::string doc = current();
    ASSERT_FALSE(doc.empty());
    send(mid_source_editor);
    ASSERT_EQ(records().size(), 1u);
    TextWindow* w = tw_window_of(records()[0].window);
    ASSERT_TRUE(w);
    EXPECT_EQ(records()[0].kind, tw_kind_source);
    const std::string text = w->editor().stored_text();
    w->editor().paste_at(int32_t(text.size()) + 1, "\nj_(9,\"Added\",1,0,0,0,0,0,0,0,0,0,\"\")\n");
    boxes().answers = {msg_answer_yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(boxes().shown.size(), 1u);
    EXPECT_NE(read_bytes(doc).find("j_(9,\"Added\""), std::string::npos);
    EXPECT_TRUE(doc_find_object_by_text(prog().doc, "Added"));
    EXPECT_FALSE(doc_find_object_by_text(prog().doc, "Plan"));
    EXPECT_TRUE(records().empty());
}

TEST_F(TextWindowTest, TheWindowWideKeysReachTheirCommandsFromATextWindow) {
    window_->show();
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32_t command;
    };
    const KeyCase cases[] = {{Qt::Key_PageUp, Qt::NoModifier, 10791},
                             {Qt::Key_PageDown, Qt::NoModifier, 10792},
                             {Qt::Key_Left, Qt::AltModifier, 10744},
                             {Qt::Key_Escape, Qt::NoModifier, mid_close_windows}};
    for (const KeyCase& c : cases) {
        set_text(1, "text");
        TextWindow* w = open(1);
        ASSERT_TRUE(w);
        prog().registry.prev_cmd.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&w->editor(), &press);
        EXPECT_EQ(app_prev_command(prog()), c.command) << c.key;
        EXPECT_EQ(doc_get_object_ext(prog().doc, 1), "text") << c.key;
    }
    // Esc closed the window.
    EXPECT_TRUE(records().empty());
}

// Rejects "wrod"; accepts every other word.
class OneWordSpelling : public SpellingService {
public:
    void spell_dictionary(int32_t) override {}
    std::optional<bool> spell_check_word(const std::string& word) override {
        asked.push_back(word);
        return word != "wrod";
    }
    std::vector<std::string> asked;
};

TEST_F(TextWindowTest, CheckWhileTypingMarksARejectedWordWhenItsBlankIsReleased) {
    OneWordSpelling spelling;
    ScopedSlot<SpellingService> in_slot(prog().services.spelling, &spelling);
    menu_check(prog(), mid_check_while_typing, 1);
    set_text(1, "");
    TextWindow* w = open(1);
    ASSERT_TRUE(w);
    auto type_blank = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&w->editor(), &press);
        QApplication::sendEvent(&w->editor(), &release);
    };
    w->editor().paste_at(1, "A Wrod");
    type_blank();
    EXPECT_EQ(spelling.asked, std::vector<std::string>({"wrod"}));
    EXPECT_EQ(w->editor().stored_text(), "A \x0bWrod\x0e\x0f ");
    EXPECT_EQ(w->editor().caret(), 11);
    w->editor().paste_at(11, "ok");
    type_blank();
    EXPECT_EQ(w->editor().stored_text(), "A \x0bWrod\x0e\x0f ok ");
    // With the switch off no word is tested.
    menu_check(prog(), mid_check_while_typing, 0);
    type_blank();
    EXPECT_EQ(spelling.asked.size(), 2u);
}

// In a UTF-8 text file the word before the blank is tested as the
// dictionaries hold it, whole: a word they cannot hold is not asked about
// and gets no mark.
TEST_F(TextWindowTest, CheckWhileTypingInAUtf8FileTestsWholeWords) {
    OneWordSpelling spelling;
    ScopedSlot<SpellingService> in_slot(prog().services.spelling, &spelling);
    menu_check(prog(), mid_check_while_typing, 1);
    struct Case { const char* what; QString word; std::vector<std::string> asked; };
    const Case cases[] = {
        {"French", QStringLiteral(u"Caf\u00e9"), {"caf\xE9"}},
        {"Polish", QStringLiteral(u"\u0141\u00f3d\u017a"), {}},
        {"Cyrillic", QStringLiteral(u"\u041f\u0440\u0438\u0432\u0435\u0442"), {}},
        {"Greek", QStringLiteral(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"), {}},
        {"Japanese", QStringLiteral(u"\u65e5\u672c\u8a9e"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spelling.asked.clear();
        write_bytes(path("typed words.txt"), to_utf8(QStringLiteral(u"\u00fcber ")));
        TextWindow* w = open(0, path("typed words.txt"), tw_kind_text_file);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->editor().utf8());
        w->editor().moveCursor(QTextCursor::End);
        w->editor().insertPlainText(c.word);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&w->editor(), &press);
        QApplication::sendEvent(&w->editor(), &release);
        EXPECT_EQ(spelling.asked, c.asked);
        EXPECT_EQ(w->editor().toPlainText(), QStringLiteral(u"\u00fcber ") + c.word + " ");
        w->editor().clear_modified();
        ASSERT_TRUE(w->request_close());
    }
}

struct RectCase {
    uint32_t word;
    QPoint device;
    QRect expected;
};

TEST(TextWindowGeometry, TheClientRectangleComesFromTheWordOrTheObjectsPlace) {
    const QSize main(1000, 700);
    const QMargins frame(4, 24, 4, 4);
    const RectCase cases[] = {
        // No word: 100 pixels left of and 45 below the object, 300 by 180 outside.
        {0, QPoint(400, 300), QRect(304, 369, 292, 152)},
        // A stored rectangle (8-pixel units): 80,40 .. 480,240.
        {0x0A053C1E, QPoint(), QRect(84, 64, 392, 172)},
        // Beyond the right and bottom edges: moved inside.
        {0xC8C8FAFA, QPoint(), QRect(1000 - 392, 700 - 372 - 20, 392, 372)},
        // Never above 30.
        {0, QPoint(50, -200), QRect(0, 30, 292, 152)},
    };
    for (const RectCase& c : cases)
        EXPECT_EQ(tw_window_rect(c.word, c.device, QSize(300, 180), main, frame), c.expected) << std::hex << c.word;
}

TEST(TextWindowGeometry, TheWordKeepsEachEdgeInEightPixelUnits) {
    EXPECT_EQ(tw_layout_word(QRect(QPoint(80, 40), QPoint(479, 239))), 0x0A053C1Eu);
    EXPECT_EQ(tw_layout_word(QRect(QPoint(-20, 7), QPoint(15, 16))), 0x00000202u);
    // An edge beyond 2040 pixels keeps the last place its byte holds.
    EXPECT_EQ(tw_layout_word(QRect(QPoint(0, 0), QPoint(2999, 99))) & 0xFF00u, 0xFF00u);
}

}  // namespace
}  // namespace vp::test
