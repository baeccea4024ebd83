#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/program_dir.h"
#include "platform/codec.h"

namespace vp {
namespace {

TEST(Startup, ProgramDirectoryComesFromTheEnvironmentAndIsSeeded) {
    QTemporaryDir parent;
    QString home = parent.filePath("home/vornpad");
    QByteArray old = qgetenv("VORNPAD_HOME");
    qputenv("VORNPAD_HOME", home.toLocal8Bit());
    std::string dir = app_resolve_program_dir();
    qputenv("VORNPAD_HOME", old);
    EXPECT_EQ(to_qstring(dir), home);
    EXPECT_TRUE(QDir(home).exists());
    // The shipped files are copied into the new folder.
    EXPECT_FALSE(app_shipped_data_dir().empty());
    EXPECT_TRUE(QFile::exists(home + "/README"));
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
    app_seed_folder(from_qstring(from.path()), from_qstring(to.path()));
    QFile check(to.filePath("a.txt"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QFile::exists(to.filePath("sub/b.txt")));
}

}  // namespace
}  // namespace vp
