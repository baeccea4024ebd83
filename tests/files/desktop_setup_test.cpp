// The first use of a program directory and the registration with the
// user's desktop through the desktop's own tools, which run without a
// shell and are stood in for here by small recording programs on PATH.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "files/context.h"
#include "files/desktop_setup.h"
#include "files/spelling_service.h"
#include "files_fixture.h"

namespace vp::test {
namespace {

class RecordingSpelling : public SpellingService {
public:
    void spell_dictionary(int32_t mode) override { modes.push_back(mode); }
    std::vector<int32_t> modes;
};

class DesktopSetupTest : public FilesTest {
protected:
    DesktopSetupTest() : old_path_(qgetenv("PATH")) {
        prog().shipped_dir = std::string(VORNPAD_BINARY_DIR) + "/data";
        qputenv("PATH", tools_.path().toLocal8Bit());
    }
    ~DesktopSetupTest() override { qputenv("PATH", old_path_); }

    // A tool on PATH that writes each argument on a line of its log and
    // ends with status.
    void add_tool(const std::string& name, int status = 0) {
        const QString file = tools_.path() + "/" + to_qstring(name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log(name) + "'; done\necho -- >> '" +
                 log(name) + "'\nexit " + std::to_string(status) + "\n")
                    .c_str());
        f.close();
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    std::string log(const std::string& tool) const { return from_qstring(tools_.path()) + "/" + tool + ".log"; }

    QTemporaryDir tools_;
    QByteArray old_path_;
};

TEST_F(DesktopSetupTest, TheFirstUseMakesAnEmptyUserChecklistIndexAndTheSpellingIndex) {
    RecordingSpelling spelling;
    prog().services.spelling = &spelling;
    file_first_run_setup(prog());
    EXPECT_EQ(read_bytes(path("userlist.kba")), "");
    // Run again, an existing index keeps its content.
    write_bytes(path("userlist.kba"), "mine");
    file_first_run_setup(prog());
    EXPECT_EQ(read_bytes(path("userlist.kba")), "mine");
    EXPECT_EQ(spelling.modes, (std::vector<int32_t>{3, 3}));
}

TEST(DesktopEntry, TheProgramBecomesOneQuotedArgumentOfTheExecLine) {
    const std::string filled = file_fill_desktop_entry("Exec=P1 %f\nIcon=P2\nP1", "/opt/my \"tools\"/$x\\100%/vornpad",
                                                       "/usr/share/icons/a b.svg");
    EXPECT_EQ(filled,
              "Exec=\"/opt/my \\\\\"tools\\\\\"/\\\\$x\\\\\\\\100%%/vornpad\" %f\nIcon=/usr/share/icons/a b.svg\n"
              "\"/opt/my \\\\\"tools\\\\\"/\\\\$x\\\\\\\\100%%/vornpad\"");
}

TEST_F(DesktopSetupTest, TheProgramGroupInstallsTheFilledEntryForTheUser) {
    add_tool("xdg-desktop-menu");
    EXPECT_TRUE(file_create_program_group(prog(), 1, "/opt/vornpad/bin/vornpad"));
    const std::string entry = path("org.vornpad.Vornpad.desktop");
    EXPECT_EQ(read_bytes(log("xdg-desktop-menu")), "install\n--mode\nuser\n--novendor\n" + entry + "\n--\n");
    const std::string text = read_bytes(entry);
    EXPECT_NE(text.find("\nExec=\"/opt/vornpad/bin/vornpad\" %f\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + prog().shipped_dir + "/vornpad.svg\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("P1"), std::string::npos);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(DesktopSetupTest, TheFileTypeIsInstalledAndOpenedByTheProgram) {
    add_tool("xdg-mime");
    EXPECT_TRUE(file_register_file_type(prog(), 1));
    EXPECT_EQ(read_bytes(log("xdg-mime")), "install\n--mode\nuser\n--novendor\n" + prog().shipped_dir +
                                               "/vornpad-mime.xml\n--\n"
                                               "default\norg.vornpad.Vornpad.desktop\ntext/x-vornpad\n--\n");
    // Taken out again.
    add_tool("xdg-desktop-menu");
    QFile::remove(to_qstring(log("xdg-mime")));
    EXPECT_TRUE(file_unregister_desktop(prog()));
    EXPECT_EQ(read_bytes(log("xdg-mime")),
              "uninstall\n--mode\nuser\n--novendor\n" + prog().shipped_dir + "/vornpad-mime.xml\n--\n");
    EXPECT_EQ(read_bytes(log("xdg-desktop-menu")),
              "uninstall\n--mode\nuser\n--novendor\n" + path("org.vornpad.Vornpad.desktop") + "\n--\n");
}

TEST_F(DesktopSetupTest, AFlagOtherThanOneDoesNothing) {
    add_tool("xdg-desktop-menu");
    add_tool("xdg-mime");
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
    EXPECT_FALSE(file_register_file_type(prog(), 1));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot find the program xdg-mime: it comes with the package "
                                                        "xdg-utils (apt-get install xdg-utils)."});
    // Taking the registration out names each missing tool.
    boxes().shown.clear();
    EXPECT_FALSE(file_unregister_desktop(prog()));
    ASSERT_EQ(boxes().shown.size(), 2u);
    EXPECT_TRUE(boxes().texts()[0].starts_with("Cannot find the program xdg-desktop-menu: ")) << boxes().texts()[0];
    EXPECT_TRUE(boxes().texts()[1].starts_with("Cannot find the program xdg-mime: ")) << boxes().texts()[1];
    // A tool that answers a failure: the second step is not tried.
    add_tool("xdg-mime", 3);
    boxes().shown.clear();
    EXPECT_FALSE(file_register_file_type(prog(), 1));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_TRUE(boxes().texts()[0].starts_with("Running xdg-mime install --mode user")) << boxes().texts()[0];
    EXPECT_EQ(read_bytes(log("xdg-mime")).find("default"), std::string::npos);
}

}  // namespace
}  // namespace vp::test
