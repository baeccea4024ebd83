/*
 * Sends menu commands by id to the program that CommandsTest sets up and checks what they leave
 * behind: objects, view position, check marks, the changed flag and message boxes. Edit tests mark
 * an object first, because the commands act on what is marked at the moment of sending. View tests
 * put the view in a known place with view_scroll_command, send the command, then read pos(). The
 * Zoom dialog is modeless and is driven after send returns, while the Level dialog is modal and
 * needs a callback that runs while it is open.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>

#include <functional>

#include "dialog_driver.h"
#include "dialogs/dialog_registry.h"
#include "store/changed_flag.h"
#include "store/params.h"
#include "textwin/text_windows.h"
#include "commands_fixture.h"
#include "store/access.h"
#include "store/view_state.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/window_readers.h"

namespace vp::test {

// Gives each test three objects with fixed ids, so that it can tell by id which object a command
// touched and by the count of 3 whether one came or went.
class EditCommandsTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        add_object(1, "Alpha");
        add_object(2, "Beta");
        add_object(3, "Gamma");
    }
};

TEST_F(EditCommandsTest, DeleteUndoRedoAndRepeatActOnTheMarkedObjects) {
    // Only object 2 is marked, so object 1 surviving shows that the delete takes the marked
    // objects and not the whole document.
    mark(2);
    send(10764);
    EXPECT_FALSE(has_object(2));
    EXPECT_TRUE(has_object(1));
    send(10758);
    EXPECT_TRUE(has_object(2));
    send(10759);
    EXPECT_FALSE(has_object(2));
    mark(3);
    send(10764);
    EXPECT_FALSE(has_object(3));
    // Repeat deletes again what is marked now, and stays out of the record.
    mark(1);
    send(10760);
    EXPECT_FALSE(has_object(1));
    // The record still holds the delete, not 10760. If repeat recorded itself, the next repeat
    // would have only itself to run.
    EXPECT_EQ(app_prev_command(prog()), 10764);
}

TEST_F(EditCommandsTest, RepeatWithNothingRecordedDoesNothing) {
    prog().registry.prev_cmd.clear();
    mark(1);
    send(10760);
    EXPECT_TRUE(has_object(1));
    EXPECT_FALSE(app_prev_command(prog()));
}

TEST_F(EditCommandsTest, CutCopyAndPasteMoveMarkedObjectsThroughTheClipboard) {
    mark(1);
    send(10762);  // copy: the document stays
    EXPECT_TRUE(has_object(1));
    EXPECT_EQ(prog().doc.j.size(), 3u);
    // The copy left object 1 marked, so the cut needs no new mark.
    send(10761);  // cut
    EXPECT_FALSE(has_object(1));
    EXPECT_EQ(prog().doc.j.size(), 2u);
    send(10763);  // paste: a new object with the cut label
    EXPECT_EQ(prog().doc.j.size(), 3u);
    bool alpha = false;
    // Searched by label, because a pasted object is a new one and need not have id 1.
    for (const JRec& o : prog().doc.j.each()) alpha = alpha || o.id_text == "Alpha";
    EXPECT_TRUE(alpha);
    // One undo takes the paste back.
    send(10758);
    // The count goes from 3 back to 2, not to the original 3: the undo takes back the paste and
    // leaves the cut in force.
    EXPECT_EQ(prog().doc.j.size(), 2u);
}

TEST_F(EditCommandsTest, SelectionCommandsAndAlignReachTheViewWithTheirIds) {
    RecordingViewCommands view;
    prog().services.view_commands = &view;
    for (int32_t id : {10766, 10767, 10768, 10769, 10859, 10864, 10783}) send(id);
    // The recorder is a local object, so the program must let go of the pointer before the test
    // ends.
    prog().services.view_commands = nullptr;
    // Each pair is an event number and its value. The selection commands share event 2 and the
    // align commands event 14, told apart by the id they carry; 10783 arrives as event 36 with 0
    // instead of its id.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {2, 10766}, {2, 10767}, {2, 10768}, {2, 10769}, {14, 10859}, {14, 10864}, {36, 0}};
    EXPECT_EQ(view.events, expected);
}

TEST_F(CommandsTest, ZoomTo100SetsTheZoomAndMarksTheDocumentChanged) {
    view_scroll_command(prog(), pos_field_zoom, scroll_set, 50);
    // Cleared after the scroll to 50, so that a mark found later can come only from the command.
    file_clear_document_changed(prog());
    send(10784);
    EXPECT_EQ(pos().zoom, 10000);
    EXPECT_TRUE(file_document_changed(prog()));
}

// The Zoom and Level dialogs change the view and the document while they
// are open; Cancel puts everything back, and a document that was unchanged
// when the dialog opened is unchanged again. Anything else keeps its mark.
TEST_F(CommandsTest, ACancelledZoomOrLevelDialogLeavesAnUnchangedDocumentUnchanged) {
    // Looks the dialog up afresh at each call, so it gives null once the dialog has closed; the
    // loop below relies on that.
    auto zoom_dialog = [&]() -> Dialog* {
        const std::vector<QWidget*> open = dlgs_find_modeless(prog(), dlg_zoom);
        return open.empty() ? nullptr : Dialog::of(open.front());
    };
    // The command does not return while its modal dialog is open, so the actions are handed over
    // beforehand. They must end by closing the dialog.
    auto send_modal = [&](int32_t id, std::function<void(Dialog&)> act) {
        while_modal(std::move(act), [&] { return app_send_menu_command(prog(), id); });
    };
    struct Case {
        std::string what;
        bool changed_before;
        std::function<void()> act;
        bool changed_after;
    };
    const std::vector<Case> cases = {
        {"zoom chosen, then Cancel", false,
         [&] {
             send(mid_zoom);
             // A failed ASSERT leaves only this lambda; the checks in the loop still run.
             ASSERT_TRUE(zoom_dialog());
             choose_text(*zoom_dialog(), 10056, "50");
             // The choice acts at once, before any button: zoom is kept in hundredths of a
             // percent, so "50" gives 5000. Button 2, Cancel, then brings back 10000.
             EXPECT_EQ(pos().zoom, 5000);
             click(*zoom_dialog(), 2);
             EXPECT_EQ(pos().zoom, 10000);
         },
         false},
        {"zoom chosen, then OK", false,
         [&] {
             send(mid_zoom);
             choose_text(*zoom_dialog(), 10056, "50");
             click(*zoom_dialog(), 1);
         },
         true},
        {"zoom Cancel on a changed document", true,
         [&] {
             send(mid_zoom);
             choose_text(*zoom_dialog(), 10056, "50");
             click(*zoom_dialog(), 2);
         },
         true},
        {"the diagram changed while the zoom dialog was open", false,
         [&] {
             send(mid_zoom);
             choose_text(*zoom_dialog(), 10056, "50");
             add_object(9, "Made meanwhile");
             // This change does not come from the dialog. Cancel may take back the zoom, but
             // clearing the mark as well would lose track of the new object.
             file_mark_document_changed(prog());
             click(*zoom_dialog(), 2);
         },
         true},
        {"level values chosen, then Cancel", false,
         [&] {
             send_modal(mid_level, [&](Dialog& d) {
                 choose_text(d, 10605, "9");
                 click(d, 10600);
                 click(d, 10599);
                 click(d, 2);
             });
             EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 0);
         },
         false},
        {"level close box", false,
         [&] {
             send_modal(mid_level, [&](Dialog& d) {
                 choose_text(d, 10607, "50");
                 // Closes without pressing a button, which has to put things back just as Cancel
                 // does.
                 d.close();
             });
         },
         false},
        {"level OK without a change", false, [&] { send_modal(mid_level, [&](Dialog& d) { click(d, 1); }); }, false},
        {"level OK with a level chosen for new subwindows", false,
         [&] {
             send_modal(mid_level, [&](Dialog& d) {
                 choose_text(d, 10614, "7");
                 click(d, 1);
             });
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one program, and OK leaves the zoom at 50, so each starts again from
        // 100. The flag is set afterwards, so that it holds whatever the scroll did to it.
        view_scroll_command(prog(), pos_field_zoom, scroll_set, 100);
        if (c.changed_before)
            file_mark_document_changed(prog());
        else
            file_clear_document_changed(prog());
        c.act();
        EXPECT_EQ(file_document_changed(prog()), c.changed_after);
        EXPECT_EQ(zoom_dialog(), nullptr);
    }
}

// The Zoom field's arrow keys step from the zoom it shows, when it opened
// and after a typed zoom.
TEST_F(CommandsTest, TheZoomFieldsArrowKeysStepFromTheShownZoom) {
    view_scroll_command(prog(), pos_field_zoom, scroll_set, 100);
    send(mid_zoom);
    const std::vector<QWidget*> open = dlgs_find_modeless(prog(), dlg_zoom);
    ASSERT_EQ(open.size(), 1u);
    Dialog* d = Dialog::of(open.front());
    auto* combo = qobject_cast<QComboBox*>(d->control(10056));
    ASSERT_TRUE(combo);
    auto key = [&](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack and the zoom
        // can be read right after.
        QCoreApplication::sendEvent(combo, &press);
    };
    struct Step {
        std::function<void()> act;
        std::string text;
        int32_t zoom;
    };
    // Down raises the zoom and Up lowers it, by one percent. The last step gives 51, not 100,
    // which shows that it starts from the typed 50 and not from the 99 reached by the keys.
    const std::vector<Step> steps = {
        {[&] { key(Qt::Key_Down); }, "101", 10100},
        {[&] { key(Qt::Key_Up); }, "100", 10000},
        {[&] { key(Qt::Key_Up); }, "99", 9900},
        {[&] {
             erase_all(*d, 10056);
             type(*d, 10056, "50");
         },
         "50", 5000},
        {[&] { key(Qt::Key_Down); }, "51", 5100},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(d->text(10056), s.text);
        EXPECT_EQ(pos().zoom, s.zoom) << s.text;
    }
    // Cancel returns to the 100 at which the dialog opened, not to an earlier step.
    click(*d, 2);
    EXPECT_EQ(pos().zoom, 10000);
}

TEST_F(CommandsTest, CentralizeShowsTheOriginOfTheCurrentLevel) {
    view_scroll_command(prog(), pos_field_x, scroll_set, 120);
    view_scroll_command(prog(), pos_field_y, scroll_set, -40);
    view_scroll_command(prog(), pos_field_level, scroll_set, 3);
    send(10790);
    EXPECT_EQ(pos().x, 0);
    EXPECT_EQ(pos().y, 0);
    EXPECT_EQ(pos().level, 3);
    // Neither the scroll to level 3 nor the command leaves a remembered place behind.
    EXPECT_TRUE(prog().view_state.prev_lev.empty());
}

TEST_F(CommandsTest, LevelStepsShowTheRememberedPlaceOrTheOrigin) {
    ASSERT_EQ(pos().level, 1);
    view_scroll_command(prog(), pos_field_x, scroll_set, 100);
    send(10791);  // PgUp: one level lower in number, never left: the origin
    EXPECT_EQ(pos().level, 0);
    EXPECT_EQ(pos().x, 0);
    EXPECT_EQ(pos().y, 0);
    // A place remembered for level 2 is shown in the middle of the view.
    prog().view_state.prev_lev.append(PrevLevelRec{2, 400, 0});
    send(10792);
    EXPECT_EQ(pos().level, 1);
    send(10792);
    EXPECT_EQ(pos().level, 2);
    // The remembered 400 belongs in the middle of the view, so only a place other than the origin
    // is checked, not an exact number.
    EXPECT_NE(pos().x, 0);
    send(10793);  // Goto Lev 1
    EXPECT_EQ(pos().level, 1);
}

TEST_F(CommandsTest, LevelStepsStopAtTheOutermostLevels) {
    // Levels run from -250 to 250; a step outward from either end leaves the level as it is.
    view_scroll_command(prog(), pos_field_level, scroll_set, -250);
    send(10791);
    EXPECT_EQ(pos().level, -250);
    view_scroll_command(prog(), pos_field_level, scroll_set, 250);
    send(10792);
    EXPECT_EQ(pos().level, 250);
}

TEST_F(CommandsTest, LevelKeysPageAFocusedTextWindowInsteadOfTheDiagram) {
    QWidget text_window;
    prog().registry.focused_tw.append(FocusedTwRec{&text_window, 1});
    send(10791);
    // Without a focused text window this command would go from level 1 to 0.
    EXPECT_EQ(pos().level, 1);
    send(10790);  // Enter stays in the plain text window
    EXPECT_EQ(pos().level, 1);
    send(10793);  // Goto Lev 1 has no such guard
    EXPECT_EQ(pos().level, 1);
}

TEST_F(CommandsTest, LockOnAsksToSaveAndLockOffMarksTheDocumentChanged) {
    // Queued before the command, since the box is answered while the command runs.
    boxes().answers = {msg_answer_yes};
    send(10788);
    EXPECT_EQ(menu_is_checked(prog(), mid_lock), 1);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, "Locking file");
    EXPECT_EQ(boxes().shown[0].text, "Also Save file as Locked?");
    // The Yes ran the Save command, 10746, which is now the one to repeat and has left the
    // document unchanged.
    EXPECT_EQ(app_prev_command(prog()), 10746);
    EXPECT_FALSE(file_document_changed(prog()));
    // Emptied so that the later check sees only boxes from switching the lock off.
    boxes().shown.clear();
    send(10788);
    EXPECT_EQ(menu_is_checked(prog(), mid_lock), 0);
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_TRUE(file_needs_save(prog()));
}

TEST_F(CommandsTest, MultiWindowsAndTheStatusBarToggle) {
    // The starting state is read, not assumed; two toggles must lead back to it.
    const int32_t multi = menu_is_checked(prog(), 10798);
    send(10798);
    send(10798);
    EXPECT_EQ(menu_is_checked(prog(), 10798), multi);
    QWidget status;
    prog().registry.status_inst.clear();
    prog().registry.status_inst.append(StatusInstRec{&status});
    // Starts from checked, so the first toggle hides the bar and the second shows it.
    menu_check(prog(), 10894, 1);
    send(10894);
    EXPECT_EQ(menu_is_checked(prog(), 10894), 0);
    EXPECT_TRUE(status.isHidden());
    send(10894);
    EXPECT_EQ(menu_is_checked(prog(), 10894), 1);
    EXPECT_FALSE(status.isHidden());
    // The registry must not keep a pointer to the local widget after the test.
    prog().registry.status_inst.clear();
}

TEST_F(CommandsTest, NextSlideWithoutANavigationObjectShowsTheError) {
    send(10778);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot find Object named Next, Back, or Home"});
}

TEST(CommandDates, InsertDateWritesPlainNumbers) {
    // Month and day are written without leading zeros: 3 and 7 give "3-7", not "03-07".
    EXPECT_EQ(tw_date_text(2024, 3, 7), "2024-3-7");
    EXPECT_EQ(tw_date_text(2024, 12, 15), "2024-12-15");
}

}  // namespace vp::test
