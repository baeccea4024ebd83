// The program's own command-line options, run as a user runs them, and
// its survival of a write beyond the file-size limit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "app/about_window.h"
#include "app/ipc.h"
#include "started_program.h"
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

// Where the program runs: with the offscreen platform, in a terminal
// without any display (no X or Wayland display, no platform named), or
// with an X display named that no server serves.
enum class Display { offscreen, none, unreachable };

// The X display of the unreachable runs: no server listens on it.
constexpr const char* unreachable_display = ":9876";

// The environment of a run of the program from a terminal, with the
// display, the program directory home and the runtime folder.
QProcessEnvironment program_environment(Display display, const QString& home, const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
    if (display == Display::offscreen) env.insert("QT_QPA_PLATFORM", "offscreen");
    if (display == Display::unreachable) env.insert("DISPLAY", unreachable_display);
    env.insert("VORNPAD_HOME", home);
    env.insert("VORNPAD_RUNTIME_DIR", runtime);
    return env;
}

// Runs the built program with the arguments, as from a terminal in the
// folder (the test's own when none is named), with a fresh program
// directory; a program that does not end is stopped. The status is -1 when
// it ended by a signal.
ProgramRun run_program(const QStringList& args, Display display = Display::offscreen, const QString& folder = {}) {
    QTemporaryDir home, runtime;
    QProcess proc;
    proc.setProcessEnvironment(program_environment(display, home.path(), runtime.path()));
    if (!folder.isEmpty()) proc.setWorkingDirectory(folder);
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

TEST(Options, WithoutAnyDisplayTheProgramSaysSoInOneLineAndEndsWithoutAnAbort) {
    const ProgramRun run = run_program({"plan.vrn"}, Display::none);
    EXPECT_EQ(run.status, 1);  // a status of its own, not the abort's signal
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vornpad: cannot open a window: no display is named (DISPLAY and WAYLAND_DISPLAY are not set)\n");
}

TEST(Options, ADisplayNoServerServesIsNamedInOneLineAndEndsWithoutAnAbort) {
    const ProgramRun run = run_program({"plan.vrn"}, Display::unreachable);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only the one line: what Qt says of the display on its way is left out.
    EXPECT_EQ(run.err,
              std::string("vornpad: cannot open a window: the display named cannot be opened (DISPLAY='") +
                  unreachable_display + "')\n");
}

// Sets the environment variables of a case for its lifetime (an empty
// value takes the variable out), and gives back those of the test program.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::pair<const char*, std::string>>& values) {
        for (const auto& [name, value] : values) {
            kept_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            if (value.empty()) qunsetenv(name);
            else qputenv(name, QByteArray::fromStdString(value));
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : kept_) {
            if (value) qputenv(name, *value);
            else qunsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> kept_;
};

TEST(Options, AnyDisplayOrPlatformNamedLetsTheProgramGoOn) {
    struct Case {
        std::string display, wayland, platform;
        std::vector<std::string> args;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"", "", "", {"plan.vrn"}, true},
        {":0", "", "", {"plan.vrn"}, false},
        {"", "wayland-0", "", {}, false},
        {"", "", "offscreen", {}, false},
        {"", "", "", {"-platform", "offscreen", "plan.vrn"}, false},
        {"", "", "", {"--platform", "offscreen"}, false},
        {"", "", "", {"-display", ":0"}, false},
        // After "--" a name is a document's, not an option.
        {"", "", "", {"--", "-platform", "offscreen"}, true},
    };
    for (const Case& c : cases) {
        ScopedEnvironment env({{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"QT_QPA_PLATFORM", c.platform}});
        std::ostringstream err;
        const std::optional<int> status = app_refuse_without_display(c.args, err);
        SCOPED_TRACE(c.display + "|" + c.wayland + "|" + c.platform + "|" + std::to_string(c.args.size()));
        EXPECT_EQ(status, c.refused ? std::optional(1) : std::nullopt);
        EXPECT_EQ(err.str().empty(), !c.refused);
    }
}

TEST(Options, TwoDashesEndTheOptions) {
    std::ostringstream out, err;
    for (QtOptions qt : {QtOptions::still_there, QtOptions::taken_out}) {
        // What follows is a name: no help, no version, no unknown option.
        EXPECT_EQ(app_answer_options({"--", "--help"}, qt, out, err), std::nullopt);
        EXPECT_EQ(app_answer_options({"--", "-dash.vrn"}, qt, out, err), std::nullopt);
        EXPECT_EQ(app_answer_options({"--", "--version", "-x"}, qt, out, err), std::nullopt);
    }
    EXPECT_EQ(app_answer_options({"-platform", "offscreen", "--", "--frobnicate"}, QtOptions::still_there, out, err),
              std::nullopt);
    EXPECT_EQ(out.str() + err.str(), "");
    // Before them the options are answered.
    EXPECT_EQ(app_answer_options({"--version", "--", "plan.vrn"}, QtOptions::still_there, out, err), 0);
    EXPECT_EQ(app_answer_options({"-x", "--", "plan.vrn"}, QtOptions::still_there, out, err), 2);
    EXPECT_EQ(app_desktop_option({"--", "--register-desktop"}), std::nullopt);
    EXPECT_EQ(app_desktop_option({"--unregister-desktop", "--"}), std::optional(false));
    // Only the first "--" ends them: a later one is a name.
    EXPECT_EQ(app_options_end({"-reverse", "--", "--", "a.vrn"}), 1u);
    EXPECT_EQ(app_names_after_options({"-reverse", "--", "--", "a.vrn"}), std::vector<std::string>({"--", "a.vrn"}));
    EXPECT_EQ(app_options_end({"a.vrn"}), 1u);
    EXPECT_EQ(app_names_after_options({"a.vrn"}), std::vector<std::string>());
}

// A document of one object.
constexpr char small_document[] = "p_(1,1)\r\np_(350,20010)\r\nj_(1,\"Idea\",1,0,0,3,0,161,15,1,0,0,\"\")\r\n";

// A folder holding "-dash.vrn" and "other.vrn", where the program is
// started as from a terminal.
class DashFolder {
public:
    DashFolder() {
        for (const char* name : {"-dash.vrn", "other.vrn"}) write_whole_file(file(name), small_document);
    }
    QString path() const { return dir_.path(); }
    std::string file(const char* name) const { return path_from_qstring(dir_.filePath(name)); }

private:
    QTemporaryDir dir_;
};

TEST(Options, ANameLikeAnOptionThatNamesADocumentIsRefusedWithHowToOpenIt) {
    const DashFolder folder;
    const ProgramRun dash = run_program({"-dash.vrn"}, Display::offscreen, folder.path());
    EXPECT_EQ(dash.status, 2);
    EXPECT_EQ(dash.out, "");
    EXPECT_EQ(dash.err,
              "vornpad: unknown option '-dash.vrn'\n"
              "To open the document -dash.vrn, write 'vornpad -- -dash.vrn' or 'vornpad ./-dash.vrn'.\n");
    // Without such a document the report is the usual one.
    const ProgramRun missing = run_program({"-missing.vrn"}, Display::offscreen, folder.path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "vornpad: unknown option '-missing.vrn'\nTry 'vornpad --help'.\n");
}

// [open("NAME")] as another program sends it.
std::string open_command(const std::string& name) { return "[open(\"" + name + "\")]"; }

TEST(Options, ADocumentNamedLikeAnOptionOpensAfterTwoDashesOrWithItsFolder) {
    constexpr int64_t executed = 0x8000;
    const DashFolder folder;
    const std::vector<QStringList> cases = {
        {"--", "-dash.vrn"}, {"./-dash.vrn"}, {"-platform", "offscreen", "--", "-dash.vrn"}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QTemporaryDir home, runtime;
        QProcess program;
        program.setProcessEnvironment(program_environment(Display::offscreen, home.path(), runtime.path()));
        program.setWorkingDirectory(folder.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationDirPath() + "/vornpad", args);
        ASSERT_TRUE(program.waitForStarted(10000));
        test::ProgramEnder ender(program);
        // Its service answers once its start-up has ended.
        const std::string service_folder = path_from_qstring(runtime.path());
        ASSERT_TRUE(test::wait_for_service(program, service_folder)) << program.readAll().toStdString();
        DdeClient client(service_folder);
        ASSERT_TRUE(client.connect("Vorn", "System"));
        // "-dash.vrn" is the current document: opening it again is refused,
        // where another document opens.
        EXPECT_EQ(client.execute(open_command(folder.file("-dash.vrn")), 10000), 0);
        EXPECT_EQ(client.execute(open_command(folder.file("other.vrn")), 10000), executed);
        client.disconnect();
    }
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
