// The Checklist dialog, the Checklist Editor and Add New Checklist in the
// started program: opened from the Idea menu and by the object action,
// ticks kept across runs, link lines and Back, Promote, and the editor's
// Save and Cancel.
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

#include "aids/checklist_state.h"
#include "aids/checklists.h"
#include "aidswin/checklist_dialogs.h"
#include "app/object_actions.h"
#include "app/shell_outside_services.h"
#include "commands/commands_fixture.h"
#include "dialog_driver.h"
#include "fakes/furniture.h"
#include "formats/whole_file.h"
#include "store/access.h"
#include "store/lookups.h"
#include "store/params.h"
#include "objects/objects_state.h"
#include "view/window_readers.h"

namespace vp::test {
namespace {

class ChecklistDialogTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        prog().services.furniture = &furniture_;
    }
    void TearDown() override {
        while (Dialog* d = dialog()) d->destroy();
        prog().services.furniture = nullptr;
    }
    TickerFurniture furniture_;
    void write(const std::string& name, std::string_view text) { write_whole_file(path(name), text); }
    std::string read(const std::string& name) { return read_whole_file(path(name)); }
    // The open Checklist dialog, or null.
    Dialog* dialog() {
        const std::vector<QWidget*> open = app_find_modeless_dialogs(prog(), dlg_checklist);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    Dialog* open_from_menu() {
        send(mid_checklists);
        return dialog();
    }
    // A click on a row of the line list: it toggles the row's tick.
    void tick(Dialog& d, int row) {
        auto* list = qobject_cast<QListWidget*>(d.control(clist_lines));
        list->setCurrentRow(row, QItemSelectionModel::Toggle);
    }
    std::vector<int> ticked(Dialog& d) {
        std::vector<int> rows = d.selected_indices(clist_lines);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::string title(Dialog& d) { return from_qstring(d.windowTitle()); }
    void use_three_linked_lists() {
        write("clist.kba",
              "index_(\"a.l\",\"Alpha\",1,0)\nindex_(\"b.l\",\"Bravo\",1,0)\nindex_(\"c.l\",\"Charlie\",3,0)\n"
              "topic_(1,\"One\")\ntopic_(2,\"Two\")\ntopic_(3,\"\")\ntopic_(4,\" \")\n");
        // Row 30 of a.l leads to Bravo.
        std::string a;
        for (int i = 0; i < 60; ++i) a += i == 30 ? "[Bravo]\n" : "a" + std::to_string(i) + "\n";
        write("a.l", a);
        write("b.l", "b1\n[Charlie]\n");
        write("c.l", "c1\nc2\nc3\n");
    }
};

TEST_F(ChecklistDialogTest, TheShippedChecklistsAreListedAndTicksComeBackAfterARestart) {
    prog().shipped_dir = VORNPAD_DATA_DIR;
    Dialog* d = open_from_menu();
    ASSERT_TRUE(d);
    EXPECT_TRUE(furniture_.descriptions.empty());
    const std::vector<std::string> listed = d->items(clist_descriptions);
    EXPECT_GE(listed.size(), 20u);
    choose_text(*d, clist_descriptions, "Writing a Report");
    EXPECT_EQ(prog().checklists->curr_file, "report.l");
    EXPECT_EQ(d->items(clist_lines).front(), "Writing a Report");
    tick(*d, 1);
    tick(*d, 3);
    EXPECT_NE(title(*d).find("report.l Selected 2 of"), std::string::npos) << title(*d);
    EXPECT_TRUE(d->is_enabled(clist_promote));
    click(*d, 2);
    EXPECT_FALSE(dialog());
    const std::string marks = read("vornmind.chk");
    EXPECT_EQ(std::count(marks.begin(), marks.end(), '\n'), 1);
    EXPECT_EQ(marks.rfind("checks_(\"report.l\",", 0), 0u) << marks;
    EXPECT_NE(marks.find(",[1,3])"), std::string::npos) << marks;

    // The next run starts with no marks in memory and reads them back.
    prog().checklists->checks.clear();
    prog().checklists->marks_loaded = false;
    d = open_from_menu();
    ASSERT_TRUE(d);
    EXPECT_EQ(prog().checklists->curr_file, "report.l");
    EXPECT_EQ(ticked(*d), (std::vector<int>{1, 3}));
    // A second opening while it is open opens nothing.
    send(mid_checklists);
    EXPECT_EQ(app_find_modeless_dialogs(prog(), dlg_checklist).size(), 1u);
    click(*d, 2);
}

TEST_F(ChecklistDialogTest, LinkLinesLeadOnAndBackReturnsOldestFirst) {
    use_three_linked_lists();
    Dialog* d = open_from_menu();
    ASSERT_TRUE(d);
    EXPECT_EQ(title(*d), "3 Checklists - a.l Selected 0 of 60 items");
    EXPECT_FALSE(d->is_enabled(clist_back));
    tick(*d, 0);
    tick(*d, 30);  // [Bravo]
    EXPECT_EQ(prog().checklists->curr_file, "b.l");
    EXPECT_TRUE(d->is_enabled(clist_back));
    tick(*d, 1);  // [Charlie]
    EXPECT_EQ(prog().checklists->curr_file, "c.l");
    EXPECT_EQ(d->items(clist_lines), (std::vector<std::string>{"c1", "c2", "c3"}));
    // The topics of the shown checklist are starred.
    EXPECT_EQ(d->text(clist_first_topic), "*One");
    EXPECT_EQ(d->text(clist_first_topic + 1), "*Two");

    click(*d, clist_back);
    EXPECT_EQ(prog().checklists->curr_file, "a.l");
    // The ticks of a.l were stored when the link was followed; the link row
    // itself is never left ticked.
    EXPECT_EQ(ticked(*d), (std::vector<int>{0}));
    // The link row is the top row.
    auto* list = qobject_cast<QListWidget*>(d->control(clist_lines));
    EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 30);
    click(*d, clist_back);
    EXPECT_EQ(prog().checklists->curr_file, "b.l");
    EXPECT_FALSE(d->is_enabled(clist_back));
    click(*d, 2);
}

TEST_F(ChecklistDialogTest, PromoteNeedsAMarkedObject) {
    use_three_linked_lists();
    Dialog* d = open_from_menu();
    ASSERT_TRUE(d);
    choose_text(*d, clist_descriptions, "Charlie");
    click(*d, clist_random);
    EXPECT_EQ(furniture_.kinds_and_texts(), (std::vector<std::pair<int32_t, std::string>>{{-2, "c.l"}}));
    tick(*d, 0);
    tick(*d, 2);
    click(*d, clist_promote);
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"Mark an Object first"}));
    // Nothing changed: the ticks stand.
    EXPECT_EQ(ticked(*d), (std::vector<int>{0, 2}));

    // With a marked object drawn by the last paint, each ticked row becomes
    // a child linked from it.
    add_object(1, "Parent");
    prog().objects.objrect.append(ObjRectRec{1, 1, -50, 30, 50, -30});
    mark(1);
    boxes().shown.clear();
    click(*d, clist_promote);
    EXPECT_TRUE(boxes().shown.empty());
    for (const char* text : {"c1", "c3"}) {
        const std::optional<JRec> child = doc_find_object_by_text(prog().doc, text);
        ASSERT_TRUE(child) << text;
        EXPECT_TRUE(doc_get_link(prog().doc, 1, child->id)) << text;
    }
    EXPECT_FALSE(doc_find_object_by_text(prog().doc, "c2"));
    EXPECT_TRUE(ticked(*d).empty());
    EXPECT_FALSE(d->is_enabled(clist_promote));
    EXPECT_EQ(title(*d), "3 Checklists - c.l Selected 0 of 3 items");
    click(*d, 2);
}

TEST_F(ChecklistDialogTest, TopicBoxesFilterTheListAndTheIndexKindSwitches) {
    use_three_linked_lists();
    write("userlist.kba", "index_(\"u.l\",\"Users own\",0,0)\n");
    // A remembered row beyond the list shows no checklist.
    prog().checklists->prev_list = 5;
    Dialog* d = open_from_menu();
    ASSERT_TRUE(d);
    EXPECT_EQ(title(*d), "Checklist - none selected");
    EXPECT_TRUE(d->items(clist_lines).empty());
    // An empty name is captioned by its number, a blank one is not offered,
    // and a topic without a record keeps its caption.
    EXPECT_EQ(d->text(clist_first_topic + 2), "Topic 3");
    EXPECT_FALSE(d->is_enabled(clist_first_topic + 3));
    EXPECT_TRUE(d->is_enabled(clist_first_topic + 4));
    EXPECT_EQ(d->text(clist_first_topic + 4), "");
    click(*d, clist_first_topic + 1);  // topic 2
    EXPECT_EQ(doc_get_param(prog().doc, param_checklist_option), 2);
    EXPECT_EQ(d->items(clist_descriptions), (std::vector<std::string>{"Charlie"}));
    choose_text(*d, clist_descriptions, "Charlie");
    // Once a checklist is shown, its topics are starred and an empty name
    // shows empty.
    EXPECT_EQ(d->text(clist_first_topic + 1), "*Two");
    EXPECT_EQ(d->text(clist_first_topic + 2), "");
    // ">" shows the last column and widens the dialog by it; "<" undoes it.
    const int narrow = d->width();
    EXPECT_TRUE(d->control(clist_advance)->isHidden());
    click(*d, clist_widen);
    EXPECT_FALSE(d->control(clist_advance)->isHidden());
    EXPECT_GT(d->width(), narrow);
    click(*d, clist_narrow);
    EXPECT_TRUE(d->control(clist_advance)->isHidden());
    EXPECT_EQ(d->width(), narrow);
    click(*d, clist_widen);
    click(*d, clist_user_defined);
    EXPECT_EQ(doc_get_param(prog().doc, param_checklist_kind), 1);
    EXPECT_TRUE(d->items(clist_descriptions).empty());
    click(*d, clist_first_topic + 1);
    EXPECT_EQ(d->items(clist_descriptions), (std::vector<std::string>{"Users own"}));
    choose_text(*d, clist_descriptions, "Users own");
    // The file is missing: one row saying so.
    EXPECT_EQ(title(*d), "1 Checklists - u.l Selected 0 of 1 items");
    EXPECT_EQ(d->items(clist_lines), (std::vector<std::string>{"u.l not found"}));
    click(*d, 2);
}

TEST_F(ChecklistDialogTest, TheObjectActionOpensANamedChecklistOrSaysItIsUnknown) {
    use_three_linked_lists();
    prog().checklists->prev_list = 0;
    ASSERT_TRUE(prog().services.checklist);
    prog().services.checklist->clist_open_file("/somewhere/else/C.L");
    Dialog* d = dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(prog().checklists->curr_file, "c.l");
    EXPECT_EQ(d->selected_index(clist_descriptions), 2);
    click(*d, 2);

    prog().services.checklist->clist_open_file("nowhere.l");
    EXPECT_FALSE(dialog());
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"Cannot find nowhere.l in Checklist Index file"}));
    EXPECT_EQ(doc_get_param(prog().doc, param_checklist_kind), 0);
}

TEST_F(ChecklistDialogTest, TheEditorSavesEditedEntriesFirstAndCancelDiscards) {
    use_three_linked_lists();
    // Cancel: the typed description is forgotten.
    while_modal(
        [&](Dialog& e) {
            choose_text(e, cled_files, "b.l");
            EXPECT_EQ(e.text(cled_description), "Bravo");
            EXPECT_EQ(e.text(cled_first_topic), "One");
            type(e, cled_description, "!");
            click(e, 2);
        },
        [&] {
            clist_open_editor(prog(), app_main_window(prog()));
            return 0;
        });
    EXPECT_EQ(clist_names(prog()), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));

    // Save: the edited entry first, then sixteen topics.
    while_modal(
        [&](Dialog& e) {
            choose_text(e, cled_files, "b.l");
            type(e, cled_description, "!");
            click(e, cled_first_topic + 3);
            click(e, 1);
        },
        [&] {
            clist_open_editor(prog(), app_main_window(prog()));
            return 0;
        });
    const std::string index = read("clist.kba");
    EXPECT_EQ(index.rfind("index_(\"b.l\",\"Bravo!\",9,0)\r\nindex_(\"a.l\"", 0), 0u) << index;
    EXPECT_NE(index.find("topic_(16,\"\")"), std::string::npos);
}

TEST_F(ChecklistDialogTest, AdvanceKeepsTheTicksAndOpensTheEditorOnTheShownChecklist) {
    use_three_linked_lists();
    Dialog* d = open_from_menu();
    ASSERT_TRUE(d);
    choose_text(*d, clist_descriptions, "Charlie");
    tick(*d, 1);
    click(*d, clist_widen);
    click(*d, clist_advance);
    EXPECT_FALSE(dialog());
    // The ticks Advance would have dropped are stored and written.
    EXPECT_NE(read("vornmind.chk").find("checks_(\"c.l\","), std::string::npos);
    std::string file, description;
    while_modal(
        [&](Dialog& e) {
            EXPECT_EQ(e.resource_id(), dlg_checklist_editor);
            file = e.text(cled_files);
            description = e.text(cled_description);
            EXPECT_TRUE(e.is_checked(cled_first_topic));
            EXPECT_TRUE(e.is_checked(cled_first_topic + 1));
            EXPECT_FALSE(e.is_checked(cled_first_topic + 2));
            click(e, 2);
        },
        [] {
            QCoreApplication::processEvents();
            return 0;
        });
    EXPECT_EQ(file, "c.l");
    EXPECT_EQ(description, "Charlie");
    EXPECT_FALSE(dialog());
}

TEST_F(ChecklistDialogTest, AddNewRefusesANameThatDiffersOnlyInCase) {
    use_three_linked_lists();
    while_modal(
        [&](Dialog& e) {
            while_modal(
                [&](Dialog& add) {
                    erase_all(add, cladd_name);
                    type(add, cladd_name, "B.L");
                    type(add, cladd_description, "Another");
                    click(add, 1);
                    EXPECT_FALSE(add.ended());
                    erase_all(add, cladd_name);
                    type(add, cladd_name, "new.l");
                    click(add, 1);
                    EXPECT_TRUE(add.ended());
                },
                [&] {
                    click(e, cled_add);
                    return 0;
                });
            EXPECT_EQ(e.text(cled_files), "new.l");
            EXPECT_EQ(e.text(cled_description), "Another");
        },
        [&] {
            clist_open_editor(prog(), app_main_window(prog()));
            return 0;
        });
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"Filename B.L already exists"}));
    EXPECT_TRUE(QFile::exists(to_qstring(path("new.l"))));
}

}  // namespace
}  // namespace vp::test
