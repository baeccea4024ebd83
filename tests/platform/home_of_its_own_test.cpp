// Every test program runs in a home of its own (tests/test_main.cpp): the
// tests that open Qt's file and font dialogs, which keep their history in
// Qt's settings in the user's home, write nothing into the home they were
// started in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "file_contents.h"
#include "home_of_its_own.h"

namespace vp::test {
namespace {

TEST(HomeOfItsOwn, TheTestsThatOpenDialogsWriteNothingIntoTheHomeTheyWereStartedIn) {
    // Started as from a user's terminal: a home, and no XDG folder named.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : user_folder_variables) env.remove(name);
    env.insert("HOME", home.path());
    QProcess tests;
    tests.setProcessEnvironment(env);
    tests.setProcessChannelMode(QProcess::MergedChannels);
    tests.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Choosers.*:DialogServiceTest.*:MessageBox*"});
    ASSERT_TRUE(tests.waitForFinished(600000));
    const QString output = QString::fromLocal8Bit(tests.readAll());
    ASSERT_EQ(tests.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ]")) << output.toStdString();
    EXPECT_EQ(entries_under(home.path()).join("\n").toStdString(), "") << output.toStdString();
}

TEST(HomeOfItsOwn, QtsSettingsAndTheUsersFoldersLieInTheHomeOfTheRun) {
    const QString home = qEnvironmentVariable("HOME");
    ASSERT_FALSE(home.isEmpty());
    const QSettings qts_own(QSettings::UserScope, "QtProject");
    EXPECT_TRUE(qts_own.fileName().startsWith(home + "/")) << qts_own.fileName().toStdString();
    for (auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation,
                          QStandardPaths::GenericCacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(folder.startsWith(home + "/")) << folder.toStdString();
    }
    // The runtime folder is the run's own too, and only the user enters it.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_EQ(runtime, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    EXPECT_EQ(QFileInfo(runtime).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

}  // namespace
}  // namespace vp::test
