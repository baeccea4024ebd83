// The first use of a program directory and the registration with the
// user's desktop through the desktop's own tools, which run without a
// shell and are stood in for here by small recording programs on PATH:
// some do the tool's work in a data folder of their own ($XDG_DATA_HOME),
// some end without an error and do nothing, as the xdg-utils of Debian 12
// do in a home folder whose path holds a blank.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "files/context.h"
#include "files/desktop_setup.h"
#include "files/spelling_service.h"
#include "files_fixture.h"

namespace vp::test {
namespace {

// These tests run the desktop registration for real, as child processes, but against scripts that
// the fixture writes. The fixture points PATH and XDG_DATA_HOME at temporary folders, and a test
// adds the tools it wants before it calls a step of the program. What happened is then read back
// from three places: the log each script keeps of its arguments, the files left in the data
// folder, and the message boxes the program showed. Logs only grow, so a test that wants the calls
// of a later step alone has to remove them first.
class RecordingSpelling : public SpellingService {
public:
    // Keeps each request in order, so a test can see how often the index was asked for as well as
    // with which mode.
    void spell_dictionary(int32_t mode) override { modes.push_back(mode); }
    std::vector<int32_t> modes;
};

// What the stand-ins of the desktop's tools do besides keeping their log:
// the work of the real ones in $XDG_DATA_HOME, or nothing.
const std::string menu_does_its_work = R"sh(case "$1" in
install) mkdir -p "$XDG_DATA_HOME/applications" && cp "$5" "$XDG_DATA_HOME/applications/" ;;
uninstall) rm -f "$XDG_DATA_HOME/applications/$(basename "$5")" ;;
esac
)sh";
// In a call such as "install --mode user --novendor FILE" the file is the fifth argument, hence
// $5. A default is kept as one line in a plain file, whatever the document type, and query prints
// that line. Before a default was made, query prints nothing, and the failing cat does not show in
// the status because the script closes with an exit of its own.
const std::string mime_does_its_work = R"sh(case "$1" in
install) mkdir -p "$XDG_DATA_HOME/mime/packages" && cp "$5" "$XDG_DATA_HOME/mime/packages/" ;;
uninstall) rm -f "$XDG_DATA_HOME/mime/packages/$(basename "$5")" ;;
default) printf '%s\n' "$2" > "$XDG_DATA_HOME/default" ;;
query) cat "$XDG_DATA_HOME/default" 2>/dev/null ;;
esac
)sh";
// Default-constructed, so add_tool puts no command between the logging and the exit: such a tool
// still records its call and ends with the status asked for.
const std::string does_nothing;

class DesktopSetupTest : public FilesTest {
protected:
    // The old values are read in the initialiser list, before the body overwrites them. The
    // environment belongs to the whole test process, so without them every later test would
    // inherit these folders.
    DesktopSetupTest() : old_path_(qgetenv("PATH")), old_data_home_(qgetenv("XDG_DATA_HOME")) {
        prog().shipped_dir = std::string(VORNPAD_BINARY_DIR) + "/data";
        // PATH holds this one folder and nothing else. A real xdg-utils on the machine is
        // therefore not found, and a tool that was not added counts as missing.
        qputenv("PATH", tools_.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data_home_.path().toLocal8Bit());
    }
    // The body runs before the members are destroyed, so the environment no longer names the
    // temporary folders when they are deleted.
    ~DesktopSetupTest() override {
        qputenv("PATH", old_path_);
        // qgetenv gives a null array for a variable that was not set, which differs from one set
        // to nothing. Putting the null back with qputenv would leave the variable defined, so it
        // is unset instead.
        if (old_data_home_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", old_data_home_);
    }

    // A tool on PATH that writes each argument on a line of its log, then
    // does the work given (shell commands) and ends with status.
    void add_tool(const std::string& name, int status = 0, const std::string& work = does_nothing) {
        const QString file = tools_.path() + "/" + to_qstring(name);
        QFile f(file);
        // A failed ASSERT leaves only add_tool, not the test that called it. The macro also needs
        // a function returning void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script inherits the narrowed PATH, so it sets its own to find mkdir, cp, cat and
        // basename. Each argument gets a line and each call is closed by "--": a call with "query
        // default" is logged as "query", "default", "--". The work comes after the logging, so a
        // call is on record even when its work fails.
        f.write(("#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log(name) +
                 "'; done\necho -- >> '" + log(name) + "'\n" + work + "exit " + std::to_string(status) + "\n")
                    .c_str());
        // Closed before anything runs it: the text has to be flushed, and Linux refuses to execute
        // a file that is still open for writing.
        f.close();
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The log lies beside the tools and not in the data folder, so emptying the data folder leaves
    // it alone.
    std::string log(const std::string& tool) const { return from_qstring(tools_.path()) + "/" + tool + ".log"; }
    // Where the tools put the user's menu entry and document type.
    std::string data_home(const std::string& rel) const { return from_qstring(data_home_.path()) + "/" + rel; }
    // This is the copy the menu tool makes. The filled entry it is copied from has the same file
    // name but lies in the program directory, at path().
    std::string menu_entry() const { return data_home("applications/org.vornpad.Vornpad.desktop"); }
    std::string mime_package() const { return data_home("mime/packages/vornpad-mime.xml"); }

    // Members are initialised in the order they are declared, so both folders exist before the
    // constructor's body puts their paths into the environment.
    QTemporaryDir tools_, data_home_;
    QByteArray old_path_, old_data_home_;
};

TEST_F(DesktopSetupTest, TheFirstUseMakesAnEmptyUserChecklistIndexAndTheSpellingIndex) {
    RecordingSpelling spelling;
    prog().services.spelling = &spelling;
    file_first_run_setup(prog());
    EXPECT_EQ(read_bytes(path("userlist.kba")), "");
    // Run again, an existing index keeps its content.
    write_bytes(path("userlist.kba"), "mine");
    // The second run must not take the existing file for a first use and empty it again.
    file_first_run_setup(prog());
    EXPECT_EQ(read_bytes(path("userlist.kba")), "mine");
    // One request for each run: the spelling index is asked for with mode 3 even when the
    // checklist index is already there.
    EXPECT_EQ(spelling.modes, (std::vector<int32_t>{3, 3}));
}

// Calls the filling function directly, with no fixture, since it works on text alone. The path
// holds a blank and the characters that need escaping: quote, dollar, backslash and percent.
TEST(DesktopEntry, TheProgramBecomesOneQuotedArgumentOfTheExecLine) {
    const std::string filled = file_fill_desktop_entry("Exec=P1 %f\nIcon=P2\nP1", "/opt/my \"tools\"/$x\\100%/vornpad",
                                                       "/usr/share/icons/a b.svg");
    // Two escapings lie on top of each other: the one inside a quoted argument, then the one of a
    // desktop entry's string value, which doubles every backslash. So a quote becomes \" and then
    // \\", a single backslash ends as four, and % is doubled to keep it from being read as a field
    // code. The template's own %f stays as it is, and the icon path goes in unquoted with its
    // blank.
    EXPECT_EQ(filled,
              "Exec=\"/opt/my \\\\\"tools\\\\\"/\\\\$x\\\\\\\\100%%/vornpad\" %f\nIcon=/usr/share/icons/a b.svg\n"
              "\"/opt/my \\\\\"tools\\\\\"/\\\\$x\\\\\\\\100%%/vornpad\"");
}

TEST_F(DesktopSetupTest, TheProgramGroupInstallsTheFilledEntryForTheUser) {
    add_tool("xdg-desktop-menu", 0, menu_does_its_work);
    EXPECT_TRUE(file_create_program_group(prog(), 1, "/opt/vornpad/bin/vornpad"));
    const std::string entry = path("org.vornpad.Vornpad.desktop");
    // The tool is given the entry in the program directory, so that file has to be written before
    // the tool runs.
    EXPECT_EQ(read_bytes(log("xdg-desktop-menu")), "install\n--mode\nuser\n--novendor\n" + entry + "\n--\n");
    const std::string text = read_bytes(entry);
    // Equal bytes matter: a file of that name with other content counts as a failed installation.
    EXPECT_EQ(read_bytes(menu_entry()), text);
    // The line breaks on both sides make this match a whole line, not a part of a longer one.
    EXPECT_NE(text.find("\nExec=\"/opt/vornpad/bin/vornpad\" %f\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + prog().shipped_dir + "/vornpad.svg\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("P1"), std::string::npos);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(DesktopSetupTest, TheFileTypeIsInstalledAndOpenedByTheProgram) {
    add_tool("xdg-mime", 0, mime_does_its_work);
    // One call runs the tool three times, to install the type, to make the default and to query
    // it. Only the answer to the query shows that the default took hold.
    EXPECT_TRUE(file_register_file_type(prog(), 1));
    // The association is asked for afterwards, as the desktop sees it.
    EXPECT_EQ(read_bytes(log("xdg-mime")), "install\n--mode\nuser\n--novendor\n" + prog().shipped_dir +
                                               "/vornpad-mime.xml\n--\n"
                                               "default\norg.vornpad.Vornpad.desktop\ntext/x-vornpad\n--\n"
                                               "query\ndefault\ntext/x-vornpad\n--\n");
    EXPECT_EQ(read_bytes(mime_package()), read_bytes(prog().shipped_dir + "/vornpad-mime.xml"));
    EXPECT_TRUE(boxes().shown.empty());
    // Taken out again, after a second registration that kept the first
    // one's entry as its ".BAK": nothing of either stays.
    add_tool("xdg-desktop-menu", 0, menu_does_its_work);
    ASSERT_TRUE(file_create_program_group(prog(), 1, "/opt/vornpad/bin/vornpad"));
    ASSERT_TRUE(file_create_program_group(prog(), 1, "/opt/vornpad/bin/vornpad"));
    // Checked first, because otherwise finding no ".BAK" after the removal would prove nothing.
    ASSERT_TRUE(QFile::exists(to_qstring(path("org.vornpad.Vornpad.BAK"))));
    // The tools append to their logs, so the earlier calls are cleared away and the comparisons
    // below see only what the removal runs.
    QFile::remove(to_qstring(log("xdg-mime")));
    QFile::remove(to_qstring(log("xdg-desktop-menu")));
    EXPECT_TRUE(file_unregister_desktop(prog()));
    EXPECT_FALSE(QFile::exists(to_qstring(menu_entry())));
    EXPECT_FALSE(QFile::exists(to_qstring(path("org.vornpad.Vornpad.desktop"))));
    EXPECT_FALSE(QFile::exists(to_qstring(path("org.vornpad.Vornpad.BAK"))));
    EXPECT_FALSE(QFile::exists(to_qstring(mime_package())));
    EXPECT_TRUE(boxes().shown.empty());
    // The whole log is compared, so this also shows that the removal makes no further call, such
    // as a query for the default.
    EXPECT_EQ(read_bytes(log("xdg-mime")),
              "uninstall\n--mode\nuser\n--novendor\n" + prog().shipped_dir + "/vornpad-mime.xml\n--\n");
    EXPECT_EQ(read_bytes(log("xdg-desktop-menu")),
              "uninstall\n--mode\nuser\n--novendor\n" + path("org.vornpad.Vornpad.desktop") + "\n--\n");
}

// A tool that ends without an error but did not do its work: the step is
// reported as failed, naming what was not set up and what the tool said.
TEST_F(DesktopSetupTest, AToolThatEndsWithoutAnErrorButDidNotDoItsWorkIsReportedAsAFailure) {
    const std::string entry = path("org.vornpad.Vornpad.desktop");
    const std::string package = prog().shipped_dir + "/vornpad-mime.xml";
    const std::string said = "echo '/usr/bin/xdg-desktop-menu: 1374: [: /home/my: unexpected operator' >&2\n";
    // The tool prints the same line twice, while the expected report quotes it once.
    const std::string blank_home_fault = said + said;
    auto register_menu = [](FilesContext& p) { return file_create_program_group(p, 1, "/opt/vornpad/bin/vornpad"); };
    auto register_type = [](FilesContext& p) { return file_register_file_type(p, 1); };
    auto unregister = [](FilesContext& p) { return file_unregister_desktop(p); };
    // The start shared by two rows: it is the whole report when the tool is silent, and what the
    // tool said follows it when there is something to quote.
    const std::string menu_not_made = "Running xdg-desktop-menu install --mode user --novendor " + entry +
                                      " did not put Vornpad into the desktop's program menu: " + menu_entry() +
                                      " was not made.";
    struct Case {
        std::string what;
        std::string menu_work, mime_work;
        std::vector<std::pair<std::string, std::string>> there_before;  // files in the data folder
        std::function<bool(FilesContext&)> step;
        // Every message expected, in order; a step that runs two tools can give two.
        std::vector<std::string> reports;
    };
    // The rows go through the ways a result can be wrong: the file is absent, it holds other
    // bytes, no default is named, another program is named, or the file is still there. In the row
    // where another program stays the default, the added command overwrites the default just
    // stored, so the query answers other.desktop. The last row expects two reports, since a failed
    // menu removal does not keep the document type from being tried.
    const std::vector<Case> cases = {
        {"the menu tool does nothing", does_nothing, mime_does_its_work, {}, register_menu, {menu_not_made}},
        {"the menu tool does nothing and says why", blank_home_fault, mime_does_its_work, {}, register_menu,
         {menu_not_made + " xdg-desktop-menu said: /usr/bin/xdg-desktop-menu: 1374: [: /home/my: unexpected operator"}},
        {"an entry of another program stays in the menu", does_nothing, mime_does_its_work,
         {{"applications/org.vornpad.Vornpad.desktop", "[Desktop Entry]\nExec=other\n"}}, register_menu,
         {"Running xdg-desktop-menu install --mode user --novendor " + entry +
          " did not put Vornpad into the desktop's program menu: " + menu_entry() + " is not the file it was given."}},
        {"xdg-mime does nothing", menu_does_its_work, does_nothing, {}, register_type,
         {"Running xdg-mime install --mode user --novendor " + package +
          " did not install the document type text/x-vornpad: " + mime_package() + " was not made."}},
        {"xdg-mime installs the type but makes no default", menu_does_its_work,
         "[ \"$1\" = install ] && mkdir -p \"$XDG_DATA_HOME/mime/packages\" &&\n"
         "  cp \"$5\" \"$XDG_DATA_HOME/mime/packages/\"\n",
         {}, register_type,
         {"Running xdg-mime default org.vornpad.Vornpad.desktop text/x-vornpad did not make Vornpad the program for "
          ".vrn documents: \"xdg-mime query default text/x-vornpad\" names no program."}},
        {"another program stays the default", menu_does_its_work, mime_does_its_work + "[ \"$1\" = default ] && "
                                                                  "echo other.desktop > \"$XDG_DATA_HOME/default\"\n",
         {}, register_type,
         {"Running xdg-mime default org.vornpad.Vornpad.desktop text/x-vornpad did not make Vornpad the program for "
          ".vrn documents: \"xdg-mime query default text/x-vornpad\" names other.desktop."}},
        {"the tools take nothing out", does_nothing, does_nothing,
         {{"applications/org.vornpad.Vornpad.desktop", "entry"}, {"mime/packages/vornpad-mime.xml", "type"}},
         unregister,
         {"Running xdg-desktop-menu uninstall --mode user --novendor " + entry +
              " did not take Vornpad out of the desktop's program menu: " + menu_entry() + " is still there.",
          "Running xdg-mime uninstall --mode user --novendor " + package +
              " did not take out the document type text/x-vornpad: " + mime_package() + " is still there."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties what the row before left, or its files could pass for this row's result. This
        // removes the folder itself too, so it is made again.
        QDir(data_home_.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data_home_.path()));
        for (const auto& [rel, bytes] : c.there_before) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(to_qstring(data_home(rel))).path()));
            write_bytes(data_home(rel), bytes);
        }
        // Opening for writing truncates, so the scripts of the row before are replaced.
        add_tool("xdg-desktop-menu", 0, c.menu_work);
        add_tool("xdg-mime", 0, c.mime_work);
        boxes().shown.clear();
        EXPECT_FALSE(c.step(prog()));
        EXPECT_EQ(boxes().texts(), c.reports);
    }
}

TEST_F(DesktopSetupTest, AFlagOtherThanOneDoesNothing) {
    // The tools are present and would log any call, so a missing log file means they were not run.
    add_tool("xdg-desktop-menu");
    add_tool("xdg-mime");
    // Having nothing to do counts as success, so the result is true.
    EXPECT_TRUE(file_create_program_group(prog(), 0, "/opt/vornpad/bin/vornpad"));
    EXPECT_TRUE(file_register_file_type(prog(), 0));
    EXPECT_FALSE(QFile::exists(to_qstring(log("xdg-desktop-menu"))));
    EXPECT_FALSE(QFile::exists(to_qstring(log("xdg-mime"))));
    EXPECT_FALSE(QFile::exists(to_qstring(path("org.vornpad.Vornpad.desktop"))));
}

TEST_F(DesktopSetupTest, AMissingToolIsNamedWithItsPackageOnceAndAFailingToolIsReported) {
    EXPECT_FALSE(file_create_program_group(prog(), 1, "/opt/vornpad/bin/vornpad"));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot find the program xdg-desktop-menu: it comes with the "
                                                        "package xdg-utils (apt-get install xdg-utils)."});
    boxes().shown.clear();
    // Registering the type needs xdg-mime for several calls, yet its absence gives a single
    // message.
    EXPECT_FALSE(file_register_file_type(prog(), 1));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot find the program xdg-mime: it comes with the package "
                                                        "xdg-utils (apt-get install xdg-utils)."});
    // Taking the registration out names each missing tool.
    boxes().shown.clear();
    EXPECT_FALSE(file_unregister_desktop(prog()));
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(boxes().shown.size(), 2u);
    EXPECT_TRUE(boxes().texts()[0].starts_with("Cannot find the program xdg-desktop-menu: ")) << boxes().texts()[0];
    EXPECT_TRUE(boxes().texts()[1].starts_with("Cannot find the program xdg-mime: ")) << boxes().texts()[1];
    // A tool that answers a failure: the second step is not tried.
    add_tool("xdg-mime", 3);
    boxes().shown.clear();
    EXPECT_FALSE(file_register_file_type(prog(), 1));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_TRUE(boxes().texts()[0].starts_with("Running xdg-mime install --mode user")) << boxes().texts()[0];
    // The log would hold the word "default" if the program had gone on to the second call.
    EXPECT_EQ(read_bytes(log("xdg-mime")).find("default"), std::string::npos);
}

}  // namespace
}  // namespace vp::test
