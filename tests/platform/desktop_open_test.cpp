// Handing an address to the desktop's opener: the address reaches it as one
// argument, and an opener that ends in failure is reported back.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/desktop_open.h"
#include "platform/external_tools.h"
#include "platform/platform_fixture.h"

namespace vp {
namespace {

class DesktopOpenTest : public test::PlatformTest {
protected:
    void SetUp() override { path_ = qgetenv("PATH"); }
    void TearDown() override { qputenv("PATH", path_); }

    // An opener "xdg-open" alone on the search path: it writes its arguments,
    // one a line, to a file and ends with the exit code.
    void install_opener(int exit_code) {
        const QString script = bin_.path() + "/xdg-open";
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(received(), QString::number(exit_code))
                    .toUtf8());
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", bin_.path().toLocal8Bit());
    }
    QString received() const { return bin_.path() + "/received.txt"; }
    // Lets the openers started run to their end and be seen to end. The cap
    // only keeps a broken opener from hanging the test.
    static void wait_for_openers() {
        for (int i = 0; i < 3000; ++i) {
            QCoreApplication::processEvents();
            bool running = false;
            for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>())
                running = running || p->state() != QProcess::NotRunning;
            if (!running) break;
            QThread::msleep(10);
        }
        QCoreApplication::processEvents();
    }

    QByteArray path_;
    QTemporaryDir bin_;
};

TEST_F(DesktopOpenTest, TheOpenerGetsTheAddressAsOneArgumentAndItsFailureIsReported) {
    struct Case {
        int exit_code;
        int failures;
    };
    const Case cases[] = {{0, 0}, {3, 1}, {4, 1}};
    const std::string url = "https://example.org/a b?x=1&y=$(true);z";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit_code);
        QFile::remove(received());
        install_opener(c.exit_code);
        int failures = 0;
        ASSERT_TRUE(desktop_open_url(url, [&] { ++failures; }));
        wait_for_openers();
        EXPECT_EQ(failures, c.failures);
        QFile got(received());
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        EXPECT_EQ(got.readAll().toStdString(), url + "\n");
    }
}

TEST_F(DesktopOpenTest, WithoutTheOpenerAndWithoutAnyOtherWayTheUserLearnsWhichPackageBringsIt) {
    // No program on the search path and no browser named: the desktop has
    // no way to open the address.
    qputenv("PATH", bin_.path().toLocal8Bit());
    const QByteArray browser = qgetenv("BROWSER");
    qunsetenv("BROWSER");
    const bool opened = desktop_open_url("https://example.org/");
    if (!browser.isNull()) qputenv("BROWSER", browser);
    EXPECT_FALSE(opened);
    EXPECT_EQ(static_cast<RecordingMessageBoxes&>(message_boxes()).texts(),
              std::vector<std::string>{"Cannot find the program xdg-open: it comes with the package xdg-utils "
                                       "(apt-get install xdg-utils)."});
}

TEST(ExternalTools, EachProgramIsNamedWithThePackageThatBringsItAndAProgramOfTheUsersAlone) {
    struct Case {
        std::string program, package, text;
    };
    const Case cases[] = {
        {"xdg-desktop-menu", "xdg-utils",
         "Cannot find the program xdg-desktop-menu: it comes with the package xdg-utils (apt-get install xdg-utils)."},
        {"xdg-mime", "xdg-utils", "Cannot find the program xdg-mime: it comes with the package xdg-utils (apt-get install xdg-utils)."},
        {"gucharmap", "gucharmap", "Cannot find the program gucharmap: it comes with the package gucharmap (apt-get install gucharmap)."},
        {"kcharselect", "kcharselect",
         "Cannot find the program kcharselect: it comes with the package kcharselect (apt-get install kcharselect)."},
        {"/opt/paint/bin/my paint", "", "Cannot find the program /opt/paint/bin/my paint."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tool_package(c.program), c.package) << c.program;
        EXPECT_EQ(tool_missing_text(c.program), c.text);
    }
}

}  // namespace
}  // namespace vp
