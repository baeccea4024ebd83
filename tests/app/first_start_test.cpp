// The first start of a user whose program directory already holds files of
// its own: the shipped files fill what it lacks.
#include <gtest/gtest.h>

#include <QFile>

#include "app/program_dir.h"
#include "files/file_names.h"
#include "shell_fixture.h"
#include "util/errors.h"

namespace vp {
namespace {

// Checks which copy of a program file is used when the user's program directory and the shipped
// data directory may each hold one. One test runs a whole start with the index and error texts
// removed from the user's directory. The others point the program at a temporary shipped
// directory, then add or remove copies and compare the path or error text that results. The
// directories must be set before the start or lookup that uses them.
class FirstStart : public test::ShellTest {};

TEST_F(FirstStart, AProgramDirectoryHoldingOnlySettingsOpensTheShippedIndexWithoutAnErrorBox) {
    QFile::remove(to_qstring(path("index.vrn")));
    QFile::remove(to_qstring(path("error.txt")));
    QFile settings(to_qstring(path("vornmind.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("i2_(\"Window\",[0,0,800,600])\r\n");
    // Closing flushes the settings to disk before the start below can read them.
    settings.close();
    // The start finds its folders as the program does.
    prog().program_dir = app_resolve_program_dir();
    prog().shipped_dir = app_shipped_data_dir();
    auto w = start();
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{});
    // The document keeps the user's path although that file was removed above, while its content
    // is the shipped index.
    EXPECT_EQ(file_current_document(prog())->name, path("index.vrn"));
    EXPECT_TRUE(prog().doc.j.first([](const JRec& r) { return r.id_text == "Start here"; }));
    // The error texts come from the shipped file.
    dlgs_error("Loading %s", "a.vrn", 7002);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Loading a.vrn ErrNo=7002 The file does not exist."});
}

class ProgramFiles : public test::ProgramTest {
protected:
    void write(const std::string& file, const std::string& text) {
        QFile f(to_qstring(file));
        // A failed assertion here leaves only this helper, so the calling test runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
    }
    QTemporaryDir shipped_;
};

TEST_F(ProgramFiles, TheUsersCopyWinsOverTheShippedOneAndAMissingFileIsTheUsers) {
    prog().shipped_dir = from_qstring(shipped_.path());
    const std::string shipped = prog().shipped_dir + "/error.txt";
    write(shipped, "err_(7002,\"Shipped text.\")\r\n");
    EXPECT_EQ(file_program_read_path(prog(), "error.txt"), shipped);
    EXPECT_EQ(file_program_read_path(prog(), "help/none.html"), path("help/none.html"));
    dlgs_error("Loading %s", "a.vrn", 7002);
    // The same error is raised before and after this write, so the two texts show that the earlier
    // one is not kept.
    write(path("error.txt"), "err_(7002,\"My own text.\")\r\n");
    EXPECT_EQ(file_program_read_path(prog(), "error.txt"), path("error.txt"));
    dlgs_error("Loading %s", "a.vrn", 7002);
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"Loading a.vrn ErrNo=7002 Shipped text.",
                                                         "Loading a.vrn ErrNo=7002 My own text."}));
    // Without shipped files the name is the user's.
    prog().shipped_dir.clear();
    // Now neither copy exists, and the user's path is still the answer.
    QFile::remove(to_qstring(path("error.txt")));
    EXPECT_EQ(file_program_read_path(prog(), "error.txt"), path("error.txt"));
}

TEST_F(ProgramFiles, TheFileSearchEndsInTheShippedFiles) {
    prog().shipped_dir = from_qstring(shipped_.path());
    write(prog().shipped_dir + "/words.kba", "x");
    EXPECT_EQ(file_find_file(prog(), "words.kba"), prog().shipped_dir + "/words.kba");
    write(path("words.kba"), "mine");
    EXPECT_EQ(file_find_file(prog(), "words.kba"), path("words.kba"));
    EXPECT_TRUE(boxes().shown.empty());
}

}  // namespace
}  // namespace vp
