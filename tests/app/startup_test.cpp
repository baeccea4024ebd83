/*
 * Checks how the program's folder is chosen, made, tidied and seeded, on temporary folders that
 * vanish with each test. Most tests point VORNPAD_HOME at such a folder, call
 * app_resolve_program_dir and then look at what stands on the disk; two call app_seed_folder
 * directly with a source and a target of their own. The environment is shared by the whole
 * process, so each test that sets the variable sets the earlier value again straight after the
 * call, before its checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program_dir.h"
#include "foreign_names.h"
#include "leftovers.h"
#include "formats/codec.h"

namespace vp {
namespace {

TEST(Startup, ProgramDirectoryComesFromTheEnvironmentAndIsSeeded) {
    QTemporaryDir parent;
    // Neither "home" nor "vornpad" exists yet, so the call has to make both levels.
    QString home = parent.filePath("home/vornpad");
    QByteArray old = qgetenv("VORNPAD_HOME");
    qputenv("VORNPAD_HOME", home.toLocal8Bit());
    std::string dir = app_resolve_program_dir();
    qputenv("VORNPAD_HOME", old);
    EXPECT_EQ(path_to_qstring(dir), home);
    EXPECT_TRUE(QDir(home).exists());
    // The shipped documents are copied into the new folder, to be edited
    // there; the other shipped files are read where they were installed.
    EXPECT_FALSE(app_shipped_data_dir().empty());
    EXPECT_TRUE(QFile::exists(home + "/index.vrn"));
    EXPECT_FALSE(QFile::exists(home + "/README"));
    EXPECT_TRUE(QFile::exists(to_qstring(app_shipped_data_dir()) + "/README"));
}

TEST(Startup, AFolderHoldingOnlySettingsGetsTheShippedDocumentsAndKeepsItsOwnFiles) {
    QTemporaryDir home;
    const QByteArray text = "i2_(\"Window\",[0,0,800,600])\r\n";
    QFile settings(home.filePath("vornmind.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(text);
    // Closing flushes the settings to the disk before the start looks at the folder, and lets the
    // same QFile be opened again for reading below.
    settings.close();
    // Left empty, so a size of 0 afterwards shows that nothing was written into it.
    QFile mine(home.filePath("todo.vrn"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    QByteArray old = qgetenv("VORNPAD_HOME");
    qputenv("VORNPAD_HOME", home.path().toLocal8Bit());
    app_resolve_program_dir();
    qputenv("VORNPAD_HOME", old);
    EXPECT_TRUE(QFile::exists(home.filePath("index.vrn")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), text);
    EXPECT_EQ(QFileInfo(home.filePath("todo.vrn")).size(), 0);
}

TEST(Startup, TheStartRemovesWhatAKilledSaveLeftInTheProgramDirectory) {
    QTemporaryDir home;
    // The number after "-save-" is a process: here one that has ended, in the next name this
    // test's own, which still runs.
    const QString stale =
        home.filePath("vornmind.ini.vornpad-save-" + QString::number(test::ended_process()) + "-a1B2c3");
    const QString running = home.filePath("vornmind.ini.vornpad-save-" + QString::number(::getpid()) + "-a1B2c3");
    for (const QString& name : {stale, running}) {
        // Each file closes at the end of its pass, so its bytes are on the disk before the age of
        // the stale one is set.
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("i2_(\"Window\",[0,0,800,600])\r\n");
    }
    // Only the ended process's file is aged, so the two differ in age as well as in process.
    test::written_ago(stale.toStdString(), test::long_ago);
    QByteArray old = qgetenv("VORNPAD_HOME");
    qputenv("VORNPAD_HOME", home.path().toLocal8Bit());
    app_resolve_program_dir();
    qputenv("VORNPAD_HOME", old);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(running));
}

TEST(Startup, SeedingTakesOnlyTheFilesOfThePatterns) {
    QTemporaryDir from, to;
    ASSERT_TRUE(QDir(from.path()).mkdir("sub"));
    for (const char* name : {"a.vrn", "b.txt", "sub/c.vrn", "sub/d.html"}) {
        QFile f(from.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The pattern holds below the top folder too: sub/c.vrn arrives in a "sub" that the target
    // lacked, while sub/d.html beside it stays behind.
    app_seed_folder(path_from_qstring(from.path()), path_from_qstring(to.path()), {"*.vrn"});
    EXPECT_TRUE(QFile::exists(to.filePath("a.vrn")));
    EXPECT_TRUE(QFile::exists(to.filePath("sub/c.vrn")));
    EXPECT_FALSE(QFile::exists(to.filePath("b.txt")));
    EXPECT_FALSE(QFile::exists(to.filePath("sub/d.html")));
}

TEST(Startup, SeedingNeverOverwritesTheUsersFiles) {
    QTemporaryDir from, to;
    QFile a(from.filePath("a.txt"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("shipped");
    a.close();
    QDir(from.path()).mkdir("sub");
    QFile b(from.filePath("sub/b.txt"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    QFile mine(to.filePath("a.txt"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    // Without patterns the .txt files are taken as well. The a.txt already there keeps "mine", and
    // meeting it does not stop sub/b.txt from being copied.
    app_seed_folder(path_from_qstring(from.path()), path_from_qstring(to.path()));
    QFile check(to.filePath("a.txt"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QFile::exists(to.filePath("sub/b.txt")));
}


// A program folder whose path holds names in Polish, Russian, Greek or
// Japanese, or blanks, is that very folder: it is made, seeded and named as
// the system has it, and no second folder with other bytes appears beside.
TEST(Startup, AProgramFolderNamedOutsideAsciiIsUsedUnderItsOwnName) {
    for (const test::ForeignName& c : test::foreign_names) {
        SCOPED_TRACE(c.what);
        const QString& parent = c.folder;
        // A new top folder for each name, so the listing at the end can hold one entry only.
        QTemporaryDir top;
        const QString home = top.filePath(parent + "/vornpad");
        QByteArray old = qgetenv("VORNPAD_HOME");
        qputenv("VORNPAD_HOME", home.toUtf8());
        const std::string dir = app_resolve_program_dir();
        qputenv("VORNPAD_HOME", old);
        EXPECT_EQ(path_to_qstring(dir), home);
        EXPECT_TRUE(QFile::exists(home + "/index.vrn"));
        // Hidden entries are listed too; a second folder spelled with other bytes would make this
        // list longer than the one expected name.
        EXPECT_EQ(QDir(top.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{parent});
    }
}

}  // namespace
}  // namespace vp
