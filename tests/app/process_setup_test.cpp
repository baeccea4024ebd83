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

// Where the program runs: with the offscreen platform, or in a terminal
// without any display (no X or Wayland display, no platform named).
enum class Display { offscreen, none };

// Runs the built program with the arguments, as from a terminal, with a
// fresh program directory; a program that does not end is stopped. The
// status is -1 when it ended by a signal.
ProgramRun run_program(const QStringList& args, Display display = Display::offscreen) {
    QTemporaryDir home, runtime;
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display == Display::offscreen) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
    }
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
    // Also where no display is at hand: the option is named before the
    // program asks for one, and the program ends with a status, not a signal.
    for (Display display : {Display::offscreen, Display::none}) {
        for (const char* option : {"--frobnicate", "-x", "--some-unknown-option"}) {
            SCOPED_TRACE(std::string(option) + (display == Display::none ? " without a display" : " offscreen"));
            const ProgramRun bad = run_program({option, "plan.vrn"}, display);
            EXPECT_EQ(bad.status, 2);
            EXPECT_EQ(bad.out, "");
            EXPECT_EQ(bad.err, std::string("vornpad: unknown option '") + option + "'\nTry 'vornpad --help'.\n");
        }
    }
}

TEST(Options, HelpAndVersionNeedNoDisplay) {
    const ProgramRun help = run_program({"--help"}, Display::none);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vornpad [OPTION] [FILE.vrn]\n", 0), 0u) << help.out;
    const ProgramRun version = run_program({"--version"}, Display::none);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("Vornpad ") + VORNPAD_VERSION + "\n");
}

TEST(Options, DocumentNamesAndQtsOwnOptionsStartTheProgram) {
    std::ostringstream out, err;
    for (QtOptions qt : {QtOptions::still_there, QtOptions::taken_out}) {
        EXPECT_EQ(app_answer_options({"plan.vrn"}, qt, out, err), std::nullopt);
        EXPECT_EQ(app_answer_options({}, qt, out, err), std::nullopt);
        EXPECT_EQ(app_answer_options({"-", "plan.vrn"}, qt, out, err), std::nullopt);
    }
    // Before the application took its options out, they are left alone,
    // with their values, written with one dash or two.
    EXPECT_EQ(app_answer_options({"-platform", "offscreen", "--style", "fusion", "-reverse", "-stylesheet=my.qss",
                                  "-qwindowtitle", "-x", "plan.vrn"},
                                 QtOptions::still_there, out, err),
              std::nullopt);
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST(Options, AnOptionQtDoesNotKnowIsRefusedBeforeAndAfterTheApplicationTookItsOwn) {
    struct Case {
        std::vector<std::string> args;
        QtOptions qt;
        std::string named;
    };
    const std::vector<Case> cases = {
        {{"-platform", "offscreen", "--frobnicate"}, QtOptions::still_there, "--frobnicate"},
        {{"--register-desktop", "-x"}, QtOptions::still_there, "-x"},
        {{"-stylesheet", "a.qss", "-styles"}, QtOptions::still_there, "-styles"},
        // Once the application took its options out, none of them is left.
        {{"-platform"}, QtOptions::taken_out, "-platform"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(app_answer_options(c.args, c.qt, out, err), 2) << c.named;
        EXPECT_EQ(err.str(), "vornpad: unknown option '" + c.named + "'\nTry 'vornpad --help'.\n");
        EXPECT_EQ(out.str(), "");
    }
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
