// Handing an address to the desktop's opener: the address reaches it as one
// argument, and an opener that ends in failure is reported back.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/desktop_open.h"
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

}  // namespace
}  // namespace vp
