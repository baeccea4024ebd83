// The checklist index, the line files and the check marks on disk.
#include <QFile>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "aids_fixture.h"
#include "fakes/file_size_limit.h"
#include "files/settings.h"
#include "formats/data_limits.h"
#include "platform/message_box.h"
#include "store/params.h"

namespace vp::test {
namespace {

using ChecklistIndex = AidsTest;
using ChecklistFiles = AidsTest;
using CheckMarks = AidsTest;
using OpenNamedChecklist = AidsTest;
using ChecklistEditing = AidsTest;

// Lower-casing makes the two file names equal, yet both entries stay; a lookup by file then
// answers with the earlier one.
TEST_F(ChecklistIndex, FilesDifferingOnlyInCaseLoadLowerCasedInFileOrder) {
    write("clist.kba",
          "index_(\"Goal.L\",\"First\",1,0)\n"
          "index_(\"GOAL.l\",\"Second\",2,7)\n"
          "topic_(1,\"Planning\")\n");
    clist_load_index(prog());
    const std::vector<ClistIndexRec> all = lists().index.to_vector();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (ClistIndexRec{"goal.l", "First", 1, 0}));
    EXPECT_EQ(all[1], (ClistIndexRec{"goal.l", "Second", 2, 7}));
    EXPECT_EQ(clist_entry_by_file(prog(), "goal.l")->description, "First");
    EXPECT_EQ(clist_topic_name(prog(), 1), "Planning");
    EXPECT_EQ(clist_topic_name(prog(), 2), std::nullopt);
}

TEST_F(ChecklistIndex, AMalformedIndexIsReportedAndWhatWasReadStays) {
    // A check-mark record has no place in an index.
    write("clist.kba", "index_(\"a.l\",\"A\",0,0)\nchecks_(\"a.l\",1,[0])\nindex_(\"b.l\",\"B\",0,0)\n");
    clist_load_index(prog());
    // Reading stops at the misplaced record: "A" before it stays, and the valid "B" after it is
    // not taken.
    EXPECT_TRUE(shown("Loading " + path("clist.kba") + " ErrNo=1407"));
    EXPECT_EQ(clist_names(prog()), (std::vector<std::string>{"A"}));
}

TEST_F(ChecklistIndex, AMissingIndexIsEmptyAndNotCreated) {
    // No load is called here: asking for the names reads the index when needed, and a missing file
    // raises no message.
    EXPECT_TRUE(clist_names(prog()).empty());
    EXPECT_FALSE(exists("clist.kba"));
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(ChecklistIndex, TheShippedIndexServesUntilTheUserHasAnOwn) {
    QTemporaryDir shipped;
    prog().shipped_dir = from_qstring(shipped.path());
    write_whole_file(prog().shipped_dir + "/clist.kba", "index_(\"s.l\",\"Shipped\",0,0)\n");
    EXPECT_EQ(clist_names(prog()), (std::vector<std::string>{"Shipped"}));
    write("clist.kba", "index_(\"o.l\",\"Own\",0,0)\n");
    // The shipped entries are already in memory, so they must be dropped before the new file of
    // the user's own can take their place.
    clist_drop_index(prog());
    EXPECT_EQ(clist_names(prog()), (std::vector<std::string>{"Own"}));
}

TEST_F(ChecklistIndex, AnEmptyDescriptionDropsTheEntriesSoThatTheyAreReadAgain) {
    write("clist.kba", "index_(\"a.l\",\"A\",0,0)\ntopic_(1,\"T\")\n");
    EXPECT_EQ(clist_names(prog()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(clist_file_of(prog(), "A"), "a.l");
    // Descriptions, unlike file names, are matched with their case.
    EXPECT_EQ(clist_file_of(prog(), "a"), std::nullopt);
    write("clist.kba", "index_(\"b.l\",\"B\",0,0)\n");
    // The empty description answers with an empty file name and, as a side effect, clears the
    // entries. The topics stay, and the next request for names reads the rewritten file.
    EXPECT_EQ(clist_file_of(prog(), ""), "");
    EXPECT_TRUE(lists().index.empty());
    EXPECT_EQ(clist_topic_name(prog(), 1), "T");
    EXPECT_EQ(clist_names(prog()), (std::vector<std::string>{"B"}));
}

TEST_F(ChecklistIndex, TheUserDefinedKindReadsItsOwnSetting) {
    write("mine.kba", "index_(\"u.l\",\"User\",0,0)\n");
    // The setting names the file, and checklist kind 1 selects it; both are needed for the path to
    // change.
    file_set_setting_string(prog(), "ChecklistUser", "mine.kba");
    doc_set_param(prog(), param_checklist_kind, 1);
    EXPECT_EQ(clist_index_path(prog()), path("mine.kba"));
    EXPECT_EQ(clist_names(prog()), (std::vector<std::string>{"User"}));
}

TEST_F(ChecklistIndex, TheListedDescriptionsAreFilteredAndSorted) {
    write("clist.kba",
          "index_(\"c.l\",\"charlie\",5,0)\nindex_(\"a.l\",\"Alpha\",1,0)\nindex_(\"b.l\",\"bravo\",7,0)\n");
    clist_load_index(prog());
    EXPECT_EQ(clist_listed_descriptions(prog(), 0), (std::vector<std::string>{"Alpha", "bravo", "charlie"}));
    // Categories 5 and 7 contain both bits of 0b101, while Alpha's 1 lacks the higher one.
    EXPECT_EQ(clist_listed_descriptions(prog(), 0b101), (std::vector<std::string>{"bravo", "charlie"}));
    // The position counts in the unfiltered sorted list, where charlie is at 2; in the filtered
    // list above it would be 1. An unknown description leaves the remembered position alone.
    clist_remember_position(prog(), "charlie");
    EXPECT_EQ(lists().prev_list, 2);
    clist_remember_position(prog(), "nothing");
    EXPECT_EQ(lists().prev_list, 2);
}

TEST_F(ChecklistFiles, ALineFileIsFoundInAnyCaseOfItsName) {
    // The file is asked for under another case than it has on disk. This needs a file system that
    // tells the two spellings apart, as does the second file below.
    write("Goal.L", "first\nsecond\n");
    EXPECT_EQ(clist_read_list_file(prog(), "goal.l"), "first\nsecond\n");
    // The exact name wins over another spelling.
    write("goal.l", "exact\n");
    EXPECT_EQ(clist_read_list_file(prog(), "goal.l"), "exact\n");
}

// The message takes the place of the file's content, so a caller that splits it gets a list of one
// line. The relative and the absolute name are both reported as they were given.
TEST_F(ChecklistFiles, AMissingFileReadsAsNotFoundAndIsNeverCreated) {
    const std::string absolute = path("sub/missing.l");
    const std::pair<std::string, std::string> cases[] = {
        {"missing.l", "missing.l not found"},
        {absolute, absolute + " not found"},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(clist_read_list_file(prog(), name), text);
        EXPECT_EQ(clist_split_lines(clist_read_list_file(prog(), name)), (std::vector<std::string>{text}));
    }
    EXPECT_FALSE(exists("missing.l"));
    EXPECT_FALSE(exists("sub/missing.l"));
}

TEST_F(ChecklistFiles, TheProgramDirectoryComesBeforeTheShippedFiles) {
    QTemporaryDir shipped;
    prog().shipped_dir = from_qstring(shipped.path());
    write_whole_file(prog().shipped_dir + "/plan.l", "shipped\n");
    EXPECT_EQ(clist_read_list_file(prog(), "plan.l"), "shipped\n");
    // No drop is needed as with the index: the line file is looked up again at each read, so the
    // new copy counts at once.
    write("plan.l", "own\n");
    EXPECT_EQ(clist_read_list_file(prog(), "plan.l"), "own\n");
}

TEST_F(CheckMarks, MarksSurviveARestartAndRowsBeyondTheFileAreDropped) {
    lists().curr_file = "seven.l";
    // Given out of order on purpose: the file must hold them sorted, as [5,9].
    clist_store_marks(prog(), {9, 5});
    clist_save_marks(prog());
    const std::string text = read("vornmind.chk");
    // The record is compared in pieces because the field between the name and the rows is the
    // current day, which changes from run to run.
    EXPECT_EQ(text.substr(0, text.find('(')), "checks_");
    EXPECT_NE(text.find("\"seven.l\","), std::string::npos);
    EXPECT_NE(text.find(",[5,9])"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);

    // A new run reads them back.
    lists().checks.clear();
    // Emptying the marks and clearing the flag stands for a restart; with the flag still set, the
    // load could take the marks as already read.
    lists().marks_loaded = false;
    clist_load_marks(prog());
    // With 7 rows the last one is 6, so 9 is dropped and 5 stays. A checklist without a record
    // answers with no value, which differs from an empty list of rows.
    EXPECT_EQ(clist_restore_rows(prog(), "seven.l", 7), (std::vector<int32_t>{5}));
    EXPECT_EQ(clist_restore_rows(prog(), "other.l", 7), std::nullopt);
}

TEST_F(CheckMarks, NoTickedRowLeavesNoRecord) {
    lists().curr_file = "a.l";
    clist_store_marks(prog(), {1});
    // Storing no rows removes the record made just before, so the saved file is empty rather than
    // holding a record with an empty list.
    clist_store_marks(prog(), {});
    EXPECT_TRUE(lists().checks.empty());
    clist_save_marks(prog());
    EXPECT_EQ(read("vornmind.chk"), "");
    // Without a current checklist nothing is stored.
    lists().curr_file.reset();
    // The marks are filed under curr_file, so without one there is no name to store them by.
    clist_store_marks(prog(), {1});
    EXPECT_TRUE(lists().checks.empty());
}

TEST_F(CheckMarks, AFailedSaveKeepsThePreviousFile) {
    write("vornmind.chk", "checks_(\"old.l\",1,[0])\r\n");
    // The file is made read-only so that the save fails; the old record must then still be there
    // byte for byte.
    QFile::setPermissions(QString::fromStdString(path("vornmind.chk")), QFile::ReadOwner | QFile::ReadGroup);
    lists().curr_file = "new.l";
    clist_store_marks(prog(), {2});
    clist_save_marks(prog());
    EXPECT_TRUE(shown("Saving " + path("vornmind.chk")));
    EXPECT_EQ(read("vornmind.chk"), "checks_(\"old.l\",1,[0])\r\n");
}

// A file that could not be read whole is replaced only on the user's Yes:
// the marks it was left with are not written at all, a change of them is
// offered once (a No holds for the run), and on Yes the file is kept first
// under a name of its own.
TEST_F(CheckMarks, AnUnreadableFileIsReplacedOnlyWhenTheUserSaysYes) {
    // The first record is sound and the second is not, as x is no number. So a.l's mark is read
    // although the load as a whole fails.
    const std::string broken = "checks_(\"a.l\",1,[3])\nchecks_(\"b.l\",1,[x])\n";
    write("vornmind.chk", broken);
    // A .BAK file of the user's lies beside the marks; the end of the test checks that keeping the
    // unreadable file did not touch it.
    write("vornmind.BAK", "the user's own copy");
    clist_load_marks(prog());
    EXPECT_TRUE(shown("Loading " + path("vornmind.chk") + " ErrNo=1401"));
    EXPECT_EQ(clist_restore_rows(prog(), "a.l", 10), (std::vector<int32_t>{3}));
    const std::string question = "File " + path("vornmind.chk") +
                                 " was not read completely. Save it anyway? Its present contents are then kept as " +
                                 path("vornmind.chk") + ".kept.";

    // The marks as read, stored again today: nothing to write.
    boxes().shown.clear();
    lists().curr_file = "a.l";
    clist_store_marks(prog(), {3});
    // The stored record now carries today's day instead of 1. The rows are the same, and that
    // alone must count: a new day is no change worth a question.
    ASSERT_NE(lists().checks.first()->day, 1);
    clist_save_marks(prog());
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_EQ(read("vornmind.chk"), broken);

    // A change is offered; No leaves the file for the run.
    clist_store_marks(prog(), {3, 4});
    // One answer for two saves with different rows: the list of boxes below must hold a single
    // question, as the No covers the second save too.
    boxes().answers = {msg_answer_no};
    clist_save_marks(prog());
    clist_store_marks(prog(), {5});
    clist_save_marks(prog());
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{question});
    EXPECT_EQ(read("vornmind.chk"), broken);
    EXPECT_FALSE(exists("vornmind.chk.kept"));

    // The next run, and Yes: the file as it was is kept, then replaced.
    lists().checks.clear();
    // The flags about the unreadable and the kept file belong to the run, so all three are cleared
    // together with the marks to begin a new one.
    lists().marks_loaded = false;
    lists().marks_unreadable = false;
    lists().marks_file_kept = false;
    clist_load_marks(prog());
    boxes().shown.clear();
    lists().curr_file = "a.l";
    clist_store_marks(prog(), {4});
    boxes().answers = {msg_answer_yes};
    clist_save_marks(prog());
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{question});
    EXPECT_EQ(read("vornmind.chk.kept"), broken);
    // The new file holds only what was in memory; the damaged b.l record survives in the .kept
    // file alone.
    EXPECT_EQ(read("vornmind.chk"),
              "checks_(\"a.l\"," + std::to_string(lists().checks.first()->day) + ",[4])\r\n");
    EXPECT_EQ(read("vornmind.BAK"), "the user's own copy");
    // Later saves are ordinary ones.
    boxes().shown.clear();
    clist_store_marks(prog(), {5});
    clist_save_marks(prog());
    EXPECT_TRUE(boxes().shown.empty());
    // The kept copy still has the damaged contents, so the later save has not replaced it with the
    // newer file.
    EXPECT_EQ(read("vornmind.chk.kept"), broken);
}

// A file too large for its kind is left unread: the run starts with no
// marks, and a save of none asks nothing and writes nothing.
TEST_F(CheckMarks, AFileLargerThanItsKindTakesIsNeverWrittenOverWithoutAQuestion) {
    // Grown record by record until it is just over the limit, so that its size alone, and not its
    // content, makes the load refuse it.
    std::string large;
    while (large.size() <= data_limit_check_marks) large += "checks_(\"a.l\",1,[1,2,3,4,5,6,7,8,9,10,11,12])\r\n";
    write("vornmind.chk", large);
    clist_load_marks(prog());
    EXPECT_TRUE(shown("Loading " + path("vornmind.chk") + " ErrNo=7223"));
    EXPECT_TRUE(lists().checks.empty());
    boxes().shown.clear();
    lists().curr_file = "a.l";
    // Storing no rows where none were read leaves nothing changed, hence no question and no write,
    // even though the file was not read.
    clist_store_marks(prog(), {});
    clist_save_marks(prog());
    EXPECT_TRUE(boxes().shown.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print the whole large text.
    EXPECT_TRUE(read("vornmind.chk") == large);
    EXPECT_FALSE(exists("vornmind.chk.kept"));
}

// The copy of a file read only in part comes before the file is replaced:
// where it cannot be made (here the file size limit stops it), the file
// stays and the report says so.
TEST_F(CheckMarks, AnUnreadableFileWhoseCopyIsRefusedIsNotReplaced) {
    // Over 4000 bytes, so that a copy cannot fit under the limit of 1000 set below, while the
    // damaged second record still makes the file unreadable.
    std::string broken = "checks_(\"a.l\",1,[3])\nchecks_(\"b.l\",1,[x])\n";
    while (broken.size() < 4000) broken += "checks_(\"c.l\",1,[1])\n";
    write("vornmind.chk", broken);
    clist_load_marks(prog());
    lists().curr_file = "a.l";
    clist_store_marks(prog(), {1});
    boxes().answers = {msg_answer_yes};
    {
        // The limit holds for this block only; the later save needs to write the full copy.
        test::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        clist_save_marks(prog());
    }
    EXPECT_EQ(read("vornmind.chk"), broken);
    EXPECT_TRUE(shown("File " + path("vornmind.chk") + " was not saved: its backup copy " + path("vornmind.chk") +
                      ".kept could not be made ErrNo="));
    // The copy that broke off must not be left behind, where it could pass for a complete one.
    EXPECT_FALSE(exists("vornmind.chk.kept"));
    // A later change is offered again.
    clist_store_marks(prog(), {2});
    boxes().answers = {msg_answer_yes};
    // A copy that failed is not taken as a No: the next change asks again, and this time the copy
    // is made before the file is replaced.
    clist_save_marks(prog());
    EXPECT_EQ(read("vornmind.chk.kept"), broken);
    EXPECT_NE(read("vornmind.chk"), broken);
}

TEST_F(OpenNamedChecklist, AnUnknownNameIsReportedAndTheIndexKindStays) {
    write("clist.kba", "index_(\"a.l\",\"A\",0,0)\n");
    write("userlist.kba", "index_(\"u.l\",\"U\",0,0)\n");
    // Both indexes exist and neither holds the name, so a search through the other one must not
    // leave the kind switched.
    doc_set_param(prog(), param_checklist_option, 3);
    EXPECT_FALSE(clist_find_for_open(prog(), "/far/away/none.l"));
    EXPECT_TRUE(shown("Cannot find /far/away/none.l in Checklist Index file"));
    EXPECT_EQ(doc_get_param(prog().doc, param_checklist_kind), 0);
    EXPECT_FALSE(clist_find_for_open(prog(), "none.l"));
    EXPECT_EQ(doc_get_param(prog().doc, param_checklist_kind), 0);
    // The names still come from the first index, which shows that its entries are in use again
    // after the failed search.
    EXPECT_EQ(clist_names(prog()), (std::vector<std::string>{"A"}));
}

TEST_F(OpenNamedChecklist, ANameOnlyTheOtherIndexHoldsSwitchesToIt) {
    write("clist.kba", "index_(\"a.l\",\"A\",0,0)\n");
    write("userlist.kba", "index_(\"x.l\",\"X\",0,0)\nindex_(\"u.l\",\"U\",0,0)\n");
    doc_set_param(prog(), param_checklist_option, 3);
    // A full name whose bare file name the user-defined index holds.
    EXPECT_TRUE(clist_find_for_open(prog(), "/home/someone/lists/U.L"));
    EXPECT_EQ(doc_get_param(prog().doc, param_checklist_kind), 1);
    EXPECT_EQ(doc_get_param(prog().doc, param_checklist_option), 0);
    // Counted in the sorted descriptions, not in file order: U comes before X and so is at 0,
    // although x.l is written first.
    EXPECT_EQ(lists().prev_list, 0);
    EXPECT_TRUE(clist_find_for_open(prog(), "x.l"));
    EXPECT_EQ(lists().prev_list, 1);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(ChecklistEditing, SaveWritesEditedEntriesFirstThenSixteenTopics) {
    write("clist.kba", "index_(\"a.l\",\"A\",1,0)\nindex_(\"b.l\",\"B\",2,9)\nindex_(\"c.l\",\"C\",4,0)\n");
    clist_load_index(prog());
    // An edited entry moves to the front and keeps its last number, here 9, while its description
    // and categories are replaced. An unknown file is refused.
    EXPECT_TRUE(clist_edit_entry(prog(), "b.l", "Bee", 6));
    EXPECT_FALSE(clist_edit_entry(prog(), "zzz.l", "Z", 0));
    std::vector<std::string> names(16);
    names[0] = "Planning";
    // A topic name of one blank is kept as it is and not treated as empty.
    names[15] = " ";
    EXPECT_TRUE(clist_save_index(prog(), names));
    std::string want = "index_(\"b.l\",\"Bee\",6,9)\r\nindex_(\"a.l\",\"A\",1,0)\r\nindex_(\"c.l\",\"C\",4,0)\r\n";
    want += "topic_(1,\"Planning\")\r\n";
    // Topics without a name are written too, so the file has 16 topic records; names[0] belongs to
    // topic 1.
    for (int n = 2; n <= 15; ++n) want += "topic_(" + std::to_string(n) + ",\"\")\r\n";
    want += "topic_(16,\" \")\r\n";
    EXPECT_EQ(read("clist.kba"), want);
}

TEST_F(ChecklistEditing, AddRefusesTakenNamesAndNamesLeadingOut) {
    write("clist.kba", "index_(\"plan.l\",\"Plan\",0,0)\n");
    clist_load_index(prog());
    struct Case {
        std::string name, description;
        ClistAddAnswer answer;
        std::string box;
    };
    // Each case is refused for one reason. PLAN.L differs from plan.l only in case, and the box
    // repeats the name as typed; sub/../../x.l leads out of the directory although it begins
    // inside it.
    const Case cases[] = {
        {"PLAN.L", "Other", ClistAddAnswer::name_taken, "Filename PLAN.L already exists"},
        {"new.l", "Plan", ClistAddAnswer::description_taken, "File description Plan already exists"},
        {"../new.l", "Out", ClistAddAnswer::bad_name, "Invalid Filename ../new.l"},
        {"sub/../../x.l", "Out", ClistAddAnswer::bad_name, "Invalid Filename sub/../../x.l"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clist_add_entry(prog(), c.name, c.description), c.answer) << c.name;
        EXPECT_TRUE(shown(c.box)) << c.name;
    }
    // None of the refusals may leave an entry behind.
    EXPECT_EQ(lists().index.size(), 1u);
}

TEST_F(ChecklistEditing, AddCreatesTheEmptyFileAndNamesTheFirstTopics) {
    // There is no index file yet, so the entry starts one in memory, and both the entry and its
    // file take the lower-cased name.
    EXPECT_EQ(clist_add_entry(prog(), "Mine.L", "My list"), ClistAddAnswer::added);
    EXPECT_EQ(lists().index.to_vector().front(), (ClistIndexRec{"mine.l", "My list", 0, 0}));
    EXPECT_TRUE(exists("mine.l"));
    EXPECT_EQ(read("mine.l"), "");
    EXPECT_EQ(clist_topic_name(prog(), 1), "Topic 1");
    EXPECT_EQ(clist_topic_name(prog(), 2), "Topic 2");
    // Delete takes the entry and its marks, never the file.
    lists().curr_file = "mine.l";
    // Gives the checklist a mark, so that the delete below has one to remove along with the entry.
    clist_store_marks(prog(), {0});
    EXPECT_TRUE(clist_delete_entry(prog(), "mine.l"));
    EXPECT_TRUE(lists().index.empty());
    EXPECT_TRUE(lists().checks.empty());
    EXPECT_TRUE(exists("mine.l"));
}

TEST_F(ChecklistEditing, AnIndexReadOnlyInPartIsReplacedOnlyWhenTheUserSaysYes) {
    // The record in the middle does not belong in an index, so only "A" is read and a save would
    // lose "B".
    const std::string broken = "index_(\"a.l\",\"A\",0,0)\nchecks_(\"a.l\",1,[0])\nindex_(\"b.l\",\"B\",0,0)\n";
    write("clist.kba", broken);
    clist_load_index(prog());
    clist_edit_entry(prog(), "a.l", "Changed", 1);
    boxes().shown.clear();
    boxes().answers = {msg_answer_no};
    // A No makes the save answer false, and the edit stays in memory for the next attempt.
    EXPECT_FALSE(clist_save_index(prog(), {}));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File " + path("clist.kba") +
                                                        " was not read completely. Save it anyway? Its present "
                                                        "contents are then kept as " + path("clist.kba") + ".kept."});
    EXPECT_EQ(read("clist.kba"), broken);
    EXPECT_FALSE(exists("clist.kba.kept"));
    boxes().answers = {msg_answer_yes};
    EXPECT_TRUE(clist_save_index(prog(), {}));
    EXPECT_EQ(read("clist.kba.kept"), broken);
    // A search from the back limited to position 0 finds the text only at the very start, so this
    // tests how the file begins; the topics after it are not compared.
    EXPECT_EQ(read("clist.kba").rfind("index_(\"a.l\",\"Changed\",1,0)\r\n", 0), 0u);
    // Once written whole, the index is saved as any other.
    boxes().shown.clear();
    EXPECT_TRUE(clist_save_index(prog(), {}));
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(ChecklistEditing, AFailedIndexSaveKeepsThePreviousFile) {
    write("clist.kba", "index_(\"a.l\",\"A\",1,0)\n");
    clist_load_index(prog());
    // Read-only, so the save cannot replace the file.
    QFile::setPermissions(QString::fromStdString(path("clist.kba")), QFile::ReadOwner);
    clist_edit_entry(prog(), "a.l", "Changed", 1);
    EXPECT_FALSE(clist_save_index(prog(), {}));
    EXPECT_TRUE(shown("Saving " + path("clist.kba")));
    EXPECT_EQ(read("clist.kba"), "index_(\"a.l\",\"A\",1,0)\n");
    // The failed save does not undo the edit: memory holds the new description while the disk
    // still has the old one, and a later save can write it.
    EXPECT_EQ(clist_entry_by_file(prog(), "a.l")->description, "Changed");
}

}  // namespace
}  // namespace vp::test
