// Opening, creating, switching and saving documents by name, and the
// history they leave: the current document, Back and Forward, the
// recent-file items and the caption.
#include <gtest/gtest.h>

#include "files/context.h"
#include "files/history.h"
#include "files/open.h"
#include "files/settings.h"
#include "files_fixture.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "store/params.h"

namespace vp::test {
namespace {

// These tests open, create, switch and save small documents on disk and check the traces each step
// leaves: the current document, the numbered opened list, the Back and Forward stacks, the
// recent-file items and the caption. Most begin with start, which gives index.vrn an object "Home"
// and each further document an object named after its file, so has_object tells which content is
// loaded apart from the name that is current. Box answers have to be set before the call that
// asks. Failed or cancelled steps are expected to leave the name and the loaded objects as they
// were.
class HistoryTest : public FilesTest {
protected:
    bool has_object(const std::string& id_text) {
        return prog().doc.j.first([&](const JRec& r) { return r.id_text == id_text; }) != nullptr;
    }
};

TEST_F(HistoryTest, FirstStartOpensIndexFromTheProgramDirectoryAndWritesTheSettingsAtTheClose) {
    // The program directory is empty.
    file_load_settings(prog());
    // read_bytes gives "<missing>" for a file it cannot open, so the empty string means that
    // loading has created the settings file but written nothing to it yet.
    EXPECT_EQ(read_bytes(path("vornmind.ini")), "");
    EXPECT_EQ(current_name(), path("index.vrn"));
    file_switch_document(prog(), current_name());
    // The caption ends in a space because the document's title follows it, and here the title is
    // empty.
    EXPECT_EQ(window_.caption(), "Vornpad - " + path("index.vrn") + " ");
    // The default menu state was replayed: status bar, duplicate-ID warning,
    // toolbar on top, status display "Commands".
    EXPECT_EQ(shell_.commands, (std::vector<int32_t>{10894, 10827, 10886, 10879}));

    // Only this call fills the settings file; the menu state then appears in it as a list under
    // "Menu".
    file_save_settings(prog(), 1);
    const std::string ini = read_bytes(path("vornmind.ini"));
    EXPECT_NE(ini.find("i2_(\"Menu\",[1,1,0,0,1,1,0,1,0,2,0,0])"), std::string::npos) << ini;
}

TEST_F(HistoryTest, TheNextStartReopensTheLastDocument) {
    start({"a.vrn"});
    ASSERT_EQ(file_open_document(prog(), path("a.vrn")), OpenResult::opened);
    file_save_settings(prog(), 1);

    vp::test::FilledContext<FilesContext> next;
    // The second context stands for the next program start: it shares nothing with the first but
    // the directory in which the settings were saved.
    next.get().program_dir = prog().program_dir;
    install_recording_message_boxes();
    RecordingMainWindow window;
    next.get().services.main_window = &window;
    file_load_settings(next.get());
    auto cur = file_current_document(next.get());
    // Fatal, because cur is dereferenced below.
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->name, path("a.vrn"));
    // Item 10753 is the second recent file, so the order of the opened list has survived the
    // restart along with the current name.
    EXPECT_EQ(file_recent_file_name(next.get(), 10753), path("index.vrn"));
    ASSERT_TRUE(file_switch_document(next.get(), cur->name));
    EXPECT_EQ(window.caption(), "Vornpad - " + path("a.vrn") + " ");
}

TEST_F(HistoryTest, OpeningAMissingFileAsksToCreateItAndYesWritesTheNewDocument) {
    start();
    const std::string name = path("new.vrn");
    boxes().answers = {msg_answer_yes};
    EXPECT_EQ(file_open_document(prog(), name), OpenResult::opened);
    ASSERT_EQ(boxes().texts(), std::vector<std::string>{"File " + name + " does not exist, create it?"});
    EXPECT_EQ(boxes().shown[0].title, "Open File");
    EXPECT_EQ(boxes().shown[0].buttons, MsgButtons::yes_no_cancel);
    // A new document consists of three parameter lines, with no line break after the last.
    EXPECT_EQ(read_bytes(name), "p_(1,1)\r\np_(310,22)\r\np_(350,20010)");
    EXPECT_EQ(current_name(), name);
    EXPECT_TRUE(prog().doc.j.empty());
    // The same 20010 stands in the third line of the file just written.
    EXPECT_EQ(doc_get_param(prog().doc, param_format_release), 20010);
    EXPECT_EQ(window_.caption(), "Vornpad - " + name + " ");
}

TEST_F(HistoryTest, DecliningToCreateAMissingFileChangesNothing) {
    start();
    for (int answer : {msg_answer_no, msg_answer_cancel}) {
        // No and Cancel both give failed here. The result cancelled is what opening returns when
        // the question about saving changes is cancelled.
        boxes().answers = {answer};
        EXPECT_EQ(file_open_document(prog(), path("new.vrn")), OpenResult::failed);
        EXPECT_EQ(read_bytes(path("new.vrn")), "<missing>");
        EXPECT_EQ(current_name(), path("index.vrn"));
        EXPECT_TRUE(prog().history.backwardvrn.empty());
        EXPECT_TRUE(has_object("Home"));
    }
}

TEST_F(HistoryTest, ANewFileThatCannotBeWrittenChangesNothing) {
    start();
    // start has already set a caption, so the test compares counts instead of expecting none.
    const size_t captions = window_.captions.size();
    boxes().answers = {msg_answer_yes};
    // The folder does not exist, so the write fails after the user has agreed to create the file.
    // That makes two boxes, the question and then the error.
    EXPECT_EQ(file_open_document(prog(), path("no/such/folder/new.vrn")), OpenResult::failed);
    ASSERT_EQ(boxes().shown.size(), 2u);
    EXPECT_EQ(boxes().shown[1].title, "Error");
    // rfind with position 0 matches only at the start of the text, so whatever follows the file
    // name is left unchecked.
    EXPECT_EQ(boxes().shown[1].text.rfind("Saving " + path("no/such/folder/new.vrn"), 0), 0u);
    EXPECT_EQ(current_name(), path("index.vrn"));
    EXPECT_TRUE(prog().history.backwardvrn.empty());
    EXPECT_EQ(window_.captions.size(), captions);
}

TEST_F(HistoryTest, RecentFileItemsNameTheMostRecentlyOpenedDocumentsInOrder) {
    start({"a.vrn", "b.vrn", "c.vrn"});
    // With index.vrn as 4, the opens number a.vrn 5, b.vrn 6 and c.vrn 7. The last open moves
    // a.vrn to the front without a new number, which gives the order a, c, b, index.
    for (const char* d : {"a.vrn", "b.vrn", "c.vrn", "a.vrn"})
        ASSERT_EQ(file_open_document(prog(), path(d)), OpenResult::opened);
    EXPECT_EQ(window_.menu_texts[10752], "&1 " + path("a.vrn"));
    EXPECT_EQ(window_.menu_texts[10753], "&2 " + path("c.vrn"));
    EXPECT_EQ(window_.menu_texts[10754], "&3 " + path("b.vrn"));
    EXPECT_EQ(window_.menu_texts[10755], "&4 " + path("index.vrn"));
    // The digit shown is the id less 10751, so 10752 reads "&1 " and 10755 reads "&4 ".
    for (int32_t id = 10752; id <= 10755; ++id)
        EXPECT_EQ("&" + std::to_string(id - 10751) + " " + file_recent_file_name(prog(), id), window_.menu_texts[id]);
    // Numbers: index.vrn was seeded under 4; the first new name gets 5, and
    // reopening a keeps its number.
    EXPECT_EQ(prog().currentvrn.first()->seq, 5);
    EXPECT_EQ(file_seq_for_name(prog(), path("c.vrn")), 7);
}

TEST_F(HistoryTest, FewerThanFourDocumentsLeaveBareItemsThatOpenNothing) {
    start();
    EXPECT_EQ(window_.menu_texts[10752], "&1 " + path("index.vrn"));
    // An unused item keeps its digit and space but has no name, and the lookup returns an empty
    // string for it.
    EXPECT_EQ(window_.menu_texts[10753], "&2 ");
    EXPECT_EQ(file_recent_file_name(prog(), 10753), "");
}

TEST_F(HistoryTest, BackAndForwardMoveThroughTheHistory) {
    start({"a.vrn", "b.vrn"});
    file_open_document(prog(), path("a.vrn"));
    file_open_document(prog(), path("b.vrn"));
    // The Back stack now holds index.vrn and, above it, a.vrn, while the Forward stack is empty.
    EXPECT_TRUE(file_can_go_back(prog()));
    EXPECT_FALSE(file_can_go_forward(prog()));

    file_go_back_forward(prog(), HistoryDirection::back);
    EXPECT_EQ(current_name(), path("a.vrn"));
    EXPECT_TRUE(has_object("a.vrn"));
    file_go_back_forward(prog(), HistoryDirection::back);
    EXPECT_EQ(current_name(), path("index.vrn"));
    EXPECT_TRUE(has_object("Home"));
    EXPECT_FALSE(file_can_go_back(prog()));
    // With the Back stack empty, the step only reports this in a box and moves nothing.
    file_go_back_forward(prog(), HistoryDirection::back);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"No previous file opened"});

    // The two steps retrace the way from index.vrn through a.vrn to b.vrn, which empties the
    // Forward stack again.
    file_go_back_forward(prog(), HistoryDirection::forward);
    file_go_back_forward(prog(), HistoryDirection::forward);
    EXPECT_EQ(current_name(), path("b.vrn"));
    EXPECT_EQ(window_.caption(), "Vornpad - " + path("b.vrn") + " ");
    EXPECT_FALSE(file_can_go_forward(prog()));
    // Back and Forward leave the opened list and the counter alone.
    EXPECT_EQ(file_recent_file_name(prog(), 10752), path("b.vrn"));

    // Opening after a Back empties the Forward stack.
    file_go_back_forward(prog(), HistoryDirection::back);
    EXPECT_TRUE(file_can_go_forward(prog()));
    // Opening counts as a new step even for a document already in the history, so the way forward
    // to b.vrn is dropped.
    file_open_document(prog(), path("index.vrn"));
    EXPECT_FALSE(file_can_go_forward(prog()));
}

TEST_F(HistoryTest, BackToADocumentThatCannotBeLoadedKeepsTheCurrentOne) {
    start({"a.vrn", "b.vrn"});
    file_open_document(prog(), path("a.vrn"));
    file_open_document(prog(), path("b.vrn"));
    // The file goes only after it has been opened, so the history still names it but loading it
    // fails.
    QFile::remove(to_qstring(path("a.vrn")));
    file_go_back_forward(prog(), HistoryDirection::back);
    EXPECT_EQ(current_name(), path("b.vrn"));
    EXPECT_TRUE(has_object("b.vrn"));
    EXPECT_EQ(window_.caption(), "Vornpad - " + path("b.vrn") + " ");
    // The failed step takes nothing off the Back stack and puts nothing on the Forward stack.
    EXPECT_TRUE(file_can_go_back(prog()));
    EXPECT_FALSE(file_can_go_forward(prog()));
}

TEST_F(HistoryTest, BackWithOnlyForgottenDocumentsKeepsTheCurrentOne) {
    start({"a.vrn"});
    file_open_document(prog(), path("a.vrn"));
    // The Back stack holds a number that no longer has an opened entry.
    prog().history.openedvrn.remove_all([](const OpenedRec& r) { return r.seq == 4; });
    // Number 4 is index.vrn, the only entry to go back to. An entry without an opened record is
    // discarded, so the stack ends empty, unlike after a failed load, where the entry stays.
    file_go_back_forward(prog(), HistoryDirection::back);
    EXPECT_EQ(current_name(), path("a.vrn"));
    EXPECT_FALSE(file_can_go_back(prog()));
}

TEST_F(HistoryTest, AChangedDocumentAsksToBeSavedAndCancelKeepsItOpenAndChanged) {
    start({"a.vrn"});
    file_mark_document_changed(prog());
    boxes().answers = {msg_answer_cancel};
    EXPECT_EQ(file_open_document(prog(), path("a.vrn")), OpenResult::cancelled);
    // The question names the file without its folder.
    ASSERT_EQ(boxes().texts(), std::vector<std::string>{"File index.vrn has been changed, save it?"});
    EXPECT_EQ(boxes().shown[0].title, "Save File");
    EXPECT_EQ(boxes().shown[0].icon, MsgIcon::question);
    EXPECT_EQ(current_name(), path("index.vrn"));
    // Cancelling must not clear the changed flag, or the next open would drop the edits without
    // asking.
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_TRUE(has_object("Home"));
    EXPECT_TRUE(prog().history.backwardvrn.empty());
}

TEST_F(HistoryTest, AnsweringYesClosesTheTextWindowsAndSavesFirst) {
    start({"a.vrn"});
    file_mark_document_changed(prog());
    boxes().answers = {msg_answer_yes};
    // Loading the settings replays menu commands through the same shell, and those would otherwise
    // be counted below.
    shell_.commands.clear();
    EXPECT_EQ(file_open_document(prog(), path("a.vrn")), OpenResult::opened);
    // The close sequence closes the text windows itself, then saves.
    EXPECT_EQ(shell_.commands, (std::vector<int32_t>{10746}));
    EXPECT_EQ(current_name(), path("a.vrn"));
    EXPECT_FALSE(file_document_changed(prog()));
}

TEST_F(HistoryTest, NoQuestionForALockedDocumentOrDuringASlideShow) {
    start({"a.vrn"});
    file_mark_document_changed(prog());
    // The document stays marked as changed throughout, so only the slide show, and later the lock,
    // can hold the question back.
    menu_check(prog(), mid_start_slideshow, 1);
    EXPECT_EQ(file_ask_save_changes(prog()), save_answer_no);
    // Switched off again so that the second half tests the lock alone.
    menu_check(prog(), mid_start_slideshow, 0);
    doc_set_param(prog(), param_file_locked, 1);
    EXPECT_FALSE(file_needs_save(prog()));
    EXPECT_EQ(file_ask_save_changes(prog()), save_answer_no);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(HistoryTest, SaveAsRenamesTheCurrentDocumentAndRebuildsTheRecentItems) {
    start({"a.vrn"});
    file_open_document(prog(), path("a.vrn"));
    file_go_back_forward(prog(), HistoryDirection::back);  // index.vrn current, a.vrn first opened
    ASSERT_TRUE(doc_save_or_export(prog(), path("copy.vrn")));
    EXPECT_EQ(current_name(), path("copy.vrn"));
    EXPECT_EQ(window_.caption(), "Vornpad - " + path("copy.vrn") + " ");
    // Back left a.vrn at the head of the list. Saving under a new name puts copy.vrn first and
    // moves a.vrn to the second item.
    EXPECT_EQ(window_.menu_texts[10752], "&1 " + path("copy.vrn"));
    EXPECT_EQ(file_recent_file_name(prog(), 10752), path("copy.vrn"));
    EXPECT_EQ(file_recent_file_name(prog(), 10753), path("a.vrn"));
}

TEST_F(HistoryTest, GosubCaptionNamesThePendingReturnsOldestFirst) {
    EXPECT_EQ(file_window_title("/d/a.vrn", "Plan", {}), "Vornpad - /d/a.vrn Plan");
    EXPECT_EQ(file_window_title("/d/a.vrn", "", {}), "Vornpad - /d/a.vrn ");
    // Pending returns replace the usual caption altogether, so the document name "x" does not
    // appear.
    EXPECT_EQ(file_window_title("x", "", {"Short"}), "Subwindow of: Short");
    // The second name has 27 characters and is cut to its first ten plus dots, while the name of
    // exactly 20 characters below stays whole.
    EXPECT_EQ(file_window_title("x", "", {"Short", "abcdefghijklmnopqrstuvwxyz!"}),
              "Subwindow of: Short|abcdefghij...");
    EXPECT_EQ(file_window_title("x", "", {"exactly twenty chars"}), "Subwindow of: exactly twenty chars");
}

TEST(EnsureVrnExtension, GivesDocumentNamesTheirExtension) {
    vp::test::FilledContext<FilesContext> scope;
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    // A missing suffix is added and ".ide" is replaced, both silently. Other suffixes stay as they
    // are and bring up the message, and so does ".VRN", because case counts.
    struct Case {
        const char* in;
        const char* out;
        bool complains;
    } cases[] = {
        {"plan", "plan.vrn", false},          {"plan.ide", "plan.vrn", false},
        {"plan.vrn", "plan.vrn", false},      {"plan.txt", "plan.txt", true},
        {"plan.VRN", "plan.VRN", true},
        // Only the file part's last suffix is an extension: a point in a
        // folder's name is not.
        {"my.dir/plan", "my.dir/plan.vrn", false}, {"proj.vrn.d/notes.txt", "proj.vrn.d/notes.txt", true},
        {"proj.vrn.d/plan.vrn", "proj.vrn.d/plan.vrn", false},
    };
    for (const Case& c : cases) {
        // Each case is judged by its own boxes, so a complaint from the one before must not
        // linger.
        boxes.shown.clear();
        EXPECT_EQ(file_ensure_vrn_extension(c.in), c.out) << c.in;
        // Checks both ways at once: the message has to appear alone where complains is true and
        // must not do so where it is false.
        EXPECT_EQ(boxes.texts() == std::vector<std::string>{"File extension not valid"}, c.complains) << c.in;
    }
}

}  // namespace
}  // namespace vp::test
