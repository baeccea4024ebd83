// The program's own command-line options, run as a user runs them, and
// its survival of a write beyond the file-size limit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sstream>

#include "app/about_window.h"
#include "app/process_setup.h"
#include "fakes/file_size_limit.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "formats/whole_file.h"

namespace vp {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs the built program with the arguments, as from a terminal, with a
// fresh program directory; a program that does not end is stopped.
ProgramRun run_program(const QStringList& args) {
    QTemporaryDir home, runtime;
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VORNPAD_HOME", home.path());
    env.insert("VORNPAD_RUNTIME_DIR", runtime.path());
    proc.setProcessEnvironment(env);
    proc.start(QCoreApplication::applicationDirPath() + "/vornpad", args);
    ProgramRun r;
    if (!proc.waitForFinished(60000)) {
        proc.kill();
        proc.waitForFinished();
        return r;
    }
    if (proc.exitStatus() == QProcess::NormalExit) r.status = proc.exitCode();
    r.out = proc.readAllStandardOutput().toStdString();
    r.err = proc.readAllStandardError().toStdString();
    return r;
}

TEST(Options, HelpAndVersionAnswerAndEndTheProgram) {
    const ProgramRun help = run_program({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vornpad [OPTION] [FILE.vrn]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    const ProgramRun version = run_program({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("Vornpad ") + VORNPAD_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(Options, VersionPrintsTheReleaseTheAboutWindowShows) {
    const ProgramRun version = run_program({"--version"});
    ASSERT_EQ(version.out.rfind("Vornpad ", 0), 0u) << version.out;
    ASSERT_TRUE(version.out.ends_with("\n")) << version.out;
    const std::string number = version.out.substr(8, version.out.size() - 9);
    EXPECT_EQ(std::string(about_release), "Rel " + number);
}

TEST(Options, AnUnknownOptionIsReportedAndStartsNothing) {
    for (const char* option : {"--frobnicate", "-x"}) {
        const ProgramRun bad = run_program({option, "plan.vrn"});
        EXPECT_EQ(bad.status, 2) << option;
        EXPECT_EQ(bad.out, "") << option;
        EXPECT_NE(bad.err.find(std::string("vornpad: unknown option '") + option + "'"), std::string::npos) << bad.err;
    }
}

TEST(Options, DocumentNamesAndQtsOwnOptionsStartTheProgram) {
    std::ostringstream out, err;
    EXPECT_EQ(app_answer_options({"plan.vrn"}, true, out, err), std::nullopt);
    EXPECT_EQ(app_answer_options({}, true, out, err), std::nullopt);
    // Before the application took its options out, they are left alone.
    EXPECT_EQ(app_answer_options({"-platform", "offscreen", "plan.vrn"}, false, out, err), std::nullopt);
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST(ProcessSetupDeathTest, AWriteBeyondTheFileSizeLimitFailsWithAnErrorInsteadOfEndingTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const std::string name = path_from_qstring(dir.filePath("big.vrn"));
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            app_ignore_file_size_signal();
            test::FileSizeLimit limit(4096, test::FileSizeLimit::Signal::as_it_is);
            int status = 1;
            try {
                write_whole_file(name, std::string(100000, 'x'));
            } catch (const FactError&) {
                status = 0;  // the save reports this error
            }
            std::_Exit(status);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vp
