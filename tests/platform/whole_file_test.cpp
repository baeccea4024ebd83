/*
 * Checks write_whole_file on a real file system: what the target holds afterwards, and what else
 * is left in its folder. Each test gets its own temporary folder from the fixture, fills it
 * through put, runs the save and then looks at the folder again with Qt or stat. Failures are
 * expected as a FactError, told apart by its number.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "file_contents.h"
#include "platform/codec.h"
#include "platform/fact_table.h"
#include "platform/whole_file.h"

namespace vp {
namespace {

class WholeFile : public ::testing::Test {
protected:
    std::string path(const QString& name) const { return from_qstring(dir_.filePath(name)); }
    // The assertion returns from this helper only; the calling test carries on with the failure
    // recorded.
    void put(const QString& name, const std::string& bytes) const {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    // Folders are not listed, but hidden files are, so a leftover with a leading dot would show up
    // too.
    QStringList names() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir_;
};

// The id of a process that has ended.
long ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child stays a zombie whose id still counts as existing;
    // reaping it frees the id.
    int status = 0;
    ::waitpid(child, &status, 0);
    return long(child);
}

TEST_F(WholeFile, ReplacesTheFileWholeKeepsItsPermissionsAndLeavesNothingBeside) {
    put("plan.vrn", "old contents, longer than the new ones");
    ASSERT_EQ(::chmod(path("plan.vrn").c_str(), 0640), 0);
    write_whole_file(path("plan.vrn"), "new");
    EXPECT_EQ(test::file_contents(path("plan.vrn")), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path("plan.vrn").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), QStringList{"plan.vrn"});
}

TEST_F(WholeFile, ASaveRemovesOnlyTheTemporariesThatEndedSavesOfThatFileLeft) {
    const QString dead = QString::number(ended_process());
    const QString alive = QString::number(long(::getpid()));
    const QStringList stale = {"plan.vrn.vornpad-save-" + dead + "-a1B2c3"};
    // Each name differs from the stale one in one respect: a running process, another file's
    // prefix, no save marker, "notes" in place of an id, or eleven characters at the end instead
    // of six.
    const QStringList kept = {
        "plan.vrn.vornpad-save-" + alive + "-x9Y8z7",  // a save that may still run
        "other.vrn.vornpad-save-" + dead + "-a1B2c3",  // another document's
        "plan.vrn.backup",                             // the user's own files
        "plan.vrn.vornpad-save-notes",
        "plan.vrn.vornpad-save-" + dead + "-toolongname",
    };
    for (const QString& n : stale + kept) put(n, "complete but never renamed");
    put("plan.vrn", "old");

    write_whole_file(path("plan.vrn"), "new");

    EXPECT_EQ(test::file_contents(path("plan.vrn")), "new");
    for (const QString& n : stale) EXPECT_FALSE(QFileInfo::exists(dir_.filePath(n))) << from_qstring(n);
    for (const QString& n : kept) EXPECT_TRUE(QFileInfo::exists(dir_.filePath(n))) << from_qstring(n);
}

TEST_F(WholeFile, WritingThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    put("real.vrn", "old");
    ASSERT_TRUE(QFile::link(dir_.filePath("real.vrn"), dir_.filePath("link.vrn")));
    write_whole_file(path("link.vrn"), "new");
    EXPECT_TRUE(QFileInfo(dir_.filePath("link.vrn")).isSymLink());
    EXPECT_EQ(test::file_contents(path("real.vrn")), "new");
}

TEST_F(WholeFile, AFolderInThePlaceOfTheFileIsRefusedAndStays) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("plan.vrn"));
    // Stays 0 if nothing is thrown, so a save that wrongly succeeds fails the comparison below.
    int number = 0;
    try {
        write_whole_file(path("plan.vrn"), "new");
    } catch (const FactError& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 7005);
    EXPECT_TRUE(QFileInfo(dir_.filePath("plan.vrn")).isDir());
    // The folder plan.vrn is not counted by names(), so an empty list means the refused save left
    // no temporary file.
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(WholeFile, AMissingFolderIsReportedAsSuch) {
    int number = 0;
    try {
        write_whole_file(path("no/such/plan.vrn"), "new");
    } catch (const FactError& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 7003);
}

}  // namespace
}  // namespace vp
