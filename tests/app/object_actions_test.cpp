// The object actions, dispatched by code, with the desktop (files, web
// addresses, programs, sounds and the list box) recorded.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "app/desktop_service.h"
#include "app/object_actions.h"
#include "commands/commands_fixture.h"
#include "fakes/furniture.h"
#include "foreign_names.h"
#include "objects/object_tables.h"
#include "store/access.h"
#include "view/view_position.h"

namespace vp::test {

namespace {

// Takes the place of the desktop: each call is written down, and the answers come from public
// fields that a test sets beforehand, so no real program or sound starts.
class RecordingDesktop : public DesktopService {
public:
    bool desktop_open(const std::string& target, DesktopFailure failed) override {
        opened.push_back(target);
        // Kept so that a test can report a failure after the action has returned. Each call
        // replaces the callback of the one before.
        later_failure = std::move(failed);
        return open_answer;
    }
    bool desktop_run(const std::string& program, const std::vector<std::string>& arguments) override {
        // Program and arguments are joined into one list, the program first, so a test can compare
        // a whole command line at once.
        std::vector<std::string> all{program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        runs.push_back(all);
        return run_answer;
    }
    void desktop_play(const std::string& name) override { played.push_back(name); }
    std::optional<std::string> desktop_choose(QWidget*, const std::string& title,
                                              const std::vector<std::string>& items) override {
        choose_title = title;
        offered = items;
        return choice;
    }
    std::vector<std::string> opened, played, offered;
    std::vector<std::vector<std::string>> runs;
    bool open_answer = true;
    bool run_answer = true;  // false: the program could not be started
    DesktopFailure later_failure;  // what the desktop runs when its program fails
    std::string choose_title;
    // Left empty, it stands for a list box closed without a choice.
    std::optional<std::string> choice;
};

// Collects the status texts, so that tests can require that none was shown.
class StatusTexts : public RecordingFurniture {
public:
    void status_show_text(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};


class ObjectActionsTest : public CommandsTest {
protected:
    void SetUp() override {
        // The base comes first, since the services set below and the folder behind path() belong
        // to it.
        CommandsTest::SetUp();
        prog().services.desktop = &desktop_;
        prog().services.furniture = &furniture_;
        file_write_whole_text(path("notes.txt"), "some notes");
        file_write_whole_text(path("list.txt"), "red\ngreen\nblue\n");
    }
    uint16_t object(const std::string& label, int32_t action, const std::string& ext, int32_t level = 1) {
        // One past the number of objects. The id is free as long as ids run from 1 without gaps
        // and nothing was removed in between.
        const uint16_t id = uint16_t(prog().doc.j.size() + 1);
        add_object(id, label, level);
        // Works on a copy and hands it back through doc_set_object(), instead of writing into the
        // document's own record.
        JRec o = *doc_get_object(prog().doc, id);
        o.action = action;
        o.ext = ext;
        // A box, because opening the text of a picture object is refused.
        o.shape = obj_shape_box;
        doc_set_object(prog(), o);
        return id;
    }
    // Tests pass 0 as obj for actions that need only the target text.
    bool act(int32_t code, uint16_t obj, const std::string& target) {
        return act_perform_object_action(prog(), code, obj, target);
    }
    // Dereferences the lookup without a test, so the id must exist.
    std::string label(uint16_t id) { return doc_get_object(prog().doc, id)->id_text; }

    RecordingDesktop desktop_;
    StatusTexts furniture_;
};

TEST_F(ObjectActionsTest, OpenFileOpensTheFoundFileOrAddressWithTheDesktop) {
    // Codes 2, 3 and 4 act like action_open_file, which fills entries 0 to 3. The two addresses
    // follow as 4 and 5, unchanged, whereas the file name becomes a full path.
    for (int32_t code : {action_open_file, 2, 3, 4}) EXPECT_TRUE(act(code, 0, "notes.txt"));
    EXPECT_TRUE(act(action_open_file, 0, "https://vornpad.org/"));
    EXPECT_TRUE(act(action_open_file, 0, "mailto:info@vornpad.org"));
    ASSERT_EQ(desktop_.opened.size(), 6u);
    EXPECT_EQ(desktop_.opened[0], path("notes.txt"));
    EXPECT_EQ(desktop_.opened[3], path("notes.txt"));
    EXPECT_EQ(desktop_.opened[4], "https://vornpad.org/");
    EXPECT_EQ(desktop_.opened[5], "mailto:info@vornpad.org");
}

TEST_F(ObjectActionsTest, OpenFileReportsAMissingFileAndAFileTheDesktopCannotOpen) {
    // A missing file gives a message and never reaches the desktop, yet the action still counts as
    // carried out.
    EXPECT_TRUE(act(action_open_file, 0, "nowhere.txt"));
    EXPECT_TRUE(desktop_.opened.empty());
    ASSERT_EQ(boxes().shown.size(), 1u);
    desktop_.open_answer = false;
    EXPECT_TRUE(act(action_open_file, 0, "notes.txt"));
    ASSERT_EQ(boxes().shown.size(), 2u);
    // The message names the target as the object gave it, not the full path that was tried.
    EXPECT_NE(boxes().shown[1].text.find("Opening File (notes.txt)"), std::string::npos);
    EXPECT_NE(boxes().shown[1].text.find("ErrNo=10031"), std::string::npos);
    // The desktop takes the address, and the program it chose fails later:
    // the same report then.
    desktop_.open_answer = true;
    EXPECT_TRUE(act(action_open_file, 0, "https://vornpad.org/"));
    EXPECT_EQ(boxes().shown.size(), 2u);
    // Calling an empty std::function would throw, so its presence is asserted first.
    ASSERT_TRUE(desktop_.later_failure);
    desktop_.later_failure();
    ASSERT_EQ(boxes().shown.size(), 3u);
    EXPECT_NE(boxes().shown[2].text.find("Opening File (https://vornpad.org/) ErrNo=10031"), std::string::npos);
}

TEST_F(ObjectActionsTest, RunProgramStartsTheProgramWithItsArgumentsAndNoShell) {
    EXPECT_TRUE(act(action_run_program, 0, "editor \"my file.txt\" -n; rm -rf x"));
    ASSERT_EQ(desktop_.runs.size(), 1u);
    // Quotes keep "my file.txt" in one piece, and the semicolon stays part of the argument "-n;".
    // The line is split into words, never interpreted as shell commands.
    EXPECT_EQ(desktop_.runs[0], (std::vector<std::string>{"editor", "my file.txt", "-n;", "rm", "-rf", "x"}));
    // An empty command line starts nothing and shows no message.
    EXPECT_TRUE(act(action_run_program, 0, ""));
    EXPECT_EQ(desktop_.runs.size(), 1u);
    EXPECT_TRUE(boxes().shown.empty());
    // A program that cannot be started is named; the action still succeeds.
    desktop_.run_answer = false;
    EXPECT_TRUE(act(action_run_program, 0, "\"/opt/no such/editor\" -n"));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot find the program /opt/no such/editor."});
}

TEST_F(ObjectActionsTest, PlayFileTakesSystemSoundsMediaWordsAndFoundFiles) {
    file_write_whole_text(path("song.mid"), "x");
    EXPECT_TRUE(act(action_play_file, 0, "Question"));
    EXPECT_TRUE(act(action_play_file, 0, "clip.avi fullscreen"));
    EXPECT_TRUE(act(action_play_file, 0, "song.mid"));
    // A file that is not found makes this action return false, unlike opening or running.
    EXPECT_FALSE(act(action_play_file, 0, "other.mid"));
    // "Question" is passed on as a name, "clip.avi" loses the word after it, and only the file
    // that was found gets its full path.
    EXPECT_EQ(desktop_.played, (std::vector<std::string>{"Question", "clip.avi", path("song.mid")}));
}

// An object's text names a file as the document stores it: in
// Windows-1252, or in UTF-8 as other files may have stored it. The file is
// found and handed on under the name the system has for it.
TEST_F(ObjectActionsTest, FilesAnObjectNamesOutsideAsciiAreFoundAndHandedOnUnderTheSystemsNames) {
    for (const ForeignName& c : foreign_names) {
        SCOPED_TRACE(c.what);
        const QString relative = c.folder + '/' + c.stem + ".txt";
        const QString file = home_.path() + '/' + relative;
        put_file(file, "x");
        // The same text is given to all three actions, in the form in which a document would hold
        // the name.
        const std::string text = stored_name(c, relative);
        // The recorder lives through the whole loop, so it is emptied for each name to keep the
        // index 0 below valid.
        desktop_.opened.clear();
        desktop_.played.clear();
        desktop_.runs.clear();
        EXPECT_TRUE(act(action_open_file, 0, text));
        EXPECT_TRUE(act(action_play_file, 0, text));
        EXPECT_TRUE(act(action_run_program, 0, "viewer \"" + text + "\""));
        ASSERT_EQ(desktop_.opened.size(), 1u);
        EXPECT_EQ(path_to_qstring(desktop_.opened[0]), file);
        ASSERT_EQ(desktop_.played.size(), 1u);
        EXPECT_EQ(path_to_qstring(desktop_.played[0]), file);
        ASSERT_EQ(desktop_.runs.size(), 1u);
        ASSERT_EQ(desktop_.runs[0].size(), 2u);
        // An argument is only converted to the system's spelling; unlike an opened or played file
        // it stays relative.
        EXPECT_EQ(path_to_qstring(desktop_.runs[0][1]), relative);
        EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
    }
}

TEST_F(ObjectActionsTest, MainMenuActionsSendTheirCommands) {
    struct Case {
        int32_t code;
        int32_t command;
    };
    const std::vector<Case> cases = {{action_level_down, mid_down_level}, {action_level_up, mid_up_level},
                                     {action_open_homefile, mid_home},    {action_back, mid_back},
                                     {action_close, mid_close_windows},   {action_analyze, mid_analyzer},
                                     {action_generate_ideas, mid_generator}, {action_compute, mid_recompute}};
    // The modal Analyzer the analyze action opens is closed as soon as it is up.
    int closed = 0;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&closed] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ++closed;
            w->close();
        }
    });
    // Must run before the loop: the analyze action does not return until its modal window closes,
    // and the timer fires inside that window's own event loop. Without it the test would hang.
    closer.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(act(c.code, 0, ""));
        // Closing the Analyzer builds the shown sequence again, which sends
        // the sequence's own command after the Analyzer's.
        if (c.command == mid_analyzer) EXPECT_GE(closed, 1);
        else EXPECT_EQ(app_prev_command(prog()), c.command);
    }
}

TEST_F(ObjectActionsTest, CodesWithoutAnActionDoNothingAndSucceed) {
    // The target is a file that exists, so a code wrongly tied to opening would show up in the
    // recorder. 100 and -1 lie outside the range of codes.
    for (int32_t code : {5, 12, 13, 22, 28, 43, 100, -1}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(act(code, 0, "notes.txt"));
    }
    EXPECT_TRUE(desktop_.opened.empty());
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(ObjectActionsTest, DuringASlideShowOnlyTheNavigationActionsRun) {
    // The check mark alone makes the program take a slide show as running; none is started here.
    menu_check(prog(), mid_start_slideshow, 1);
    // The blocked action still reports success, so only the empty recorder shows that it did not
    // run.
    EXPECT_TRUE(act(action_open_file, 0, "notes.txt"));
    EXPECT_TRUE(desktop_.opened.empty());
    EXPECT_TRUE(act(action_goto_level_id, 0, "4"));
    EXPECT_EQ(view_get_position(prog()).level, 4);
}

// A activates B and B activates A, while C is linked to itself. Without a stop on repeated
// activation either would recurse until the stack ran out.
TEST_F(ObjectActionsTest, ACycleOfActivateActionsEndsQuietly) {
    const uint16_t a = object("A", action_activate_id, "B");
    object("B", action_activate_id, "A");
    const uint16_t c = object("C", action_activate_cluster, "");
    BRec self;
    self.from = c;
    self.to = c;
    prog().doc.b.append(self);
    EXPECT_TRUE(act(action_activate_id, a, "B"));
    EXPECT_TRUE(act(action_activate_cluster, c, ""));
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(ObjectActionsTest, ActivateRunsTheActionOfTheNamedOrLinkedObjects) {
    const uint16_t opener = object("Opener", action_open_file, "notes.txt");
    const uint16_t hub = object("Hub", action_activate_cluster, "");
    BRec link;
    link.from = hub;
    link.to = opener;
    prog().doc.b.append(link);
    EXPECT_TRUE(act(action_activate_id, 0, "Opener"));
    EXPECT_TRUE(act(action_activate_id, 0, "Nobody"));
    EXPECT_TRUE(act(action_activate_cluster, hub, ""));
    // One opening comes by name and one through the link from Hub. "Nobody" matches no object,
    // succeeds and adds nothing.
    EXPECT_EQ(desktop_.opened.size(), 2u);
}

TEST_F(ObjectActionsTest, ToggleSwitchesBetweenOneAndZeroAndRecomputes) {
    const uint16_t t = object("T", action_toggle_0_1, "=1");
    EXPECT_TRUE(act(action_toggle_0_1, t, ""));
    EXPECT_EQ(doc_get_object(prog().doc, t)->ext, "=0");
    EXPECT_EQ(app_prev_command(prog()), mid_recompute);
    // Only the exact text "=1" turns into "=0"; anything else becomes "=1", even "=1 " with its
    // trailing blank.
    for (const char* text : {"=0", "", "=1 "}) EXPECT_EQ(act_toggle_text(text), "=1");
    EXPECT_EQ(act_toggle_text("=1"), "=0");
}

TEST_F(ObjectActionsTest, SpinAndSelectIdTakeTheLabelFromALineOfTheTextOrItsFile) {
    const uint16_t one = object("One", action_spin, "single line");
    act(action_spin, one, "");
    // With a single line there is nothing to pick from: the label becomes three blanks and a note
    // explains why.
    EXPECT_EQ(label(one), "   ");
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text, std::string(spin_one_line_note));
    const uint16_t spun = object("Spun", action_spin, "list.txt");
    act(action_spin, spun, "");
    // The pick is random, so any line of the file is accepted. The text "list.txt" named a file,
    // and its lines were used instead of the name.
    EXPECT_TRUE(label(spun) == "red" || label(spun) == "green" || label(spun) == "blue") << label(spun);

    const uint16_t sel = object("Sel", action_select_id, "Alpha\nBeta\nbetamax");
    desktop_.choice = "BETA";
    act(action_select_id, sel, "");
    EXPECT_EQ(desktop_.choose_title, "Select ID");
    EXPECT_EQ(desktop_.offered, (std::vector<std::string>{"Alpha", "Beta", "betamax"}));
    // The match ignores case, and the label takes the spelling of the list, not that of the
    // answer.
    EXPECT_EQ(label(sel), "Beta");
    desktop_.choice = "bet";
    act(action_select_id, sel, "");
    // Part of an item is enough, and the first match wins: "Beta" stands before "betamax".
    EXPECT_EQ(label(sel), "Beta");
    desktop_.choice = "zz";
    act(action_select_id, sel, "");
    // An answer that matches no item empties the label.
    EXPECT_EQ(label(sel), "");
    desktop_.choice.reset();
    act(action_select_id, sel, "");
    EXPECT_EQ(label(sel), "");
}

TEST_F(ObjectActionsTest, OpenHypertextRefusesAPictureObject) {
    const uint16_t pic = object("Pic", action_open_hypertext, "text");
    // object() always makes a box, so the shape is changed afterwards.
    JRec o = *doc_get_object(prog().doc, pic);
    o.shape = obj_shape_picture;
    doc_set_object(prog(), o);
    act(action_open_hypertext, pic, "");
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text, std::string(picture_contents_note));
}

TEST_F(ObjectActionsTest, ChangeIdOpensTheLabelBoxOnTheExistingObject) {
    const uint16_t o = object("Text", action_open_hypertext, "text");
    EXPECT_TRUE(act(action_change_id, o, ""));
    EXPECT_TRUE(furniture_.texts.empty());
    const TextboxInstRec* box = prog().registry.textbox_inst.first();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->value, 1);
    EXPECT_EQ(box->id1, o);
    // The box is tied to an object that already exists, so closing it below must leave that object
    // in the document.
    EXPECT_FALSE(box->new_object);
    app_send_menu_command(prog(), mid_close_windows);
    EXPECT_TRUE(doc_get_object(prog().doc, o));
}

TEST_F(ObjectActionsTest, OpenHypertextOpensTheObjectsTextWindow) {
    const uint16_t o = object("Text", action_open_hypertext, "text");
    EXPECT_TRUE(act(action_open_hypertext, o, ""));
    // last() gives the window opened most recently.
    const TextWindowRec* r = prog().registry.tw_inst.last();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->object_id, o);
    EXPECT_EQ(r->kind, 1);
    EXPECT_TRUE(furniture_.texts.empty());
}

TEST_F(ObjectActionsTest, CloneFindsTheSavedTextOfTheSameLabelInAnotherDocument) {
    const std::string file = "j_(1,\"Other\",1,0,0,0,0,0,0,0,0,0,\"no\")\nj_(2,\"Idea\",1,0,0,0,0,0,0,0,0,0,\"one\\nxx\")";
    // The label is the second field of a record and the saved text its last. The text comes back
    // still escaped, with a backslash and an n instead of a line break.
    EXPECT_EQ(act_find_saved_text(file, "Idea"), "one\\nxx");
    EXPECT_EQ(act_find_saved_text(file, "Missing"), std::nullopt);
    file_write_whole_text(path("other.vrn"), file);
    const uint16_t o = object("Missing", action_clone_fr_file, "other");
    // The target lacks its extension, and "other" still leads to other.vrn. A label that is not
    // found there gives a message, while the action succeeds.
    EXPECT_TRUE(act(action_clone_fr_file, o, "other"));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_NE(boxes().shown[0].text.find("ID not found in other"), std::string::npos);
}

TEST_F(ObjectActionsTest, TrainingCardsOpenSampleDocumentsAndRunTheirCommand) {
    // The document has to exist before card 101 is played, since that card opens it by name.
    file_write_whole_text(path("link.vrn"), util_format(new_document_template, {format_release_current}));
    EXPECT_TRUE(act_tcard_event(prog(), 101));
    EXPECT_EQ(current(), path("link.vrn"));
    EXPECT_TRUE(act_tcard_event(prog(), 200));
    EXPECT_EQ(app_prev_command(prog()), 999);
    // Cards without an entry succeed and leave the current document as it was.
    for (int64_t card : {99, 150, 300}) EXPECT_TRUE(act_tcard_event(prog(), card));
    EXPECT_EQ(current(), path("link.vrn"));
}

}  // namespace
}  // namespace vp::test
