// File Information (the facts of the current document, its title and its
// goal object) and More Files (every document opened in this run).
#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/history.h"
#include "files/open.h"
#include "files_fixture.h"
#include "store/changed_flag.h"
#include "store/params.h"
#include "store/view_edit_service.h"

namespace vp::test {
namespace {

// Answers the counts of the view: objects 3, links 2, shapes 1, clusters 0,
// points 7.
class CountingView : public ViewEditService {
public:
    // The request is noted before it is judged, so unexpected ones show up in asked too. A valid
    // param is the index into the table: 5 gives 7 points. Entry 0 only fills the place before the
    // first count, and any other code or param answers 0.
    int32_t view_send(int32_t code, int32_t param) override {
        asked.emplace_back(code, param);
        static const int32_t counts[] = {0, 3, 2, 1, 0, 7};
        return code == vev_count && param >= 1 && param <= 5 ? counts[param] : 0;
    }
    bool view_capture_with_cursor(int32_t) override { return false; }
    std::vector<std::pair<int32_t, int32_t>> asked;
};

class FileInfoTest : public FilesTest {
protected:
    // Set in the constructor, so the service is in place before SetUp starts the program.
    FileInfoTest() { prog().services.view_edit = &view_; }
    void SetUp() override { start(); }

    // Opens a document holding the lines, last written at the given local
    // time.
    void open_document(const std::string& name, const std::string& lines, const QDateTime& written) {
        write_bytes(path(name), lines);
        QFile f(to_qstring(path(name)));
        // Setting the time needs an open file, and ReadWrite leaves its content alone where
        // WriteOnly would truncate it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Comes after the writing, which would otherwise set the time to now, and before the
        // document is opened.
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
        f.close();
        ASSERT_EQ(file_open_document(prog(), path(name)), OpenResult::opened);
    }
    // Runs act while the dialog is up and passes on the dialog's answer: true after OK, false
    // after Close or Source.
    bool run(std::function<void(Dialog&)> act) {
        return while_modal(std::move(act), [&] { return file_show_info_dialog(prog(), nullptr); });
    }

    CountingView view_;
};

// The one-digit month, day, hour, minute and second show that the date and time are padded with
// zeros.
const QDateTime march_7 = QDateTime(QDate(2001, 3, 7), QTime(9, 5, 2));
// Parameter 350 holds the format release, 343 the goal object, here number 2, and value 22 the
// title. The labels are chosen for the list: out of alphabetical order, in mixed case, and one
// longer than its column.
const std::string three_objects =
    "p_(1,1)\r\np_(350,20010)\r\np_(343,2)\r\nq_(22,\"Plans\")\r\n"
    "j_(1,\"Zebra\",1,0,0,3,0,161,15,1,0,0,\"\")\r\n"
    "j_(2,\"apple\",1,0,0,3,0,161,15,1,0,0,\"\")\r\n"
    "j_(3,\"A label longer than twenty\",1,0,0,3,0,161,15,1,0,0,\"\")\r\n";

TEST_F(FileInfoTest, ShowsTheNineLinesOfTheDocumentsFacts) {
    open_document("plans.vrn", three_objects, march_7);
    // The size counts the bytes on disk, carriage returns included.
    const std::string size = std::to_string(three_objects.size());
    run([&](Dialog& d) {
        EXPECT_EQ(d.text(fileinfo_text), "Filename = " + path("plans.vrn") +
                                             "\nVorn2000 Rel 1.0 Format\nLast Updated = 2001-03-07  09:05:02\n"
                                             "File Size = " + size + " bytes\nNo. of Objects = 3\nNo. of Links = 2\n"
                                             "No. of Shapes = 1\nNo. of Clusters = 0\nNo. of Points = 7\n");
        EXPECT_EQ(d.text(fileinfo_title), "Plans");
    });
    // Each count is asked for exactly once, in the order of the lines; a second request would fail
    // here.
    EXPECT_EQ(view_.asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}));
}

TEST_F(FileInfoTest, ADocumentWithoutAFormatReleaseShowsTheOldFormatsName) {
    open_document("old.vrn", "p_(1,1)\r\n", march_7);
    // The same text as in the dialog, built without showing one.
    const std::optional<std::string> text = file_info_text(prog());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\nVorn98 or 99 Format\n"), std::string::npos) << *text;
    // Release 0 gives the old name whatever the second argument is, while 20010 gives that
    // argument back.
    EXPECT_EQ(file_format_release_name(0, "x"), "Vorn98 or 99 Format");
    EXPECT_EQ(file_format_release_name(20010, "x"), "x");
}

TEST_F(FileInfoTest, TheGoalListSortsTheObjectsAfterUnknownAndSelectsTheGoal) {
    open_document("plans.vrn", three_objects, march_7);
    run([&](Dialog& d) {
        // A line is the label padded or cut to 20 characters, then the object's number: "apple"
        // gets 15 blanks before its 2, and the long label is cut after "than ". Case is ignored in
        // the sorting, or "Zebra" would come before "apple".
        EXPECT_EQ(d.items(fileinfo_goal), (std::vector<std::string>{"<Unknown>           0", "A label longer than 3",
                                                                    "apple               2", "Zebra               1"}));
        // The selection is a row and not an object number. Object 2, "apple", happens to stand in
        // row 2 because "<Unknown>" and the long label come before it.
        EXPECT_EQ(d.selected_index(fileinfo_goal), 2);
    });
}

TEST_F(FileInfoTest, OkStoresTheTitleAndTheChosenGoalAndShowsTheTitleInTheCaption) {
    open_document("plans.vrn", three_objects, march_7);
    // Cleared after opening, so that a mark found later can only come from the dialog.
    file_clear_document_changed(prog());
    EXPECT_TRUE(run([](Dialog& d) {
        erase_all(d, fileinfo_title);
        // The field already holds "Plans", which has to go before the new title is typed.
        type(d, fileinfo_title, "Spring plans");
        choose(d, fileinfo_goal, 1);  // the long label, object 3
        click(d, 1);
    }));
    EXPECT_EQ(doc_get_value(prog().doc, value_title), "Spring plans");
    // What is stored is the object's number, 3, and not the chosen row, 1.
    EXPECT_EQ(doc_get_param(prog().doc, param_goal_object), 3);
    EXPECT_EQ(window_.caption(), "Vornpad - " + path("plans.vrn") + " Spring plans");
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(FileInfoTest, AGoalNamingADeletedObjectSelectsUnknownAndOkRemovesIt) {
    // Object 9 is named as the goal, but the document holds no objects at all.
    open_document("plans.vrn", "p_(1,1)\r\np_(350,20010)\r\np_(343,9)\r\n", march_7);
    file_clear_document_changed(prog());
    EXPECT_TRUE(run([](Dialog& d) {
        EXPECT_EQ(d.items(fileinfo_goal), std::vector<std::string>{"<Unknown>           0"});
        EXPECT_EQ(d.selected_index(fileinfo_goal), 0);
        click(d, 1);
    }));
    // 0 stands for no goal, the same number the "<Unknown>" line shows.
    EXPECT_EQ(doc_get_param(prog().doc, param_goal_object), 0);
    // OK without an edit marks the document changed.
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(FileInfoTest, CloseAndSourceStoreNothingAndSourceOpensTheSourceEditor) {
    open_document("plans.vrn", three_objects, march_7);
    file_clear_document_changed(prog());
    EXPECT_FALSE(run([](Dialog& d) {
        // An edit is made first, so that there is something that could wrongly be stored.
        type(d, fileinfo_title, " changed");
        click(d, 2);
    }));
    EXPECT_FALSE(run([](Dialog& d) {
        type(d, fileinfo_title, " changed");
        click(d, fileinfo_source);
    }));
    EXPECT_EQ(doc_get_value(prog().doc, value_title), "Plans");
    EXPECT_FALSE(file_document_changed(prog()));
    // The dialog does not open the editor itself but leaves a command with the shell.
    EXPECT_EQ(shell_.commands.back(), mid_source_editor);
}

// A document whose file is gone still has its name, format, counts, title
// and goal: they are shown, with no date or size, and OK stores the title.
TEST_F(FileInfoTest, ADocumentNotOnDiskShowsItsFactsWithoutDateAndSize) {
    open_document("gone.vrn", three_objects, march_7);
    // Removed only after opening, so the document lives on in memory while its file is gone.
    QFile::remove(to_qstring(path("gone.vrn")));
    EXPECT_TRUE(run([&](Dialog& d) {
        EXPECT_EQ(d.text(fileinfo_text), "Filename = " + path("gone.vrn") +
                                             "\nVorn2000 Rel 1.0 Format\nLast Updated = file not on disk\n"
                                             "File Size = file not on disk\nNo. of Objects = 3\nNo. of Links = 2\n"
                                             "No. of Shapes = 1\nNo. of Clusters = 0\nNo. of Points = 7\n");
        EXPECT_EQ(d.text(fileinfo_title), "Plans");
        d.set_text(fileinfo_title, "Kept plans");
        click(d, 1);
    }));
    // A missing file is told in the text alone, not in a message box as well.
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_EQ(doc_get_value(prog().doc, value_title), "Kept plans");
}

class MoreFilesTest : public FilesTest {
protected:
    // Starting also opens index.vrn, which is why it turns up in the lists below.
    void SetUp() override { start({"a.vrn", "b.vrn"}); }
    bool run(std::function<void(Dialog&)> act) {
        return while_modal(std::move(act), [&] { return file_more_files_dialog(prog(), nullptr); });
    }
};

TEST_F(MoreFilesTest, ListsTheOpenedDocumentsMostRecentFirstAndOpenOpensTheChosenOne) {
    ASSERT_EQ(file_open_document(prog(), path("a.vrn")), OpenResult::opened);
    ASSERT_EQ(file_open_document(prog(), path("b.vrn")), OpenResult::opened);
    EXPECT_TRUE(run([&](Dialog& d) {
        // The order is that of opening, latest first, so the current document heads the list and
        // index.vrn ends it.
        EXPECT_EQ(d.items(more_files_list),
                  (std::vector<std::string>{path("b.vrn"), path("a.vrn"), path("index.vrn")}));
        EXPECT_EQ(d.selected_index(more_files_list), 0);
        // Row 1 is a.vrn, a document other than the current one, so the change of name proves that
        // it was opened.
        choose(d, more_files_list, 1);
        click(d, 1);
    }));
    EXPECT_EQ(current_name(), path("a.vrn"));
}

TEST_F(MoreFilesTest, ADoubleClickOpensTheLineWithoutOpen) {
    ASSERT_EQ(file_open_document(prog(), path("a.vrn")), OpenResult::opened);
    EXPECT_TRUE(run([&](Dialog& d) {
        auto* list = qobject_cast<QListWidget*>(d.control(more_files_list));
        // Returns only from this function and not from the test, but keeps the lines below from
        // using a null list.
        ASSERT_NE(list, nullptr);
        // A real double click makes the line current before its signal comes, so the row is set
        // first. Row 1 is index.vrn here.
        list->setCurrentRow(1);
        // The signal is sent directly, and the dialog has to end with true although no button was
        // clicked.
        emit list->itemDoubleClicked(list->item(1));
    }));
    EXPECT_EQ(current_name(), path("index.vrn"));
}

TEST_F(MoreFilesTest, CancelOpensNothing) {
    ASSERT_EQ(file_open_document(prog(), path("a.vrn")), OpenResult::opened);
    EXPECT_FALSE(run([](Dialog& d) {
        // Another line is chosen before cancelling, so the check below shows that the choice is
        // dropped.
        choose(d, more_files_list, 1);
        click(d, 2);
    }));
    EXPECT_EQ(current_name(), path("a.vrn"));
}

}  // namespace
}  // namespace vp::test
