// The search for a file by name, and the small file helpers.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

#include "fakes/file_size_limit.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/settings.h"
#include "files_fixture.h"
#include "leftovers.h"
#include "store/params.h"
#include "util/random.h"

namespace vp::test {
namespace {

// A tree of folders: the program directory (the fixture's), a project
// folder and a document folder, with files placed in some of them.
class FindFileTest : public FilesTest {
protected:
    FindFileTest() {
        root_ = from_qstring(tree_.path());
        QDir(tree_.path()).mkpath("project");
        QDir(tree_.path()).mkpath("docs");
        file_set_setting_string(prog(), "ProjDir", root_ + "/project/");
        // The document folder is the one of the last document found by an
        // absolute name.
        write_bytes(root_ + "/docs/plan.vrn", "");
        file_remember_document_dir(prog(), root_ + "/docs/plan.vrn");
    }
    void place(const std::string& folder, const std::string& name) {
        write_bytes(folder + "/" + name, "x");
    }
    std::string find(const std::string& name) {
        std::optional<std::string> r = file_find_file(prog(), name);
        return r ? *r : std::string("<none>");
    }

    QTemporaryDir tree_;
    std::string root_;
};

TEST_F(FindFileTest, SearchesTheFoldersInTheirOrder) {
    const std::string docs = root_ + "/docs", project = root_ + "/project", program = prog().program_dir;
    // Parameter 358 at 0: document folder, then project, then program.
    doc_set_param(prog(), param_search_current_path_first, 0);
    place(program, "n.txt");
    EXPECT_EQ(find("n.txt"), program + "/n.txt");
    place(project, "n.txt");
    EXPECT_EQ(find("n.txt"), project + "/n.txt");
    place(docs, "n.txt");
    EXPECT_EQ(find("n.txt"), docs + "/n.txt");
    // Names with folders are looked for below each folder.
    QDir(to_qstring(program)).mkpath("sub");
    place(program + "/sub", "m.txt");
    EXPECT_EQ(find("sub\\m.txt"), program + "/sub/m.txt");
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(FindFileTest, TheDocumentFolderComesFirstForTheFilePartWhenTheDocumentAsks) {
    doc_set_param(prog(), param_search_current_path_first, 1);
    place(root_ + "/docs", "Plan2.vrn");
    // An absolute name elsewhere is found in the document folder by its file
    // part, before the name itself is looked at.
    place(root_ + "/project", "Plan2.vrn");
    EXPECT_EQ(find(root_ + "/project/Plan2.vrn"), root_ + "/docs/Plan2.vrn");
    EXPECT_EQ(find("/elsewhere/Plan2.vrn"), root_ + "/docs/Plan2.vrn");
}

TEST_F(FindFileTest, WithAnyOtherParameterValueTheDocumentFolderIsSkipped) {
    doc_set_param(prog(), param_search_current_path_first, 2);
    place(root_ + "/docs", "only.txt");
    EXPECT_EQ(find("only.txt"), "<none>");
}

TEST_F(FindFileTest, AnExistingAbsoluteNameIsTakenAsItIsAndNamesTheDocumentFolder) {
    QDir(tree_.path()).mkpath("other");
    place(root_ + "/other", "Next.vrn");
    EXPECT_EQ(find(root_ + "/other/Next.vrn"), root_ + "/other/Next.vrn");
    EXPECT_EQ(file_document_dir(prog()), root_ + "/other/");
    // A name without ".vrn" leaves the document folder as it was.
    place(root_ + "/project", "x.txt");
    find(root_ + "/project/x.txt");
    EXPECT_EQ(file_document_dir(prog()), root_ + "/other/");
}

TEST_F(FindFileTest, WebPagesAndAddressesAreTakenAsTheyAre) {
    for (const char* name : {"Notes.HTM", "page.html", "HTTP://example.org/x", "https://example.org/x",
                             "MailTo:someone@example.org"})
        EXPECT_EQ(find(name), name);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(FindFileTest, AnEmptyNameIsReportedAndNothingElseIsTried) {
    doc_set_param(prog(), param_search_current_path_first, 1);
    EXPECT_EQ(find(""), "<none>");
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Filename is empty"});
}

TEST_F(FindFileTest, AMissingNameIsReportedOncePerDocument) {
    const std::string missing = root_ + "/gone.vrn";
    EXPECT_EQ(find(missing), "<none>");
    EXPECT_EQ(find(missing), "<none>");
    EXPECT_EQ(find("also-gone.txt"), "<none>");
    ASSERT_EQ(boxes().shown.size(), 2u);
    EXPECT_EQ(boxes().shown[0].text.rfind("Finding " + missing, 0), 0u);
    EXPECT_EQ(boxes().shown[1].text.rfind("Finding also-gone.txt", 0), 0u);
    file_forget_missing_reports(prog());  // as a document switch does
    find(missing);
    EXPECT_EQ(boxes().shown.size(), 3u);
}

class FileHelpersTest : public FilesTest {};

TEST_F(FileHelpersTest, DirectoriesAndNames) {
    EXPECT_EQ(file_program_dir_path(prog(), ""), prog().program_dir + "/");
    EXPECT_EQ(file_program_dir_path(prog(), "Data.TXT"), prog().program_dir + "/Data.TXT");
    EXPECT_EQ(file_data_dir_path(prog(), "vornmind.ini"), file_settings_path(prog()));
    EXPECT_EQ(file_project_dir(prog()), prog().program_dir + "/");
    EXPECT_EQ(file_make_absolute("/d/x/", "/c/y.txt"), "/c/y.txt");
    EXPECT_EQ(file_make_absolute("/d/x/", "y.txt"), "/d/x/y.txt");
    EXPECT_EQ(file_directory_of(prog(), "rel/a.vrn"), std::nullopt);
    file_make_current(prog(), 1, "/Docs/Plans/A.vrn");
    EXPECT_EQ(file_directory_of(prog(), "rel/a.vrn"), "/Docs/Plans/");
    write_bytes(path("here.txt"), "");
    EXPECT_EQ(file_directory_of(prog(), path("here.txt")), prog().program_dir + "/");
}

TEST_F(FileHelpersTest, WholeFileReadsDropCarriageReturnsAndWritesAddThem) {
    write_bytes(path("crlf.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(file_read_text_file(path("crlf.txt")), "one\ntwo\n");
    write_bytes(path("untitled.txt"), "text");
    EXPECT_EQ(file_read_text_file(path("untitled.txt")), "");
    write_bytes(path("Untitled.txt"), "text");
    EXPECT_EQ(file_read_text_file(path("Untitled.txt")), "text");
    EXPECT_EQ(file_read_text_file(path("missing.txt")), std::nullopt);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text.rfind("Loading " + path("missing.txt"), 0), 0u);

    file_create_if_missing(path("made.txt"), "a\nb");
    EXPECT_EQ(read_bytes(path("made.txt")), "a\r\nb");
    file_create_if_missing(path("made.txt"), "other");
    EXPECT_EQ(read_bytes(path("made.txt")), "a\r\nb");

    file_write_text_file(path("log.txt"), "first ");
    file_write_text_file(path("log.txt"), "second");
    EXPECT_EQ(read_bytes(path("log.txt")), "first second");
}

TEST_F(FileHelpersTest, ReplacingAFileKeepsTheOldOneAsItsBakCopy) {
    EXPECT_EQ(file_bak_name("/a/b.c/name.txt"), "/a/b.c/name.BAK");
    EXPECT_EQ(file_bak_name("/a/b.c/name"), "/a/b.c/name.BAK");
    file_write_whole_text(path("doc.txt"), "old");
    EXPECT_EQ(read_bytes(path("doc.BAK")), "<missing>");
    file_write_whole_text(path("doc.txt"), "new\n");
    EXPECT_EQ(read_bytes(path("doc.txt")), "new\r\n");
    EXPECT_EQ(read_bytes(path("doc.BAK")), "old");
    file_write_whole_bytes(path("doc.txt"), std::string("\n\0", 2));
    EXPECT_EQ(read_bytes(path("doc.txt")), std::string("\n\0", 2));
    EXPECT_EQ(read_bytes(path("doc.BAK")), "new\r\n");
    // A read-only file is not replaced.
    QFile::setPermissions(to_qstring(path("doc.txt")), QFile::ReadOwner);
    if (!QFileInfo(to_qstring(path("doc.txt"))).isWritable()) {
        EXPECT_THROW(file_write_whole_text(path("doc.txt"), "x"), FactError);
        EXPECT_EQ(read_bytes(path("doc.txt")), std::string("\n\0", 2));
    }
}

// The kept original of a file the program could not read whole keeps the
// file's whole name, so that files of one stem (t.vrn, t.txt, t.rtf) and
// their ".BAK" copies never meet at it; each keeping takes a name of its own.
TEST_F(FileHelpersTest, AKeptOriginalTakesANameOfItsOwnAndNeverAnEarlierOnes) {
    EXPECT_EQ(file_kept_name("/a/b.c/t.vrn"), "/a/b.c/t.vrn.kept");
    EXPECT_EQ(file_kept_name("/a/b.c/t.vrn", 2), "/a/b.c/t.vrn.kept2");
    EXPECT_EQ(file_kept_name("name", 12), "name.kept12");
    write_bytes(path("t.vrn"), "first");
    EXPECT_EQ(file_keep_original(path("t.vrn")), path("t.vrn.kept"));
    write_bytes(path("t.vrn"), "second");
    EXPECT_EQ(file_keep_original(path("t.vrn")), path("t.vrn.kept2"));
    EXPECT_EQ(read_bytes(path("t.vrn.kept")), "first");
    EXPECT_EQ(read_bytes(path("t.vrn.kept2")), "second");
    // The ".BAK" copies of the same stem go elsewhere.
    file_write_whole_text(path("t.txt"), "a note");
    file_write_whole_text(path("t.txt"), "another note");
    EXPECT_EQ(read_bytes(path("t.BAK")), "a note");
    EXPECT_EQ(read_bytes(path("t.vrn.kept")), "first");
}

TEST_F(FileHelpersTest, ABackupCopyThatFailsHalfWayLeavesTheEarlierBackupAndTheFile) {
    const std::string current(4000, 'c');
    write_bytes(path("doc.txt"), current);
    write_bytes(path("doc.BAK"), "older");
    {
        // The copy of the current file to its backup fails after writing
        // part of it.
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        EXPECT_THROW(file_write_whole_text(path("doc.txt"), "new"), FactError);
    }
    EXPECT_EQ(read_bytes(path("doc.BAK")), "older");
    EXPECT_EQ(read_bytes(path("doc.txt")), current);
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden).filter("vornpad-save"), QStringList());
}

TEST_F(FileHelpersTest, ReplacingAFileNamedAsItsOwnBakCopyWritesItInsteadOfRemovingIt) {
    write_bytes(path("notes.BAK"), "old");
    file_write_whole_text(path("notes.BAK"), "new");
    EXPECT_EQ(read_bytes(path("notes.BAK")), "new");
}

TEST_F(FileHelpersTest, TheTemporaryFileIsPrivateAndStartsWithTheSample) {
    write_bytes(path("sample.txt"), "s1\ns2");
    const std::string tmp = file_temp_file_name(prog());
    EXPECT_EQ(read_bytes(tmp), "s1\r\ns2");
    EXPECT_EQ(QFileInfo(to_qstring(tmp)).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_EQ(file_temp_file_name(prog()), tmp);
    // A report written to it replaces its contents.
    EXPECT_EQ(file_open_temp_output(prog()), tmp);
    file_write_output(prog(), "report");
    file_close_output(prog());
    EXPECT_EQ(read_bytes(tmp), "report");
    // A chosen temporary file is used instead.
    file_set_setting_string(prog(), "TempFile", path("mine.tmp"));
    EXPECT_EQ(file_temp_file_name(prog()), path("mine.tmp"));
    EXPECT_EQ(read_bytes(path("mine.tmp")), "s1\r\ns2");
}

TEST_F(FileHelpersTest, AReportOutputThatCannotBeOpenedIsReported) {
    file_open_output(prog(), path("no/folder/r.txt"));
    file_write_output(prog(), "lost");
    ASSERT_EQ(boxes().texts(), std::vector<std::string>{"Unable to open " + path("no/folder/r.txt")});
    file_open_output(prog(), path("r.txt"));
    file_write_output(prog(), "line\n");
    file_close_output(prog());
    EXPECT_EQ(read_bytes(path("r.txt")), "line\n");
}

TEST_F(FileHelpersTest, AReportReplacesTheEarlierFileOnlyWhenItIsClosed) {
    write_bytes(path("r.txt"), "earlier\r\n");
    ASSERT_TRUE(file_open_output(prog(), path("r.txt")));
    file_write_output(prog(), "new\r\n");
    EXPECT_EQ(read_bytes(path("r.txt")), "earlier\r\n");
    EXPECT_TRUE(file_close_output(prog()));
    EXPECT_EQ(read_bytes(path("r.txt")), "new\r\n");
    EXPECT_FALSE(file_close_output(prog()));
}

TEST_F(FileHelpersTest, AReportIsOnTheDiskOnlyWhenClosedAndClearsWhatKilledWritersLeft) {
    // A writer killed while it writes leaves nothing: until the close no file
    // of the report is on the disk. The close goes through the atomic writer,
    // which removes what writers of the file killed before their end left.
    const std::string left = "r.txt.vornpad-save-" + std::to_string(test::ended_process()) + "-a1B2c3";
    write_bytes(path(left), "a complete report nobody renamed\r\n");
    test::written_ago(path(left), test::long_ago);
    const QStringList before = QDir(home_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);

    ASSERT_TRUE(file_open_output(prog(), path("r.txt")));
    file_write_output(prog(), "line\r\n");
    EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);

    EXPECT_TRUE(file_close_output(prog()));
    EXPECT_EQ(read_bytes(path("r.txt")), "line\r\n");
    EXPECT_FALSE(QFileInfo::exists(to_qstring(path(left))));
}

TEST_F(FileHelpersTest, ARandomLineIsTheLineAfterTheDrawnCharacter) {
    write_bytes(path("words.txt"), "a\nb\nc\n");
    // Draw each character position in turn: "a\nb\nc" has five.
    std::map<std::string, int> seen;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        util_seed_random_with(seed);
        seen[file_random_line(prog(), "words.txt")]++;
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(seen["b"], 0);  // drawn in the first line
    EXPECT_GT(seen["c"], 0);
    EXPECT_GT(seen["a"], 0);  // drawn in the last line
    write_bytes(path("empty.txt"), "");
    EXPECT_EQ(file_random_line(prog(), path("empty.txt")), "");
    EXPECT_EQ(file_random_line(prog(), "none.txt"), "");
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"none.txt not found"});
}

TEST_F(FileHelpersTest, ModifiedMinutesCountFromTheFirstOf1980) {
    write_bytes(path("old.txt"), "");
    QFile f(to_qstring(path("old.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(1980, 1, 2), QTime(0, 1, 30)), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(file_modified_minutes(path("old.txt")), 2881.0);
    EXPECT_EQ(file_modified_minutes(path("none.txt")), 0.0);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot find " + path("none.txt")});
}

// A name's ending is its last suffix only: points in folders and earlier
// suffixes do not count, and only a document ending typed on is cut.
TEST(NameEnding, IsTheLastSuffixOfTheFilePartOnly) {
    struct Case {
        const char* name;
        const char* ending;
        const char* cut;
    } cases[] = {
        {"/home/a/plan.vrn", ".vrn", "/home/a/plan.vrn"},
        {"/home/a/Plan.VRN", ".vrn", "/home/a/Plan.VRN"},
        {"/home/a/proj.vrn.d/outline.txt", ".txt", "/home/a/proj.vrn.d/outline.txt"},
        {"/home/a/plan.vrn.txt", ".txt", "/home/a/plan.vrn.txt"},
        {"/home/a/proj.vrn.d/notes", "", "/home/a/proj.vrn.d/notes"},
        {"c:\\docs.vrn\\plan", "", "c:\\docs.vrn\\plan"},
        {"/home/a/plan.vrnx", ".vrnx", "/home/a/plan.vrn"},
        {"/home/a/Plan.VRN#Level 2", ".vrn#level 2", "/home/a/Plan.VRN"},
        {"/home/a/plan.vrn.d/x.vrn~", ".vrn~", "/home/a/plan.vrn.d/x.vrn"},
        {"plan", "", "plan"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_name_ending(c.name), c.ending) << c.name;
        EXPECT_EQ(file_has_ending(c.name, ".vrn"), std::string(c.ending) == ".vrn") << c.name;
        EXPECT_EQ(file_cut_after_document_ending(c.name), c.cut) << c.name;
    }
}

// Only a document's own name records its folder as the document folder.
TEST_F(FindFileTest, OnlyANameEndingInVrnRecordsItsFolder) {
    QDir(tree_.path()).mkpath("proj.vrn.d");
    file_remember_document_dir(prog(), root_ + "/proj.vrn.d/notes.txt");
    EXPECT_EQ(file_document_dir(prog()), root_ + "/docs/");
    file_remember_document_dir(prog(), root_ + "/proj.vrn.d/Inner.VRN");
    EXPECT_EQ(file_document_dir(prog()), root_ + "/proj.vrn.d/");
}

}  // namespace
}  // namespace vp::test
