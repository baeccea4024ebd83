#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "commands_fixture.h"
#include "dialogs/dialog_registry.h"
#include "file_contents.h"
#include "foreign_names.h"
#include "files/close_sequence.h"
#include "files/file_io.h"
#include "files/open.h"
#include "findwin/find_dialogs.h"
#include "store/changed_flag.h"
#include "store/params.h"
#include "util/format.h"
#include "view/window_readers.h"

namespace vp::test {

namespace {

std::string read_text(const std::string& name) { return test::file_contents(name).value_or(""); }

}  // namespace

TEST_F(CommandsTest, StartsOnTheHomeDocument) { EXPECT_EQ(current(), path("index.vrn")); }

TEST_F(CommandsTest, NewAsksToCreateTheUntitledDocumentAndClearsTheLock) {
    menu_check(prog(), mid_lock, 1);
    boxes().answers = {msg_answer_no};
    send(10739);
    ASSERT_EQ(boxes().texts(), std::vector<std::string>{"File " + path("untitled.vrn") + " does not exist, create it?"});
    EXPECT_EQ(current(), path("index.vrn"));
    EXPECT_EQ(menu_is_checked(prog(), mid_lock), 0);
    boxes().answers = {msg_answer_yes};
    send(10739);
    EXPECT_EQ(current(), path("untitled.vrn"));
    EXPECT_TRUE(file_exists(path("untitled.vrn")));
}

TEST_F(CommandsTest, SaveOfTheUntitledDocumentBecomesSaveAsAndRepeatRepeatsSaveAs) {
    boxes().answers = {msg_answer_yes};
    send(10739);
    const std::string untitled_before = read_text(path("untitled.vrn"));
    add_object(1, "Alpha");
    file_mark_document_changed(prog());
    choosers_->files = {std::nullopt};  // cancelled
    send(10746);
    ASSERT_EQ(choosers_->asked.size(), 1u);
    EXPECT_EQ(choosers_->asked[0].title, "Save File as");
    EXPECT_EQ(choosers_->asked[0].kind, FileChoice::Kind::save);
    EXPECT_EQ(choosers_->asked[0].filters[1].first, "Textfile(*.txt)");
    EXPECT_EQ(read_text(path("untitled.vrn")), untitled_before);
    EXPECT_EQ(app_prev_command(prog()), 10747);

    choosers_->files = {path("plan.vrn")};
    send(10746);
    EXPECT_EQ(current(), path("plan.vrn"));
    EXPECT_NE(read_text(path("plan.vrn")).find("Alpha"), std::string::npos);
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(CommandsTest, SaveAsAsksBeforeReplacingAnExistingFileWhateverWasTyped) {
    add_object(1, "Alpha");
    // The chooser gives the name with the extension it added, or with what
    // followed ".vrn", which is cut off: either way the file exists.
    for (const std::string chosen : {path("plan.vrn"), path("plan.vrnx")}) {
        SCOPED_TRACE(chosen);
        file_write_whole_text(path("plan.vrn"), "mine");
        boxes().shown.clear();
        boxes().answers = {msg_answer_no};
        choosers_->files = {chosen};
        send(10747);
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File " + path("plan.vrn") + " already exists. Replace it?"});
        EXPECT_EQ(read_text(path("plan.vrn")), "mine");
        EXPECT_EQ(current(), path("index.vrn"));
    }
    boxes().shown.clear();
    boxes().answers = {msg_answer_yes};
    choosers_->files = {path("plan.vrn")};
    send(10747);
    EXPECT_EQ(boxes().shown.size(), 1u);
    EXPECT_NE(read_text(path("plan.vrn")).find("Alpha"), std::string::npos);
    EXPECT_EQ(current(), path("plan.vrn"));
}

TEST_F(CommandsTest, TheFirstSaveOfTheUntitledDocumentAsksBeforeReplacingAFile) {
    boxes().answers = {msg_answer_yes};
    send(10739);
    add_object(1, "Alpha");
    file_write_whole_text(path("plan.vrn"), "mine");
    boxes().shown.clear();
    boxes().answers = {msg_answer_no};
    choosers_->files = {path("plan.vrn")};
    send(10746);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File " + path("plan.vrn") + " already exists. Replace it?"});
    EXPECT_EQ(read_text(path("plan.vrn")), "mine");
    EXPECT_EQ(current(), path("untitled.vrn"));
}

TEST_F(CommandsTest, SaveWritesTheCurrentDocumentUnderItsName) {
    add_object(4, "Delta");
    file_mark_document_changed(prog());
    send(10746);
    EXPECT_TRUE(choosers_->asked.empty());
    EXPECT_NE(read_text(path("index.vrn")).find("Delta"), std::string::npos);
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(CommandsTest, SaveAsRefusedWhileATextWindowIsOpenKeepsTheDocumentsName) {
    QWidget text_window;
    prog().registry.tw_inst.append(TextWindowRec{&text_window, 0, 1});
    choosers_->files = {path("other.vrn")};
    send(10747);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Close all Textwindows before Save"});
    EXPECT_EQ(current(), path("index.vrn"));
    EXPECT_FALSE(file_exists(path("other.vrn")));
}

TEST_F(CommandsTest, SaveAsWithAnUnknownExtensionShowsTheError) {
    choosers_->files = {path("plan.doc")};
    send(10747);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File extension not .vrn, .txt or .rtf"});
}

TEST_F(CommandsTest, OpenCutsTheChosenNameAfterVrnAndIgnoresOtherTypes) {
    file_write_whole_text(path("other.vrn"), util_format(new_document_template, {format_release_current}));
    struct Case {
        std::string chosen;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {path("plan.doc"), path("index.vrn")},
        {path("other.vrnx"), path("other.vrn")},
    };
    for (const Case& c : cases) {
        choosers_->files = {c.chosen};
        send(10740);
        EXPECT_EQ(current(), c.opened) << c.chosen;
        EXPECT_EQ(choosers_->asked.back().title, "Open File");
        EXPECT_EQ(choosers_->asked.back().directory, path(""));
    }
    EXPECT_TRUE(boxes().shown.empty());
    choosers_->files = {std::nullopt};
    send(10740);
    EXPECT_EQ(current(), path("other.vrn"));
}

// Save as and Open look at the chosen name's last suffix only: the outline
// "proj.vrn.d/outline.txt" is exported as text, never saved as the document
// "proj.vrn" (nor does it ask to replace that document).
TEST_F(CommandsTest, SaveAsAndOpenCountOnlyTheNamesLastSuffix) {
    ASSERT_TRUE(QDir().mkpath(to_qstring(path("proj.vrn.d"))));
    file_write_whole_text(path("proj.vrn"), "theirs");
    add_object(1, "Alpha");
    const std::string outline = path("proj.vrn.d/outline.txt");
    choosers_->files = {outline};
    send(10747);
    EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
    EXPECT_EQ(read_text(path("proj.vrn")), "theirs");
    EXPECT_EQ(current(), path("index.vrn"));
    EXPECT_NE(read_text(outline).find("Alpha"), std::string::npos);
    const size_t windows = prog().registry.tw_inst.size();
    EXPECT_EQ(windows, 1u);  // the export shows the outline
    // Open of a text file in that folder opens the text file.
    const std::string notes = path("proj.vrn.d/notes.txt");
    file_write_whole_text(notes, "notes");
    choosers_->files = {notes};
    send(10740);
    EXPECT_EQ(current(), path("index.vrn"));
    EXPECT_EQ(prog().registry.tw_inst.size(), windows + 1);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(CommandsTest, ReloadDropsTheChangesAfterNoAndKeepsThemAfterCancel) {
    add_object(2, "Beta");
    file_mark_document_changed(prog());
    boxes().answers = {msg_answer_cancel};
    send(10742);
    EXPECT_TRUE(has_object(2));
    boxes().answers = {msg_answer_no};
    send(10742);
    EXPECT_EQ(boxes().texts().back(), "File index.vrn has been changed, save it?");
    EXPECT_FALSE(has_object(2));
    EXPECT_EQ(current(), path("index.vrn"));
}

TEST_F(CommandsTest, HomeBackAndForwardMoveThroughTheHistory) {
    file_write_whole_text(path("other.vrn"), util_format(new_document_template, {format_release_current}));
    send(10744);  // nothing to go back to
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"No previous file opened"});
    choosers_->files = {path("other.vrn")};
    send(10740);
    ASSERT_EQ(current(), path("other.vrn"));
    send(10744);
    EXPECT_EQ(current(), path("index.vrn"));
    send(10745);
    EXPECT_EQ(current(), path("other.vrn"));
    send(10745);  // nothing ahead
    EXPECT_EQ(current(), path("other.vrn"));
    send(10743);
    EXPECT_EQ(current(), path("index.vrn"));
}

TEST_F(CommandsTest, PrintSetupNotesCopiesOtherThanOne) {
    choosers_->copies = 1;
    send(10749);
    EXPECT_TRUE(boxes().shown.empty());
    choosers_->copies = 2;
    send(10749);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{std::string(app_print_copies_notice)});
    EXPECT_EQ(choosers_->print_setups, 2);
}

TEST_F(CommandsTest, ExitKeepsRunningAfterCancelAndEndsAnUnchangedDocument) {
    add_object(3, "Gamma");
    file_mark_document_changed(prog());
    boxes().answers = {msg_answer_cancel};
    send(10751);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File index.vrn has been changed, save it?"});
    EXPECT_FALSE(window_->is_destroyed());
    file_clear_document_changed(prog());
    send(10751);
    EXPECT_TRUE(window_->is_destroyed());
}

// A document read only in part, then changed: Exit asks to save it and,
// on Yes, whether to overwrite the file it was not read from completely,
// once. Yes writes it and ends the program; No keeps the program running
// with the document and its file as they were.
TEST_F(CommandsTest, ExitWithAnIncompletelyReadChangedDocumentAsksSaveItAnywayOnce) {
    const std::string name = path("bad.vrn");
    const std::string original = "p_(350,20010)\r\nj_(1,\"a\",1,0,0,0,0,161,15,1,0,0,\"\")\r\nnot a fact\r\n";
    for (int anyway : {msg_answer_no, msg_answer_yes}) {
        SCOPED_TRACE(anyway);
        QFile f(to_qstring(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original.data(), qint64(original.size()));
        f.close();
        file_clear_document_changed(prog());
        boxes().answers = {msg_answer_ok};
        file_open_document(prog(), name);
        ASSERT_EQ(current(), name);
        add_object(2, "Added");
        file_mark_document_changed(prog());
        boxes().shown.clear();
        boxes().answers = {msg_answer_yes, anyway};
        send(10751);
        EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"File bad.vrn has been changed, save it?",
                                                             "File " + name + " was not read completely. Save it "
                                                             "anyway? Its present contents are then kept as " +
                                                             name + ".kept."}));
        EXPECT_EQ(window_->is_destroyed(), anyway == msg_answer_yes);
        EXPECT_EQ(read_text(name) == original, anyway == msg_answer_no);
        EXPECT_EQ(read_text(name + ".kept") == original, anyway == msg_answer_yes);
        EXPECT_EQ(has_object(2), true);
    }
}

// File > Open and Save As with names in Polish, Russian, Greek and Japanese,
// and with blanks, as the file chooser gives them: the document and the
// text file open, Save As writes the file under the name chosen, and the
// main window's caption shows the name as the system has it.
TEST_F(CommandsTest, OpenAndSaveAsTakeNamesOutsideAsciiAsTheChooserGivesThem) {
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const QString base = home_.path() + '/' + c.folder + '/' + c.stem;
        put_file(base + ".vrn", small_document);
        put_file(base + ".txt", "some notes\r\n");
        boxes().shown.clear();

        choosers_->files = {path_from_qstring(base + ".vrn")};
        send(mid_open);
        EXPECT_EQ(path_to_qstring(current()), base + ".vrn");
        EXPECT_EQ(window_->windowTitle(), "Vornpad - " + base + ".vrn ");
        ASSERT_TRUE(doc_first_object(prog().doc, 1));

        // Save As another name of the folder.
        choosers_->files = {path_from_qstring(base + " 2.vrn")};
        send(mid_save_as);
        EXPECT_NE(test::file_contents(base + " 2.vrn").value_or("").find("\"Idea\""), std::string::npos);
        EXPECT_EQ(path_to_qstring(current()), base + " 2.vrn");
        EXPECT_EQ(window_->windowTitle(), "Vornpad - " + base + " 2.vrn ");

        // A text file of the folder opens in a window that bears its name.
        choosers_->files = {path_from_qstring(base + ".txt")};
        send(mid_open);
        const TextWindowRec* w = prog().registry.tw_inst.last();
        ASSERT_TRUE(w && w->window);
        EXPECT_EQ(w->window->windowTitle(), base + ".txt");
        EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
        EXPECT_EQ(file_close_sequence(prog(), CloseScope::text_windows), CloseResult::proceed);

        QStringList found = QDir(home_.path() + '/' + c.folder).entryList(QDir::Files | QDir::Hidden);
        QStringList wanted{c.stem + ".vrn", c.stem + " 2.vrn", c.stem + ".txt"};
        found.sort();
        wanted.sort();
        EXPECT_EQ(found, wanted);
    }
}

}  // namespace vp::test

namespace vp::test {
namespace {

// The files written for a document in the program folder, where the
// program looks for its data files first: a name that would take the place
// of a shipped data file is written only after the user agrees.
class DataFileShadowTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        for (const char* name : {"spell.txt", "comwords.txt", "uses.txt"})
            write_bytes(shipped_.filePath(name), "AB abandon\r\n");
        prog().shipped_dir = from_qstring(shipped_.path());
    }
    static void write_bytes(const QString& name, const std::string& bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    // The document `<stem>.vrn` in the folder (the program folder when
    // empty): three events, two activities of 20, critical-path mode, the
    // first event the start of the sequence.
    void open_document(const std::string& stem, const std::string& folder = "") {
        const std::string name = path(folder + stem + ".vrn");
        std::string text = util_format(new_document_template, {format_release_current}) + "\np_(209,2)\np_(216,1)";
        for (int id = 1; id <= 3; ++id)
            text += "\nj_(" + std::to_string(id) + ",\"E" + std::to_string(id) + "\",1," + std::to_string(300 * id) +
                    ",0,15,0,161,15,1,0,0,\"\")";
        text += "\nb_(1,2,0,0,0,0,\"20\")\nb_(2,3,0,0,0,0,\"20\")\n";
        file_write_whole_text(name, text);
        ASSERT_EQ(file_open_document(prog(), name), OpenResult::opened);
    }
    // The writers of a file for the document, each as the user runs it: the
    // outline export to the name chosen in Save as, the critical-path report
    // and the contents list of Find Objects to the document's name with
    // ".txt".
    enum class Writer { outline_export, report, contents };
    void write_with(Writer w, const std::string& chosen) {
        switch (w) {
        case Writer::outline_export:
            choosers_->files = {chosen};
            send(mid_save_as);
            break;
        case Writer::report: send(mid_recompute); break;
        case Writer::contents: {
            send(mid_find_objects);
            const std::vector<QWidget*> open = dlgs_find_modeless(prog(), dlg_find_objects);
            ASSERT_EQ(open.size(), 1u);
            click(*Dialog::of(open.front()), findobj_ctl_contents);
            Dialog::of(open.front())->destroy();
            break;
        }
        }
    }
    QTemporaryDir shipped_;
};

TEST_F(DataFileShadowTest, AnExportReportOrContentsListAsksBeforeTakingThePlaceOfAShippedDataFile) {
    struct Case {
        const char* what;
        const char* caption;
        Writer writer;
        const char* document;  // the open document's stem
        const char* data;      // the shipped data file the written file would hide
    };
    const Case cases[] = {
        {"the outline export", "Save as", Writer::outline_export, "plan", "comwords.txt"},
        {"the critical-path report", "Critical Path", Writer::report, "spell", "spell.txt"},
        {"the contents list of Find Objects", "Find Objects", Writer::contents, "uses", "uses.txt"},
    };
    for (const Case& c : cases)
        for (const int answer : {msg_answer_no, msg_answer_yes}) {
            SCOPED_TRACE(std::string(c.what) + (answer == msg_answer_yes ? ", Yes" : ", No"));
            const std::string own = path(c.data);
            const std::string shipped = from_qstring(shipped_.filePath(c.data));
            open_document(c.document);
            boxes().shown.clear();
            std::vector<MsgBox> asked;
            boxes().while_up = [&](const MsgBox& b) {
                if (b.text.find("would take the place") == std::string::npos) return;
                asked.push_back(b);
                boxes().answers.push_front(answer);
            };
            write_with(c.writer, own);
            boxes().while_up = nullptr;
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text,
                      "File " + own + " would take the place of the program's own " + shipped + ". Write it anyway?");
            EXPECT_EQ(asked[0].title, c.caption);
            EXPECT_EQ(asked[0].default_button, 1) << "No is the default";
            EXPECT_EQ(file_exists(own), answer == msg_answer_yes);
            EXPECT_EQ(file_program_read_path(prog(), c.data), answer == msg_answer_yes ? own : shipped);
        }
    // A Yes holds for the run: the report written at every recompute asks once.
    open_document("spell");
    boxes().shown.clear();
    send(mid_recompute);
    for (const std::string& t : boxes().texts()) EXPECT_EQ(t.find("would take the place"), std::string::npos);
    // A document outside the program folder shadows nothing.
    ASSERT_TRUE(QDir(home_.path()).mkdir("work"));
    open_document("uses", "work/");
    boxes().shown.clear();
    send(mid_recompute);
    EXPECT_TRUE(file_exists(path("work/uses.txt")));
    for (const std::string& t : boxes().texts()) EXPECT_EQ(t.find("would take the place"), std::string::npos);
}

}  // namespace
}  // namespace vp::test
