#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "file_contents.h"
#include "foreign_names.h"
#include "leftovers.h"
#include "odd_entries.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "formats/fact_table.h"
#include "formats/facts.h"
#include "formats/whole_file.h"

namespace vp {
namespace {

class WholeFile : public ::testing::Test {
protected:
    std::string path(const QString& name) const { return path_from_qstring(dir_.filePath(name)); }
    void put(const QString& name, const std::string& bytes) const {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    QStringList names() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir_;
};

using test::ended_process;
using test::long_ago;
using test::written_ago;

TEST_F(WholeFile, ReplacesTheFileWholeKeepsItsPermissionsAndLeavesNothingBeside) {
    put("plan.vrn", "old contents, longer than the new ones");
    ASSERT_EQ(::chmod(path("plan.vrn").c_str(), 0640), 0);
    write_whole_file(path("plan.vrn"), "new");
    EXPECT_EQ(test::file_contents(path("plan.vrn")), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path("plan.vrn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), QStringList{"plan.vrn"});
}

TEST_F(WholeFile, AWriteRemovesTheTemporariesEndedWritesLeftInItsFolderOfEveryFile) {
    const QString dead = QString::number(ended_process());
    const QString alive = QString::number(long(::getpid()));
    const QStringList stale = {
        "plan.vrn.vornpad-save-" + dead + "-a1B2c3",
        "other.vrn.vornpad-save-" + dead + "-a1B2c3",    // another document's
        "report.pdf.vornpad-save-" + dead + "-Qq12Zz",  // a printer's, killed in its job
    };
    const QStringList kept = {
        "plan.vrn.vornpad-save-" + alive + "-x9Y8z7",  // a save that may still run
        "plan.vrn.backup",                             // the user's own files
        "plan.vrn.vornpad-save-notes",
        "plan.vrn.vornpad-save-" + dead + "-toolongname",
    };
    for (const QString& n : stale + kept) {
        put(n, "complete but never renamed");
        // A save that may still run has just written its temporary.
        written_ago(path(n), n.contains("-" + alive + "-") ? 0 : long_ago);
    }
    put("plan.vrn", "old");

    write_whole_file(path("plan.vrn"), "new");

    EXPECT_EQ(test::file_contents(path("plan.vrn")), "new");
    for (const QString& n : stale) EXPECT_FALSE(QFileInfo::exists(dir_.filePath(n))) << from_qstring(n);
    for (const QString& n : kept) EXPECT_TRUE(QFileInfo::exists(dir_.filePath(n))) << from_qstring(n);
}

TEST_F(WholeFile, ATemporaryOlderThanTheProcessNowHoldingItsNumberIsStale) {
    // Process numbers are given again (and start afresh when the machine
    // starts): a temporary last written before the process now running under
    // its number began cannot be that process's write.
    const QString alive = QString::number(long(::getpid()));
    struct Case {
        const char* what;
        QString name;
        qint64 seconds_ago;
        bool removed;
    };
    const qint64 before_this_process = 24 * 3600;
    const Case cases[] = {
        {"written before the process began", "plan.vrn.vornpad-save-" + alive + "-a1B2c3", before_this_process, true},
        {"written while the process runs", "plan.vrn.vornpad-save-" + alive + "-x9Y8z7", 0, false},
    };
    for (const Case& c : cases) {
        put(c.name, "complete but never renamed");
        QFile f(dir_.filePath(c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-c.seconds_ago), QFileDevice::FileModificationTime));
    }

    remove_stale_save_temporaries(from_qstring(dir_.path()));

    for (const Case& c : cases) EXPECT_EQ(QFileInfo::exists(dir_.filePath(c.name)), !c.removed) << c.what;
}

TEST_F(WholeFile, ABackupCopyTakesThePlaceOfTheUsersEarlierCopyInOneStep) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no backup yet", [] {}},
        {"an earlier backup", [&] { put("plan.BAK", "older"); }},
        {"a symbolic link, which is replaced and not followed",
         [&] {
             put("elsewhere.txt", "not a backup");
             QFile::link(dir_.filePath("elsewhere.txt"), dir_.filePath("plan.BAK"));
         }},
    };
    put("plan.txt", "current");
    ASSERT_EQ(::chmod(path("plan.txt").c_str(), 0640), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        copy_as_backup(path("plan.txt"), path("plan.BAK"));
        EXPECT_FALSE(QFileInfo(dir_.filePath("plan.BAK")).isSymLink());
        EXPECT_EQ(test::file_contents(path("plan.BAK")), "current");
        struct stat st {};
        ASSERT_EQ(::stat(path("plan.BAK").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (QFileInfo::exists(dir_.filePath("elsewhere.txt")))
            EXPECT_EQ(test::file_contents(path("elsewhere.txt")), "not a backup");
        EXPECT_EQ(names().filter("vornpad-save"), QStringList());
        QFile::remove(dir_.filePath("plan.BAK"));
    }
}

// What stands at a backup's name and is no earlier copy of the user's own:
// the copy is refused as access denied, and the thing stays what it was,
// with nothing written beside it.
TEST_F(WholeFile, WhatIsNoEarlierCopyOfTheUsersStaysAtTheBackupsNameAndTheCopyIsRefused) {
    for (const test::OddEntry& e : test::odd_entries) {
        SCOPED_TRACE(e.what);
        QTemporaryDir dir;
        const std::string plan = from_qstring(dir.filePath("plan.txt"));
        const std::string backup = from_qstring(dir.filePath("plan.BAK"));
        test::put_file(dir.filePath("plan.txt"), "current");
        if (!test::make_odd_entry(e, backup)) continue;
        const std::optional<test::EntryState> before = test::entry_state(backup);
        int number = 0;
        try {
            copy_as_backup(plan, backup);
        } catch (const FactError& ex) {
            number = ex.number();
        }
        EXPECT_EQ(number, 7005);
        EXPECT_EQ(test::entry_state(backup), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"plan.BAK", "plan.txt"}));
    }
}

// A copy that must not take the place of anything goes to the first of its
// names at which nothing stands: whatever stands at the others (an earlier
// copy, a dangling symbolic link, anything at all) stays as it was, and
// nothing else is left beside.
TEST_F(WholeFile, ACopyToAFreeNameTakesTheFirstNameAtWhichNothingStandsAndReplacesNothing) {
    for (const test::OddEntry& e : test::odd_entries) {
        SCOPED_TRACE(e.what);
        QTemporaryDir dir;
        const auto at = [&](const QString& name) { return from_qstring(dir.filePath(name)); };
        const auto name_at = [&](int n) { return at("plan.vrn.kept" + (n > 1 ? QString::number(n) : QString())); };
        test::put_file(dir.filePath("plan.vrn"), "the original");
        ASSERT_EQ(::chmod(at("plan.vrn").c_str(), 0640), 0);
        if (!test::make_odd_entry(e, name_at(1))) continue;
        test::put_file(dir.filePath("plan.vrn.kept2"), "an earlier copy");
        ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("plan.vrn.kept3")));
        const std::optional<test::EntryState> first = test::entry_state(name_at(1));

        EXPECT_EQ(copy_to_free_name(at("plan.vrn"), name_at, 10), name_at(4));

        EXPECT_EQ(test::file_contents(name_at(4)), "the original");
        struct stat st {};
        ASSERT_EQ(::stat(name_at(4).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(test::entry_state(name_at(1)), first);
        EXPECT_EQ(test::file_contents(name_at(2)), "an earlier copy");
        EXPECT_TRUE(QFileInfo(dir.filePath("plan.vrn.kept3")).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"plan.vrn", "plan.vrn.kept", "plan.vrn.kept2", "plan.vrn.kept3", "plan.vrn.kept4"}));
    }
}

TEST_F(WholeFile, ACopyWithEveryNameTakenIsRefusedAndLeavesNothing) {
    put("plan.vrn", "the original");
    put("plan.1", "one");
    put("plan.2", "two");
    int number = 0;
    try {
        copy_to_free_name(path("plan.vrn"), [&](int n) { return path("plan." + QString::number(n)); }, 2);
    } catch (const FactError& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 7080);
    EXPECT_EQ(test::file_contents(path("plan.1")), "one");
    EXPECT_EQ(test::file_contents(path("plan.2")), "two");
    EXPECT_EQ(names(), (QStringList{"plan.1", "plan.2", "plan.vrn"}));
}

TEST_F(WholeFile, WritingThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    put("real.vrn", "old");
    ASSERT_TRUE(QFile::link(dir_.filePath("real.vrn"), dir_.filePath("link.vrn")));
    write_whole_file(path("link.vrn"), "new");
    EXPECT_TRUE(QFileInfo(dir_.filePath("link.vrn")).isSymLink());
    EXPECT_EQ(test::file_contents(path("real.vrn")), "new");
}

TEST_F(WholeFile, AWriteProtectedFileIsRefusedAsAccessDeniedAndKeptByteForByte) {
    struct Case {
        const char* what;
        mode_t mode;
        bool through_link;
        bool refused;
    };
    const Case cases[] = {
        {"read-only for everyone", 0444, false, true},
        {"read and run, no writing", 0555, false, true},
        {"no permissions at all", 0000, false, true},
        {"a symbolic link to a read-only file", 0444, true, true},
        {"writable by its owner only", 0644, false, false},
        {"a symbolic link to a writable file", 0600, true, false},
    };
    const std::string old = std::string("old\r\ncontents\0", 14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("plan.vrn", old);
        ASSERT_EQ(::chmod(path("plan.vrn").c_str(), c.mode), 0);
        QFile::remove(dir_.filePath("link.vrn"));
        if (c.through_link) ASSERT_TRUE(QFile::link(dir_.filePath("plan.vrn"), dir_.filePath("link.vrn")));
        const std::string target = path(c.through_link ? "link.vrn" : "plan.vrn");
        EXPECT_EQ(file_write_protected(target), c.refused);
        int number = 0;
        try {
            write_whole_file(target, "new");
        } catch (const FactError& e) {
            number = e.number();
        }
        ::chmod(path("plan.vrn").c_str(), 0644);
        EXPECT_EQ(number, c.refused ? 7005 : 0);
        EXPECT_EQ(test::file_contents(path("plan.vrn")), c.refused ? old : "new");
        EXPECT_EQ(names().filter("vornpad-save"), QStringList());
        if (c.through_link) EXPECT_TRUE(QFileInfo(dir_.filePath("link.vrn")).isSymLink());
        QFile::remove(dir_.filePath("plan.vrn"));
    }
    // A file that does not exist yet is not protected.
    EXPECT_FALSE(file_write_protected(path("new.vrn")));
}

TEST_F(WholeFile, TheTemporariesOfEndedSavesOfEveryFileInAFolderAreRemovedAtOnce) {
    const QString dead = QString::number(ended_process());
    const QString alive = QString::number(long(::getpid()));
    const QStringList stale = {
        "plan.vrn.vornpad-save-" + dead + "-a1B2c3",
        "vornmind.ini.vornpad-save-" + dead + "-Zz09Aa",
        "notes.vornpad-save.txt.vornpad-save-" + dead + "-qqqqqq",
    };
    const QStringList kept = {
        "plan.vrn.vornpad-save-" + alive + "-x9Y8z7",  // a save that may still run
        "plan.vrn",
        "plan.vrn.vornpad-save-notes",
        "plan.vrn.vornpad-save-" + dead + "-toolongname",
        ".vornpad-save-" + dead + "-a1B2c3",  // the name of no file
        "plan.vrn.vornpad-save--a1B2c3",
    };
    for (const QString& n : stale + kept) {
        put(n, "complete but never renamed");
        // A save that may still run has just written its temporary.
        written_ago(path(n), n.contains("-" + alive + "-") ? 0 : long_ago);
    }
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    QFile sub(dir_.filePath("sub/plan.vrn.vornpad-save-" + dead + "-a1B2c3"));
    ASSERT_TRUE(sub.open(QIODevice::WriteOnly));
    sub.close();
    written_ago(path("sub/plan.vrn.vornpad-save-" + dead + "-a1B2c3"), long_ago);

    remove_stale_save_temporaries(from_qstring(dir_.path()));

    for (const QString& n : stale) EXPECT_FALSE(QFileInfo::exists(dir_.filePath(n))) << from_qstring(n);
    for (const QString& n : kept) EXPECT_TRUE(QFileInfo::exists(dir_.filePath(n))) << from_qstring(n);
    // Only the folder itself is cleaned.
    EXPECT_TRUE(sub.exists());
}

// Only what is surely a leftover of a killed write goes: a regular file of
// this user, of exactly the writer's name form, untouched for an hour, of a
// process that has ended. Anything else that fits the pattern stays: it may
// be another copy's write in progress (one whose processes this one cannot
// see), or it is no temporary of ours at all.
TEST_F(WholeFile, OnlyARegularFileOfTheUserOfTheExactFormUntouchedForAnHourIsTakenForALeftover) {
    const std::string dead = std::to_string(ended_process());
    const std::string form = "plan.vrn.vornpad-save-" + dead + "-";
    struct Case {
        std::string what;
        std::string name;
        bool (*make)(const std::string& at);
        int64_t seconds_ago;
        bool removed;
    };
    std::vector<Case> cases = {
        {"a file of a killed save", form + "a1B2c3", test::make_odd_regular_file, long_ago, true},
        {"a young file of a process not seen", form + "b1B2c3", test::make_odd_regular_file, 60, false},
        {"five letters after the number", form + "a1B2c", test::make_odd_regular_file, long_ago, false},
        {"seven letters after the number", form + "a1B2c3d", test::make_odd_regular_file, long_ago, false},
        {"a sign among the letters", form + "a1B_c3", test::make_odd_regular_file, long_ago, false},
        {"a number with a sign", "plan.vrn.vornpad-save-+" + dead + "-a1B2c3", test::make_odd_regular_file, long_ago,
         false},
        {"a number with a leading zero", "plan.vrn.vornpad-save-0" + dead + "-a1B2c3", test::make_odd_regular_file,
         long_ago, false},
        {"no number", "plan.vrn.vornpad-save--a1B2c3", test::make_odd_regular_file, long_ago, false},
        {"the name of no file", ".vornpad-save-" + dead + "-a1B2c3", test::make_odd_regular_file, long_ago, false},
    };
    // Of the exact form and long untouched, only a regular file of the user
    // goes (one a killed copy of a read-only file left is read-only too).
    char letter = 'A';
    for (const test::OddEntry& e : test::odd_entries)
        cases.push_back({e.what, form + letter++ + "1B2c3", e.make, long_ago, e.users_regular_file});
    put("plan.vrn", "the document");
    std::vector<const Case*> made;
    for (const Case& c : cases) {
        if (!test::make_odd_entry({c.what.c_str(), c.make}, path(to_qstring(c.name)))) continue;
        written_ago(path(to_qstring(c.name)), c.seconds_ago);
        made.push_back(&c);
    }

    write_whole_file(path("plan.vrn"), "saved");

    for (const Case* c : made) EXPECT_EQ(!test::entry_state(path(to_qstring(c->name))), c->removed) << c->what;
    EXPECT_EQ(test::file_contents(path("plan.vrn")), "saved");
}

// Saves and printed files of one copy into the folder, rounds times each:
// how many failed.
int save_many(const QString& folder, const QString& copy, int rounds) {
    const std::string document = from_qstring(folder + '/' + copy + ".vrn");
    const std::string printed = from_qstring(folder + '/' + copy + ".pdf");
    int failed = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::string contents = from_qstring(copy) + " round " + std::to_string(i);
        try {
            write_whole_file(document, contents);
            // A printed file is written as the printer's job hands it over.
            write_whole_file(printed, contents);
        } catch (const FactError&) {
            ++failed;
        }
    }
    return failed;
}

// How a copy of the writer runs beside the other: how it sees the other's
// processes.
enum class Isolation {
    none,         // it cannot see them (ProcessesUnseen)
    namespace_,   // in its own process namespace, with its own /proc
    no_proc,      // in its own process namespace without /proc: its temporaries are named ones
};

constexpr int namespaces_refused = 99;

// Runs two copies of the writer at once, each saving into the folder
// rounds times; the number of failed saves of each, or nothing when the
// copies could not be set apart as isolation asks.
std::optional<std::pair<int, int>> two_copies(const QString& folder, Isolation isolation, int rounds) {
    const auto copy = [&](const QString& name, int numbers_to_skip) -> int {
        if (isolation == Isolation::none) {
            whole_file_detail::ProcessesUnseen unseen;
            return std::min(save_many(folder, name, rounds), 98);
        }
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) return namespaces_refused;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return namespaces_refused;
        // The first child is the namespace's first process; the writer comes
        // after numbers_to_skip others, so that each copy writes under a
        // number the other's namespace does not have.
        const pid_t first = ::fork();
        if (first == 0) {
            const bool proc = isolation == Isolation::namespace_;
            if (proc ? ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0
                     : ::mount("none", "/proc", "tmpfs", 0, "size=16k") != 0)
                ::_exit(namespaces_refused);
            for (int i = 0; i < numbers_to_skip; ++i) {
                const pid_t skipped = ::fork();
                if (skipped == 0) ::_exit(0);
                ::waitpid(skipped, nullptr, 0);
            }
            const pid_t writer = ::fork();
            if (writer == 0) ::_exit(std::min(save_many(folder, name, rounds), 98));
            int status = 0;
            ::waitpid(writer, &status, 0);
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 98);
        }
        int status = 0;
        ::waitpid(first, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
    };
    pid_t children[2] = {};
    const QString names[2] = {"first", "second"};
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        if (children[i] == 0) ::_exit(copy(names[i], i));
    }
    int failed[2] = {};
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        ::waitpid(children[i], &status, 0);
        failed[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 98;
    }
    if (failed[0] == namespaces_refused || failed[1] == namespaces_refused) return std::nullopt;
    return std::pair{failed[0], failed[1]};
}

constexpr int rounds = 200;

// The last contents each copy saved stand, and nothing else is left.
void expect_last_saves_stand(const QString& folder) {
    for (const QString& copy : {QString("first"), QString("second")}) {
        const std::string last = from_qstring(copy) + " round " + std::to_string(rounds - 1);
        EXPECT_EQ(test::file_contents(folder + '/' + copy + ".vrn"), last);
        EXPECT_EQ(test::file_contents(folder + '/' + copy + ".pdf"), last);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter("vornpad-save"), QStringList());
}

// Two copies whose processes cannot see each other's (each takes the
// other's process numbers for ended ones) save into one folder at once:
// neither takes the other's temporary for a leftover.
TEST_F(WholeFile, TwoCopiesThatCannotSeeEachOthersProcessesSaveIntoOneFolderWithoutAFailedSave) {
    const std::optional<std::pair<int, int>> failed = two_copies(dir_.path(), Isolation::none, rounds);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->first, 0);
    EXPECT_EQ(failed->second, 0);
    expect_last_saves_stand(dir_.path());
}

// The same with each copy in a process namespace of its own, as a sandboxed
// copy runs: with its own /proc, and without one (its saves then write
// named temporaries, which stand beside the file while they are written).
TEST_F(WholeFile, TwoCopiesInProcessNamespacesOfTheirOwnSaveIntoOneFolderWithoutAFailedSave) {
    const struct {
        const char* what;
        Isolation isolation;
    } cases[] = {
        {"each with its own /proc", Isolation::namespace_},
        {"each without /proc", Isolation::no_proc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::optional<std::pair<int, int>> failed = two_copies(dir.path(), c.isolation, rounds);
        if (!failed)
            GTEST_SKIP() << "these tests may not make process namespaces (unshare and mount need the right to): "
                            "the test without namespaces stands for it";
        EXPECT_EQ(failed->first, 0);
        EXPECT_EQ(failed->second, 0);
        expect_last_saves_stand(dir.path());
    }
}

TEST_F(WholeFile, AnythingButARegularFileInThePlaceOfTheFileIsRefusedAndStays) {
    // What stands at the name, directly or at the end of a symbolic link:
    // each is refused as access denied and stays what it was, with nothing
    // written beside it.
    enum class Kind { folder, pipe, device };
    struct Case {
        const char* what;
        Kind kind;
        bool through_link;
    };
    const Case cases[] = {
        {"a folder", Kind::folder, false},
        {"a symbolic link to a folder", Kind::folder, true},
        {"a named pipe", Kind::pipe, false},
        {"a symbolic link to a named pipe", Kind::pipe, true},
        {"a device", Kind::device, false},
        {"a symbolic link to a device", Kind::device, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string thing = from_qstring(dir.filePath("thing"));
        switch (c.kind) {
        case Kind::folder: ASSERT_TRUE(QDir(dir.path()).mkdir("thing")); break;
        case Kind::pipe: ASSERT_EQ(::mkfifo(thing.c_str(), 0644), 0); break;
        case Kind::device:
            // A node of the null device of our own, in the test's folder:
            // only a process allowed to make device nodes tries this row.
            if (::mknod(thing.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) continue;
            break;
        }
        const QString name = c.through_link ? "spell.kba" : "thing";
        if (c.through_link) ASSERT_TRUE(QFile::link(dir.filePath("thing"), dir.filePath(name)));
        struct stat before {};
        ASSERT_EQ(::stat(thing.c_str(), &before), 0);
        int number = 0;
        try {
            write_whole_file(from_qstring(dir.filePath(name)), "new");
        } catch (const FactError& e) {
            number = e.number();
        }
        EXPECT_EQ(number, 7005);
        struct stat after {};
        ASSERT_EQ(::stat(thing.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (c.through_link) EXPECT_TRUE(QFileInfo(dir.filePath(name)).isSymLink());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                  c.through_link ? 2 : 1);
    }
}

// A line of a fact file of one number.
struct NumberLine {
    static constexpr std::string_view fact_name = "l_";
    int32_t n = 0;
    auto fields() { return std::tie(n); }
    auto fields() const { return std::tie(n); }
};

// The bytes the process has read through the system so far.
uint64_t bytes_read_by_process() {
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toULongLong();
    return 0;
}

// A reader that states the most it takes reads a file of that size whole
// and refuses a larger one unread, whole reads and fact files alike: the
// error names the limit, and of a sparse gigabyte nothing is read.
TEST_F(WholeFile, AFileLargerThanItsReaderTakesIsRefusedUnread) {
    const std::string line = "l_(12345)\n";  // 10 bytes
    struct Case {
        const char* what;
        uint64_t size;
        uint64_t limit;
        bool refused;
    };
    const Case cases[] = {
        {"as large as the limit", 100, 100, false},
        {"a byte beyond the limit", 101, 100, true},
        {"a sparse gigabyte against a MiB", uint64_t(1) << 30, mib, true},
        {"no limit stated", 1000, no_size_limit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = path("data.txt");
        {
            std::string start;
            while (start.size() + line.size() <= std::min<uint64_t>(c.size, 4096)) start += line;
            put("data.txt", start);
            ASSERT_EQ(::truncate(name.c_str(), off_t(c.size)), 0);
        }
        const uint64_t before = bytes_read_by_process();
        std::optional<FactError> whole, facts;
        std::string text;
        try {
            text = read_whole_file(name, c.limit);
        } catch (const FactError& e) {
            whole = e;
        }
        int lines = 0;
        try {
            FactSection<NumberLine>::consult(name, [&](NumberLine&&) { ++lines; }, c.limit);
        } catch (const FactError& e) {
            facts = e;
        }
        if (!c.refused) {
            EXPECT_FALSE(whole);
            EXPECT_EQ(text.size(), c.size);
            continue;
        }
        for (const std::optional<FactError>& e : {whole, facts}) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->number(), file_err_too_large);
            EXPECT_EQ(e->size_limit(), c.limit);
        }
        EXPECT_EQ(lines, 0);
        EXPECT_LT(bytes_read_by_process() - before, uint64_t(1) << 20) << "the refused file was read";
    }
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

// Names in Polish, Russian, Greek and Japanese, and with blanks: each file
// is written, replaced, copied and read under the very name
// the system shows, and nothing stands beside it under other bytes.
TEST_F(WholeFile, NamesOutsideAsciiAreWrittenAndReadUnderTheNamesTheSystemShows) {
    for (const test::ForeignName& c : test::foreign_names) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(dir_.path()).mkpath(c.folder));
        const QString folder = dir_.filePath(c.folder);
        const QString file = folder + '/' + c.stem + ".vrn";
        const std::string name = path_from_qstring(file);

        write_whole_file(name, "first");
        EXPECT_EQ(test::file_contents(file), "first");
        write_whole_file(name, "second");
        EXPECT_EQ(read_whole_file(name), "second");
        QFile opened;
        EXPECT_TRUE(open_file_for_reading(opened, name));
        EXPECT_FALSE(file_write_protected(name));

        const QString copy = folder + "/copy " + c.stem + ".vrn";
        copy_regular_file(name, path_from_qstring(copy));
        EXPECT_EQ(test::file_contents(copy), "second");

        QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QStringList wanted{c.stem + ".vrn", "copy " + c.stem + ".vrn"};
        found.sort();
        wanted.sort();
        EXPECT_EQ(found, wanted);
    }
    // Nothing was made beside the folders either.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              qsizetype(std::size(test::foreign_names)));
}

}  // namespace
}  // namespace vp
