// File Settings: the ten file settings as "label=value" lines with the
// value of the chosen line in the edit box, the backup options and the
// document's search order; OK stores them, Cancel stores nothing, and a
// value the program cannot use is refused with the dialog left open.
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/file_names.h"
#include "files/save.h"
#include "files/settings.h"
#include "files_fixture.h"
#include "store/changed_flag.h"
#include "store/params.h"

namespace vp::test {
namespace {

// The tests here work the modal settings dialog from inside a callback and then read the settings
// store to see what was kept. The run helper hands that callback to while_modal together with the
// call that opens the dialog, so checks on the open dialog belong inside it and checks on stored
// keys come after it. Control 1 is OK and control 2 is Cancel. Rows are mostly looked up by the
// start of their label, so few tests depend on the sort order.
class FileSettingsTest : public FilesTest {
protected:
    // Loads the settings and opens index.vrn, then forgets the boxes shown so far, so a test that
    // expects none counts only those of the dialog.
    void SetUp() override { start(); }

    // True does not mean that OK was pressed: the refusal test leaves by Cancel and still expects
    // true. False is expected directly from file_settings_dialog when the stored backup setting is
    // malformed.
    bool run(std::function<void(Dialog&)> act) {
        return while_modal(std::move(act), [&] { return file_settings_dialog(prog(), nullptr); });
    }
    // Looks for the record itself instead of asking for a value, because a getter with a fallback
    // cannot tell an unset key from one that holds its default.
    bool is_set(std::string_view key) {
        return prog().settings.i1.first([&](const SettingStringRec& r) { return r.key == key; }) != nullptr;
    }
    std::string setting(std::string_view key) { return file_get_setting_string(prog(), key, "<unset>"); }
    // Labels are passed with their equals sign, so a label that merely begins another one does not
    // match it.
    static int line_of(Dialog& d, std::string_view label) {
        const std::vector<std::string> lines = d.items(fileset_list);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with(label)) return int(i);
        // A fatal assertion would need a void function, so a miss is recorded as a failure and -1
        // is returned.
        ADD_FAILURE() << "no line " << label;
        return -1;
    }
    // The user makes the row current and replaces its value by typing.
    static void edit_row(Dialog& d, std::string_view label, const std::string& value) {
        // The row has to be current before anything is typed, since the edit box holds the value
        // of the chosen line.
        choose(d, fileset_list, line_of(d, label));
        // The box opens with the row's present value. Emptying it first also lets an empty value
        // be entered, as the Home File refusal needs.
        erase_all(d, fileset_edit);
        type(d, fileset_edit, value);
    }
};

TEST_F(FileSettingsTest, OpensOnTheEmailRowWithTheDefaultsSortedByLabel) {
    run([&](Dialog& d) {
        const std::vector<std::string> lines = d.items(fileset_list);
        // Fatal, because the checks below index up to lines[9].
        ASSERT_EQ(lines.size(), 10u);
        // Sorted by label, case not counting.
        EXPECT_TRUE(lines[0].starts_with("Checklist Index(Std)=")) << lines[0];
        EXPECT_TRUE(lines[9].starts_with("Vornpad Web=")) << lines[9];
        EXPECT_EQ(lines[size_t(line_of(d, "Home File="))], "Home File=" + path("index.vrn"));
        EXPECT_EQ(lines[size_t(line_of(d, "To Do File="))], "To Do File=" + path("todo.vrn"));
        EXPECT_EQ(lines[size_t(line_of(d, "Project Path="))], "Project Path=" + path(""));
        EXPECT_EQ(d.selected_index(fileset_list), line_of(d, "Vornpad Email="));
        EXPECT_EQ(d.text(fileset_edit), std::string(setting_vornemail_default));
        // Browse is off on this row and on Project Path, and on for a file row such as To Do File.
        EXPECT_FALSE(d.is_enabled(fileset_browse));
        // The default interval index 4 shows as 5 minutes.
        EXPECT_EQ(d.text(fileset_backup_minutes), "5");
        EXPECT_FALSE(d.is_checked(fileset_backup_bak));
        EXPECT_FALSE(d.is_checked(fileset_backup_bk2));
        EXPECT_FALSE(d.is_checked(fileset_search_current_first));
    });
}

TEST_F(FileSettingsTest, OkWithoutEditsLeavesTheDefaultKeysUnsetAndStoresTheBackupOptions) {
    EXPECT_TRUE(run([](Dialog& d) { click(d, 1); }));
    // The streamed texts()[0] is evaluated only when the check fails, that is, when there is at
    // least one box to read.
    EXPECT_TRUE(boxes().shown.empty()) << boxes().texts()[0];
    // Unset keys that still show what the program uses without them stay
    // unset, so that their readers go on finding the shipped files.
    for (const FileSettingsRow& row : file_settings_rows) EXPECT_FALSE(is_set(row.key)) << row.key;
    // The fallback is an empty list, so {4, 0, 0} can only come from a stored key: interval index
    // 4 and both backup files off.
    EXPECT_EQ(file_get_setting_list(prog(), "Backup", {}), (std::vector<int32_t>{4, 0, 0}));
    EXPECT_TRUE(prog().file_dialogs.fileset.empty());
}

TEST_F(FileSettingsTest, AValueTypedWithoutSwitchingRowsIsStoredOnOk) {
    run([](Dialog& d) {
        // No row is chosen first, so the typed text goes to the email row the dialog opens on, and
        // OK itself has to pick it up from the edit box.
        erase_all(d, fileset_edit);
        type(d, fileset_edit, "me@example.org");
        click(d, 1);
    });
    EXPECT_EQ(setting("VornEmail"), "me@example.org");
    // Another key that was set keeps its stored value.
    EXPECT_FALSE(is_set("TodoFile"));
}

TEST_F(FileSettingsTest, ARowLeftAndChosenAgainShowsItsTypedValueAndIsStored) {
    run([&](Dialog& d) {
        edit_row(d, "To Do File=", "/work/plans/todo.vrn");
        EXPECT_TRUE(d.is_enabled(fileset_browse));
        // Leaving the row writes the typed text into its list line, and choosing the row again
        // fills the edit box from there.
        choose(d, fileset_list, line_of(d, "Project Path="));
        EXPECT_FALSE(d.is_enabled(fileset_browse));
        EXPECT_EQ(d.items(fileset_list)[size_t(line_of(d, "To Do File="))], "To Do File=/work/plans/todo.vrn");
        choose(d, fileset_list, line_of(d, "To Do File="));
        EXPECT_EQ(d.text(fileset_edit), "/work/plans/todo.vrn");
        click(d, 1);
    });
    EXPECT_EQ(setting("TodoFile"), "/work/plans/todo.vrn");
}

TEST_F(FileSettingsTest, OnlyTheFirstEqualsSignEndsTheLabel) {
    run([&](Dialog& d) {
        // The line then holds three equals signs. Cutting at the last one would bring back only
        // "b", while cutting at the first brings back the whole address.
        edit_row(d, "Vornpad Web=", "https://example.org/?page=a=b");
        choose(d, fileset_list, line_of(d, "Home File="));
        choose(d, fileset_list, line_of(d, "Vornpad Web="));
        EXPECT_EQ(d.text(fileset_edit), "https://example.org/?page=a=b");
        click(d, 1);
    });
    EXPECT_EQ(setting("VornWeb"), "https://example.org/?page=a=b");
}

TEST_F(FileSettingsTest, TheProjectPathIsStoredWithExactlyOneTrailingSeparator) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/work/projects", "/work/projects/"},
        {"/work/projects///", "/work/projects/"},
        {"/work/projects\\", "/work/projects/"},
    };
    // The passes share one settings store, so each later one opens with the path stored before it,
    // which edit_row erases.
    for (const auto& c : cases) {
        const std::string& typed = c.first;
        const std::string& stored = c.second;
        run([&](Dialog& d) {
            edit_row(d, "Project Path=", typed);
            click(d, 1);
        });
        // A run of three slashes shrinks to one, and a closing backslash counts as a separator and
        // becomes a slash.
        EXPECT_EQ(setting("ProjDir"), stored) << typed;
    }
}

TEST_F(FileSettingsTest, AnUnusableValueIsRefusedAndTheDialogStaysOpenOnItsRow) {
    struct Case {
        std::string label;
        std::string value;
        std::string message;
    };
    // The cases cover an empty value, one that is a single character over the limit of 255, and
    // ".." both inside a path and alone.
    const std::vector<Case> cases = {
        {"Home File=", "", "Home File may not be empty"},
        {"Question File=", std::string(256, 'q'), "Question File may not be longer than 255 characters"},
        {"Project Path=", "/work/projects/../../etc", "Project Path may not contain \"..\""},
        {"Project Path=", "..", "Project Path may not contain \"..\""},
    };
    for (const Case& c : cases) {
        // Without this the messages of earlier passes would pile up, and the comparison with
        // exactly one message would fail from the second case on.
        boxes().shown.clear();
        const bool ran = run([&](Dialog& d) {
            edit_row(d, c.label, c.value);
            // Leave the row, so that the refusal has to find it again.
            choose(d, fileset_list, line_of(d, "Vornpad Email="));
            click(d, 1);
            EXPECT_FALSE(d.ended()) << c.label;
            EXPECT_EQ(d.selected_index(fileset_list), line_of(d, c.label));
            EXPECT_EQ(d.text(fileset_edit), c.value);
            // The refused value is still in the dialog, so leaving by Cancel also shows that no
            // part of it reaches the store.
            click(d, 2);
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{c.message}) << c.label;
        EXPECT_FALSE(is_set("HomeFile"));
        EXPECT_FALSE(is_set("Question"));
        EXPECT_FALSE(is_set("ProjDir"));
    }
    // A value of 255 characters is taken.
    run([&](Dialog& d) {
        edit_row(d, "Question File=", std::string(255, 'q'));
        click(d, 1);
    });
    EXPECT_EQ(setting("Question"), std::string(255, 'q'));
}

TEST_F(FileSettingsTest, CancelStoresNothing) {
    run([&](Dialog& d) {
        edit_row(d, "Home File=", "/elsewhere/home.vrn");
        // Changes an option besides the row, so that both kinds of edit are shown to be dropped.
        d.check(fileset_backup_bak, true);
        click(d, 2);
    });
    EXPECT_FALSE(is_set("HomeFile"));
    // The default serves as the fallback too, so this holds whether the key is absent or has its
    // default value.
    EXPECT_EQ(file_get_setting_list(prog(), "Backup", backup_setting_default), backup_setting_default);
    EXPECT_TRUE(prog().file_dialogs.fileset.empty());
    EXPECT_TRUE(prog().file_dialogs.curr_filetype.empty());
}

TEST_F(FileSettingsTest, TheBackupOptionsAndTheSearchOrderAreStored) {
    // The search order belongs to the document, not to the settings, so storing it has to mark the
    // document changed. The flag must be down beforehand for that check to mean anything.
    file_clear_document_changed(prog());
    run([](Dialog& d) {
        choose(d, fileset_backup_minutes, 0);  // "1"
        d.check(fileset_backup_bak, true);
        d.check(fileset_backup_bk2, true);
        d.check(fileset_search_current_first, true);
        click(d, 1);
    });
    // Interval index 0, which the box shows as 1 minute, followed by the two backup files switched
    // on.
    EXPECT_EQ(file_get_setting_list(prog(), "Backup", {}), (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(doc_get_param(prog().doc, param_search_current_path_first), 1);
    EXPECT_TRUE(file_document_changed(prog()));
    // The next opening shows what was stored.
    run([](Dialog& d) {
        EXPECT_EQ(d.text(fileset_backup_minutes), "1");
        EXPECT_TRUE(d.is_checked(fileset_backup_bak));
        EXPECT_TRUE(d.is_checked(fileset_backup_bk2));
        EXPECT_TRUE(d.is_checked(fileset_search_current_first));
    });
}

TEST_F(FileSettingsTest, BrowseOffersTheRowsPatternFromTheProjectPathAndFillsTheEditBox) {
    // The choosers answer in queue order: the first Browse gets a file, the second gets nullopt,
    // which stands for a cancelled choice.
    choosers_->files.push_back(std::optional<std::string>("/srv/lists/Team.kba"));
    choosers_->files.push_back(std::nullopt);
    run([&](Dialog& d) {
        choose(d, fileset_list, line_of(d, "Question File="));
        click(d, fileset_browse);
        EXPECT_EQ(d.text(fileset_edit), "/srv/lists/Team.kba");  // its case kept
        // Cancelled: the edit box keeps its text.
        click(d, fileset_browse);
        EXPECT_EQ(d.text(fileset_edit), "/srv/lists/Team.kba");
        click(d, 1);
    });
    // Fatal, since the first request is read next. The cancelled one counts as well.
    ASSERT_EQ(choosers_->asked.size(), 2u);
    const FileChoice& c = choosers_->asked[0];
    EXPECT_EQ(c.title, "Select:");
    EXPECT_EQ(c.initial_name, "*.kba");
    EXPECT_EQ(c.filters, (std::vector<std::pair<std::string, std::string>>{{"Files", "*.kba"}, {"All files", "*.*"}}));
    // Project Path is unset here, so the chooser starts in its default folder.
    EXPECT_EQ(c.directory, path(""));
    EXPECT_EQ(setting("Question"), "/srv/lists/Team.kba");
}

TEST_F(FileSettingsTest, ABackupSettingThatIsNotThreeNumbersOpensNothing) {
    // Two numbers where the dialog needs three: interval, first backup file, second backup file.
    file_set_setting_list(prog(), "Backup", {4, 0});
    // Called without run, because no dialog appears for a callback to act on.
    EXPECT_FALSE(file_settings_dialog(prog(), nullptr));
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(FileSettingsTest, AStoredKeySurvivesTheSettingsFile) {
    run([&](Dialog& d) {
        edit_row(d, "To Do File=", "/work/Plans/ToDo.vrn");
        click(d, 1);
    });
    file_save_settings(prog(), 1);
    vp::test::FilledContext<FilesContext> next;
    // Sharing the program directory makes the second context read the settings file that the first
    // one has just written.
    next.get().program_dir = prog().program_dir;
    install_recording_message_boxes();
    RecordingMainWindow window;
    next.get().services.main_window = &window;
    file_load_settings(next.get());
    // The mixed case of the path has to come back unchanged, and the empty fallback would expose a
    // lost key.
    EXPECT_EQ(file_get_setting_string(next.get(), "TodoFile", ""), "/work/Plans/ToDo.vrn");
}

}  // namespace
}  // namespace vp::test
