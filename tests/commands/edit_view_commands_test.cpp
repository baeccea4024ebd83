#include "commands/registry_readers.h"
#include "commands_fixture.h"
#include "store/access.h"
#include "store/view_state.h"
#include "view/view_events.h"
#include "view/view_position.h"

namespace vp::test {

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
    send(10761);  // cut
    EXPECT_FALSE(has_object(1));
    EXPECT_EQ(prog().doc.j.size(), 2u);
    send(10763);  // paste: a new object with the cut label
    EXPECT_EQ(prog().doc.j.size(), 3u);
    bool alpha = false;
    for (const JRec& o : prog().doc.j.each()) alpha = alpha || o.id_text == "Alpha";
    EXPECT_TRUE(alpha);
    // One undo takes the paste back.
    send(10758);
    EXPECT_EQ(prog().doc.j.size(), 2u);
}

TEST_F(EditCommandsTest, SelectionCommandsAndAlignReachTheViewWithTheirIds) {
    RecordingViewCommands view;
    prog().services.view_commands = &view;
    for (int32_t id : {10766, 10767, 10768, 10769, 10859, 10864, 10783}) send(id);
    prog().services.view_commands = nullptr;
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {2, 10766}, {2, 10767}, {2, 10768}, {2, 10769}, {14, 10859}, {14, 10864}, {36, 0}};
    EXPECT_EQ(view.events, expected);
}

TEST_F(CommandsTest, ZoomTo100SetsTheZoomAndMarksTheDocumentChanged) {
    view_scroll_command(prog(), pos_field_zoom, scroll_set, 50);
    file_clear_document_changed(prog());
    send(10784);
    EXPECT_EQ(pos().zoom, 10000);
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(CommandsTest, CentralizeShowsTheOriginOfTheCurrentLevel) {
    view_scroll_command(prog(), pos_field_x, scroll_set, 120);
    view_scroll_command(prog(), pos_field_y, scroll_set, -40);
    view_scroll_command(prog(), pos_field_level, scroll_set, 3);
    send(10790);
    EXPECT_EQ(pos().x, 0);
    EXPECT_EQ(pos().y, 0);
    EXPECT_EQ(pos().level, 3);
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
    EXPECT_NE(pos().x, 0);
    send(10793);  // Goto Lev 1
    EXPECT_EQ(pos().level, 1);
}

TEST_F(CommandsTest, LevelStepsStopAtTheOutermostLevels) {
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
    EXPECT_EQ(pos().level, 1);
    send(10790);  // Enter stays in the plain text window
    EXPECT_EQ(pos().level, 1);
    send(10793);  // Goto Lev 1 has no such guard
    EXPECT_EQ(pos().level, 1);
}

TEST_F(CommandsTest, LockOnAsksToSaveAndLockOffMarksTheDocumentChanged) {
    boxes().answers = {msg_answer_yes};
    send(10788);
    EXPECT_EQ(menu_is_checked(prog(), mid_lock), 1);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, "Locking file");
    EXPECT_EQ(boxes().shown[0].text, "Also Save file as Locked?");
    EXPECT_EQ(app_prev_command(prog()), 10746);
    EXPECT_FALSE(file_document_changed(prog()));
    boxes().shown.clear();
    send(10788);
    EXPECT_EQ(menu_is_checked(prog(), mid_lock), 0);
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_TRUE(file_needs_save(prog()));
}

TEST_F(CommandsTest, MultiWindowsAndTheStatusBarToggle) {
    const int32_t multi = menu_is_checked(prog(), 10798);
    send(10798);
    send(10798);
    EXPECT_EQ(menu_is_checked(prog(), 10798), multi);
    QWidget status;
    prog().registry.status_inst.clear();
    prog().registry.status_inst.append(StatusInstRec{&status});
    menu_check(prog(), 10894, 1);
    send(10894);
    EXPECT_EQ(menu_is_checked(prog(), 10894), 0);
    EXPECT_TRUE(status.isHidden());
    send(10894);
    EXPECT_EQ(menu_is_checked(prog(), 10894), 1);
    EXPECT_FALSE(status.isHidden());
    prog().registry.status_inst.clear();
}

TEST_F(CommandsTest, NextSlideWithoutANavigationObjectShowsTheError) {
    send(10778);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot find Object named Next, Back, or Home"});
}

TEST(CommandDates, InsertDateWritesPlainNumbers) {
    EXPECT_EQ(cmd_date_text(2024, 3, 7), "2024-3-7");
    EXPECT_EQ(cmd_date_text(2024, 12, 15), "2024-12-15");
}

}  // namespace vp::test
