// The Zoom, Level, Compute, Clear Level and Snap dialogs.
#include <gtest/gtest.h>

#include "dialogs/context.h"
#include "dialogs/dialog_registry.h"
#include "dialogs/dialogs_fixture.h"
#include "dialogs/view_dialogs.h"
#include "fakes/furniture.h"
#include "fakes/shell.h"
#include "fakes/view.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

using test::choose;
using test::choose_text;
using test::click;
using test::RecordingFurniture;
using test::RecordingShell;
using test::RecordingView;
using test::RecordingViewEdit;
using test::while_modal;

// The tests open each dialog through its dlgs_ function, work its controls as a user would and
// then check the document's parameters, the undo lists and what the recording services took down.
// Modal dialogs run inside while_modal, whose first function acts on the open dialog and whose
// second opens it; the result is what the opener returned. Zoom is modeless, so its opener returns
// at once and open_zoom looks the dialog up afterwards. The dialogs differ in when a choice takes
// effect, at once or only at OK, and in what Cancel has to put back, and many of the checks turn
// on that difference. Button 1 is OK and button 2 is Cancel or Close.
class ViewDialogsTest : public test::DialogsTest {
protected:
    // The members below are already constructed when this body runs, so their addresses can be put
    // into the service slots before a test opens a dialog.
    ViewDialogsTest() {
        prog().services.view = &view_;
        prog().services.view_edit = &view_edit_;
        prog().services.shell = &shell_;
        prog().services.furniture = &furniture_;
        furniture_.follow(prog());
        view_.follow(prog());
    }
    // Null means that the document holds no record for the key. doc_get_param gives 0 in that
    // case, so a test that must tell a missing record from a value looks here.
    const PRec* stored(int32_t key) { return prog().doc.p.first([&](const PRec& r) { return r.key == key; }); }

    RecordingView view_;
    RecordingViewEdit view_edit_;
    RecordingShell shell_;
    RecordingFurniture furniture_;
};

// The ids each handler and opener uses exist in its dialog's template.
TEST_F(ViewDialogsTest, HandlersUseOnlyControlsTheirTemplatesHold) {
    // Each list has to be kept in step with the control ids that the dialog's code uses. An id
    // missing from the template is reported here together with its dialog number.
    const std::map<int, std::vector<int>> used{
        {dlg_zoom, {10056, 10057, 1, 2}},
        {dlg_level, {10596, 10597, 10598, 10599, 10600, 10601, 10602, 10603, 10604, 10605, 10606, 10607, 10608,
                        10609, 10610, 10611, 10612, 10613, 10614, 1, 2}},
        {dlg_compute, {10336, 10337, 10338, 10339, 10340, 1, 2}},
        {dlg_clear_level, {10137, 10138, 2}},
        {dlg_snap, {10110, 10111, 10112, 10113, 10114, 10115, 10116, 10117, 1, 2}},
    };
    for (const auto& [dlg, ids] : used) {
        const DialogTemplate t = load_dialog_template(dlg);
        for (int id : ids) EXPECT_NE(t.find(id), nullptr) << dlg << " lacks " << id;
    }
    struct Caption {
        int id;
        const char* caption;
        bool modeless;
    };
    // Zoom alone is modeless here, which is why its tests do not go through while_modal.
    for (Caption c : {Caption{10055, "Zoom", true}, Caption{10595, "Level", false}, Caption{10335, "Compute", false},
                      Caption{10136, "Clear Level", false}, Caption{10109, "Snap", false}}) {
        const DialogTemplate t = load_dialog_template(c.id);
        EXPECT_EQ(t.caption, c.caption);
        EXPECT_EQ(t.modeless, c.modeless);
    }
    const DialogTemplate level = load_dialog_template(dlg_level);
    EXPECT_EQ(level.find(10599)->text, "Current Level onwards");
    EXPECT_EQ(level.find(10598)->text, "Display from");
    EXPECT_EQ(load_dialog_template(dlg_clear_level).find(10137)->text, "Clear current &Level");
    EXPECT_EQ(load_dialog_template(dlg_clear_level).find(2)->text, "&Close");
}

// ---- Zoom

Dialog* open_zoom() {
    // Asks the registry of open modeless dialogs, so it gives null as soon as Zoom has closed.
    // Tests call it again after a click instead of keeping an old pointer.
    std::vector<QWidget*> open = dlgs_find_modeless(util_context(), dlg_zoom);
    return open.empty() ? nullptr : Dialog::of(open.front());
}

// The zoom at opening, 80, is kept in restore_para while the dialog is up. Each choice goes to the
// view straight away, so Cancel must set 80 again, and it then removes the kept record. The 275
// items are the percentages 1 to 275.
TEST_F(ViewDialogsTest, ZoomAppliesAChoiceAtOnceAndCancelRestoresTheOpeningZoom) {
    view_.pos.zoom_percent = 80;
    ASSERT_TRUE(dlgs_zoom_dialog(prog(), nullptr));
    Dialog* d = open_zoom();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text(10056), "80");
    EXPECT_EQ(d->items(10056).size(), 275u);

    choose_text(*d, 10056, "50");
    EXPECT_EQ(view_.pos.zoom_percent, 50);
    choose_text(*d, 10056, "200");
    EXPECT_EQ(view_.pos.zoom_percent, 200);
    click(*d, 2);
    EXPECT_EQ(view_.pos.zoom_percent, 80);
    EXPECT_EQ(open_zoom(), nullptr);
    EXPECT_TRUE(prog().dialogs.restore_para.empty());
    EXPECT_TRUE(prog().doc.p.empty());  // no document parameter changes
}

// OK has nothing left to apply, since 150 reached the view when it was chosen. It only drops the
// kept zoom, so that nothing is restored.
TEST_F(ViewDialogsTest, ZoomOkKeepsTheZoom) {
    ASSERT_TRUE(dlgs_zoom_dialog(prog(), nullptr));
    choose_text(*open_zoom(), 10056, "150");
    click(*open_zoom(), 1);
    EXPECT_EQ(view_.pos.zoom_percent, 150);
    EXPECT_EQ(open_zoom(), nullptr);
    EXPECT_TRUE(prog().dialogs.restore_para.empty());
}

TEST_F(ViewDialogsTest, TypedZoomAppliesEachValidKeystrokeAndRefusesTheRest) {
    ASSERT_TRUE(dlgs_zoom_dialog(prog(), nullptr));
    Dialog* d = open_zoom();
    // Each Backspace is a change of its own. The shorter numbers on the way are still valid, and
    // only the empty text brings up a message.
    test::erase_all(*d, 10056);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Must be 1 to 275"});  // the emptied text
    // Erasing applied zooms too, so the record is emptied to leave only what the typing sends.
    view_.scroll_commands.clear();
    // The keys produce the texts 3, 30 and 300. The first two are within 1 to 275 and are applied;
    // 300 is refused with the second message, so the view stays at 30 although the box reads 300.
    test::type(*d, 10056, "300");
    EXPECT_EQ(view_.scroll_commands, (std::vector<std::pair<int32_t, int32_t>>{{11, 3}, {11, 30}}));
    EXPECT_EQ(view_.pos.zoom_percent, 30);
    EXPECT_EQ(boxes().texts().size(), 2u);
    EXPECT_EQ(boxes().shown.back().title, "Error");
    EXPECT_EQ(d->text(10056), "300");  // the text stays as typed
    d->destroy();
}

TEST_F(ViewDialogsTest, ZoomDoesNotOpenWhileItOrThePrintDialogIsOpen) {
    ASSERT_TRUE(dlgs_zoom_dialog(prog(), nullptr));
    // The refused call must not touch restore_para: a second record would hold a zoom already
    // changed by the open dialog instead of the one to return to.
    EXPECT_FALSE(dlgs_zoom_dialog(prog(), nullptr));
    EXPECT_EQ(dlgs_find_modeless(util_context(), dlg_zoom).size(), 1u);
    EXPECT_EQ(prog().dialogs.restore_para.size(), 1u);
    open_zoom()->destroy();

    QWidget print;
    // A bare widget registered under the print dialog's number is enough to block Zoom, because
    // the opener looks only at the registry. Once the record is removed, Zoom opens again.
    dlgs_dialog_opened(prog(), &print, dlg_print, dlgkind_modeless);
    EXPECT_FALSE(dlgs_zoom_dialog(prog(), nullptr));
    EXPECT_EQ(open_zoom(), nullptr);
    dlgs_dialog_closed(prog(), &print, dlg_print, dlgkind_modeless);
    EXPECT_TRUE(dlgs_zoom_dialog(prog(), nullptr));
    open_zoom()->destroy();
}

// ---- Level

TEST_F(ViewDialogsTest, LevelOpensFromTheDocumentsValues) {
    // The level list starts at -250, so level -2 is item -2 + 250 = 248. The offset -30 shows as
    // -3, because the parameter holds ten times the listed number.
    view_.pos.level = -2;
    doc_set_param(prog(), param_lower_levels_count, 4);
    doc_set_param(prog(), param_lower_levels_offset_x, -30);
    // The action only reads the controls and presses no button. while_modal then destroys the
    // dialog, which ends the run.
    while_modal(
        [](Dialog& d) {
            EXPECT_EQ(d.selected_index(10597), 248);
            EXPECT_EQ(d.selected_index(10602), 251);  // level 1 when drawn from the current level
            EXPECT_TRUE(d.is_checked(10599));
            EXPECT_FALSE(d.is_checked(10600));
            EXPECT_EQ(d.selected_index(10605), 4);
            EXPECT_EQ(d.selected_index(10607), 5);
            EXPECT_EQ(d.text(10609), "-3");
            EXPECT_EQ(d.text(10614), "0");
            EXPECT_EQ(d.items(10607).back(), "100");
        },
        [&] { return dlgs_level_dialog(prog(), nullptr); });
}

TEST_F(ViewDialogsTest, LevelListsStoreTheirParametersAtOnce) {
    while_modal(
        [&](Dialog& d) {
            choose_text(d, 10602, "-3");
            // Levels are stored with 1000 added, so -3 becomes 997. That leaves 0 free to mean
            // drawing from the current level.
            EXPECT_EQ(doc_get_param(prog().doc, param_display_from_level), 997);
            EXPECT_TRUE(d.is_checked(10599));  // whichever radio button is checked
            // The parameter counts steps of five away from 25: choosing 25 gives 25 / 5 - 5 = 0,
            // and choosing 0 gives -5.
            choose_text(d, 10607, "25");
            EXPECT_EQ(stored(param_lower_levels_reduce), nullptr);  // 0 is no record
            choose_text(d, 10607, "0");
            EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_reduce), -5);
            choose_text(d, 10609, "3");
            EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_offset_x), 30);
            choose_text(d, 10611, "-2");
            EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_offset_y), -20);
            choose_text(d, 10605, "7");
            EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 7);
            EXPECT_EQ(prog().undo.last_do.first()->name, "Change Para");
            // The first radio button stores 0 but leaves the list at -3, so the second one can
            // store 997 again from the list's selection.
            click(d, 10599);
            EXPECT_EQ(doc_get_param(prog().doc, param_display_from_level), 0);
            click(d, 10600);
            EXPECT_EQ(doc_get_param(prog().doc, param_display_from_level), 997);
            click(d, 1);
        },
        [&] { return dlgs_level_dialog(prog(), nullptr); });
    QCoreApplication::processEvents();  // the parameters written repaint the view
    EXPECT_GT(view_.invalidated, 0);
}

TEST_F(ViewDialogsTest, LevelCancelRestoresTheLevelAndParametersWithoutUndoSteps) {
    view_.pos.level = 2;
    doc_set_param(prog(), param_display_from_level, 1004);
    doc_set_param(prog(), param_lower_levels_count, 3);
    // A copy of the records, since the choices below change the document itself. Reduce and both
    // offsets have no record at this point.
    const std::vector<PRec> before = prog().doc.p.to_vector();
    size_t undo_before = 0, undo_after = 0;
    const bool ok = while_modal(
        [&](Dialog& d) {
            // The view's level is changed behind the dialog's back. Cancel must return it to the 2
            // it had at opening, not merely leave it alone.
            view_.pos.level = 5;  // the user went to another level
            choose_text(d, 10602, "-3");
            choose_text(d, 10605, "9");
            choose_text(d, 10607, "50");
            choose_text(d, 10609, "1");
            choose_text(d, 10611, "4");
            // Counted after the choices, which record undo steps of their own, and just before
            // Cancel, so that a difference can only come from the restore.
            undo_before = prog().undo.before.size() + prog().undo.after.size();
            click(d, 2);
            undo_after = prog().undo.before.size() + prog().undo.after.size();
        },
        [&] { return dlgs_level_dialog(prog(), nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(view_.pos.level, 2);
    for (int32_t key : {param_display_from_level, param_lower_levels_count, param_lower_levels_reduce,
                        param_lower_levels_offset_x, param_lower_levels_offset_y}) {
        // Gives 0 for a key without a record, as doc_get_param does. The comparison therefore
        // holds whether the restore removes a record or never finds one.
        auto find = [&](const std::vector<PRec>& v) {
            for (const PRec& r : v)
                if (r.key == key) return r.value;
            return 0;
        };
        EXPECT_EQ(doc_get_param(prog().doc, key), find(before)) << key;
    }
    EXPECT_EQ(undo_after, undo_before);  // the restore recorded nothing
    ASSERT_NE(prog().undo.last_do.first(), nullptr);
    EXPECT_EQ(prog().undo.last_do.first()->name, "Change Para");  // the last live change stays undoable
    EXPECT_TRUE(prog().dialogs.reset_lev_para.empty());
}

// Closing the window takes the same path as button 2: the opener returns false and the count goes
// back from 9 to 0, its value without a record.
TEST_F(ViewDialogsTest, LevelCloseBoxRestoresLikeCancel) {
    const bool ok = while_modal(
        [&](Dialog& d) {
            choose_text(d, 10605, "9");
            d.close();
        },
        [&] { return dlgs_level_dialog(prog(), nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 0);
}

TEST_F(ViewDialogsTest, AfterLevelIsAppliedOnlyAtOk) {
    // Cancel has to come first. Both rounds share one document, and after OK the stored -7 would
    // break the check that no record exists while the dialog is open.
    for (int button : {2, 1}) {
        const bool ok = while_modal(
            [&](Dialog& d) {
                choose_text(d, 10614, "-7");
                // Unlike the other Level lists, this one writes nothing when an item is chosen.
                EXPECT_EQ(stored(param_subwindow_after_level), nullptr);
                click(d, button);
            },
            [&] { return dlgs_level_dialog(prog(), nullptr); });
        EXPECT_EQ(ok, button == 1);
        EXPECT_EQ(doc_get_param(prog().doc, param_subwindow_after_level), button == 1 ? -7 : 0);
    }
}

TEST_F(ViewDialogsTest, LevelHelpers) {
    EXPECT_EQ(dlgs_level_radio(0), 10599);
    EXPECT_EQ(dlgs_level_radio(997), 10600);
    // The stored value 0 selects level 1, item 1 + 250 = 251. Otherwise 1000 is taken off first:
    // 997 is level -3, item 247, and 1250 is level 250, item 500, the last.
    EXPECT_EQ(dlgs_level_index(0), 251);
    EXPECT_EQ(dlgs_level_index(997), 247);
    EXPECT_EQ(dlgs_level_index(1250), 500);
    EXPECT_TRUE(dlgs_list_equal({1, 2, 3}, {1, 2, 3}));
    // Lists of different length are unequal even when one begins with the other, and order counts
    // as well.
    EXPECT_FALSE(dlgs_list_equal({1, 2, 3}, {1, 2, 3, 4}));
    EXPECT_FALSE(dlgs_list_equal({1, 2, 3}, {1, 3, 2}));
}

// ---- Compute

TEST_F(ViewDialogsTest, ComputeStoresModeFormatAndRecomputes) {
    // The radio button is stored as 1 and the mode as its position in the list, so Critical Path
    // becomes 2. The decimal format is kept as text, in a document value and not in a parameter.
    // OK then sends the shell a single command.
    const bool ok = while_modal(
        [](Dialog& d) {
            EXPECT_TRUE(d.is_checked(10336));
            EXPECT_EQ(d.items(10338),
                      (std::vector<std::string>{"No Computation", "Compute Objects", "Critical Path"}));
            EXPECT_EQ(d.items(10340).size(), 9u);
            click(d, 10337);
            choose_text(d, 10338, "Critical Path");
            choose_text(d, 10340, "-12.2");
            click(d, 1);
        },
        [&] { return dlgs_compute_dialog(prog(), nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc_get_param(prog().doc, param_compute_manual), 1);
    EXPECT_EQ(doc_get_param(prog().doc, param_compute_mode), 2);
    EXPECT_EQ(doc_get_value(prog().doc, value_decimal_format), "-12.2");
    EXPECT_EQ(shell_.commands, std::vector<int32_t>{10906});
}

TEST_F(ViewDialogsTest, ComputeOkWithoutChangesStillMarksChangedAndRecomputes) {
    // The flag is cleared first so that the later check can only be met by the dialog. OK marks
    // the document changed and sends the command without comparing old and new values.
    file_clear_document_changed(prog());
    EXPECT_TRUE(while_modal([](Dialog& d) { click(d, 1); }, [&] { return dlgs_compute_dialog(prog(), nullptr); }));
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(shell_.commands, std::vector<int32_t>{10906});
}

// The radio button was clicked, but the dialog holds that choice until OK. Cancel thus has nothing
// to restore, and no command goes to the shell.
TEST_F(ViewDialogsTest, ComputeCancelChangesNothing) {
    const bool ok = while_modal(
        [](Dialog& d) {
            click(d, 10337);
            click(d, 2);
        },
        [&] { return dlgs_compute_dialog(prog(), nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(prog().doc.p.empty());
    EXPECT_TRUE(prog().doc.q.empty());
    EXPECT_TRUE(shell_.commands.empty());
}

// ---- Clear Level

TEST_F(ViewDialogsTest, ClearCurrentLevelSendsTheClearEventForThatLevelOnly) {
    // The event carries the level the view shows when the button is clicked, here 3. The button
    // also ends the dialog, so the modal list is empty afterwards.
    view_.pos.level = 3;
    const bool ok = while_modal([](Dialog& d) { click(d, 10137); },
                                [&] { return dlgs_clear_level_dialog(prog(), nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(view_edit_.sent, (std::vector<std::pair<int32_t, int32_t>>{{vev_clear_level, 3}}));
    // The view clears the level; the repaint and the counts follow what that
    // writes to the document (the recording view here writes nothing, so
    // neither follows).
    QCoreApplication::processEvents();
    EXPECT_EQ(view_.invalidated, 0);
    EXPECT_TRUE(furniture_.status.empty());
    EXPECT_TRUE(prog().registry.modaldlg_inst.empty());
}

TEST_F(ViewDialogsTest, ClearLevelCloseChangesNothing) {
    // Close returns true as well, unlike Cancel in the other dialogs here, so the result does not
    // tell whether a level was cleared.
    EXPECT_TRUE(while_modal([](Dialog& d) { click(d, 2); }, [&] { return dlgs_clear_level_dialog(prog(), nullptr); }));
    EXPECT_TRUE(view_edit_.sent.empty());
    EXPECT_TRUE(furniture_.status.empty());
}

// ---- Snap

TEST_F(ViewDialogsTest, SnapStoresTheStepsFromItsLists) {
    // These lists store the number as shown, with no scaling, and do so at OK. Choosing 0 for the
    // links leaves no record at all.
    const bool ok = while_modal(
        [](Dialog& d) {
            choose_text(d, 10113, "20");
            choose_text(d, 10117, "30");
            choose_text(d, 10114, "0");
            click(d, 1);
        },
        [&] { return dlgs_snap_dialog(prog(), nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc_get_param(prog().doc, param_snap_objects), 20);
    EXPECT_EQ(doc_get_param(prog().doc, param_snap_points), 30);
    EXPECT_EQ(stored(param_snap_links), nullptr);
}

TEST_F(ViewDialogsTest, SnapOpensThePointListAtTheStoredStepRoundedDown) {
    // 25 is not among the list's steps, so the dialog shows the next lower one, 20.
    doc_set_param(prog(), param_snap_points, 25);
    while_modal([](Dialog& d) { EXPECT_EQ(d.text(10117), "20"); }, [&] { return dlgs_snap_dialog(prog(), nullptr); });
}

TEST_F(ViewDialogsTest, ShapeSnapSwitchesGravityOffAtOnce) {
    // Gravity starts switched on; otherwise the switch to off could not be seen.
    menu_check(prog(), mid_gravity, 1);
    const bool ok = while_modal(
        [&](Dialog& d) {
            choose_text(d, 10115, "0");
            EXPECT_EQ(menu_is_checked(prog(), mid_gravity), 1);  // "0" never touches gravity
            EXPECT_TRUE(boxes().shown.empty());
            // A step other than 0 turns gravity off and says so at once, before OK. Cancel then
            // drops the snap step but does not switch gravity back on.
            choose_text(d, 10115, "1");
            EXPECT_EQ(menu_is_checked(prog(), mid_gravity), 0);
            EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Gravity is now Off"});
            EXPECT_EQ(boxes().shown.front().title, "Note");
            click(d, 2);
        },
        [&] { return dlgs_snap_dialog(prog(), nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(menu_is_checked(prog(), mid_gravity), 0);
    EXPECT_EQ(stored(param_snap_shapes), nullptr);
}

TEST_F(ViewDialogsTest, ADialogReopensWhereItWasLeftInTheSameRun) {
    // Declared outside both runs, as the first one fills it and the second compares with it.
    QRect left_at;
    while_modal(
        [&](Dialog& d) {
            // The dialog is moved away from where it opened, so that a second opening at the
            // default place would not pass the test.
            d.move(d.pos() + QPoint(37, 21));
            left_at = d.geometry();
            click(d, 2);
        },
        [&] { return dlgs_snap_dialog(prog(), nullptr); });
    while_modal(
        [&](Dialog& d) {
            EXPECT_EQ(d.geometry(), left_at);
            click(d, 2);
        },
        [&] { return dlgs_snap_dialog(prog(), nullptr); });

    ASSERT_TRUE(dlgs_zoom_dialog(prog(), nullptr));
    // The same holds for a modeless dialog closed with OK: its geometry is saved on closing and
    // applied at the next opening.
    open_zoom()->setGeometry(140, 90, 220, 110);
    click(*open_zoom(), 1);
    ASSERT_TRUE(dlgs_zoom_dialog(prog(), nullptr));
    EXPECT_EQ(open_zoom()->geometry(), QRect(140, 90, 220, 110));
    open_zoom()->destroy();
}

}  // namespace
}  // namespace vp
