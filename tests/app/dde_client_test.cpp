// The DDE client actions: splitting their targets, and conversations with
// another running copy of the program.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/dde_client.h"
#include "app/ipc.h"
#include "app/object_actions.h"
#include "commands/commands_fixture.h"
#include "objects/object_tables.h"

namespace vp::test {

TEST(DdeTargets, TheFirstTokenIsANameANumberOrOneCharacter) {
    EXPECT_EQ(dde_first_token("  Excel rest"), (DdeToken{"Excel", " rest", true}));
    EXPECT_EQ(dde_first_token("\t_w2 x"), (DdeToken{"_w2", " x", true}));
    EXPECT_EQ(dde_first_token("42abc"), (DdeToken{"42", "abc", false}));
    EXPECT_EQ(dde_first_token("../x"), (DdeToken{".", "./x", false}));
    EXPECT_EQ(dde_first_token(" \x1a\r\n"), std::nullopt);
    EXPECT_EQ(dde_first_token(""), std::nullopt);
}

TEST(DdeTargets, ServiceTopicAndBracketedCommand) {
    EXPECT_EQ(dde_split_target("Vorn System [open(\"a.vrn\")]"),
              (DdeAddress{"Vorn", "System", "[open(\"a.vrn\")]", true}));
    EXPECT_EQ(dde_split_target("App My Topic [a][b]"), (DdeAddress{"App", "My Topic", "[a][b]", true}));
    EXPECT_EQ(dde_split_target("App  [cmd]"), (DdeAddress{"App", "", "[cmd]", true}));
    EXPECT_EQ(dde_split_target("App System cmd"), std::nullopt);
    EXPECT_EQ(dde_split_target("App"), std::nullopt);
    EXPECT_EQ(dde_split_target(""), std::nullopt);
    EXPECT_FALSE(dde_split_target("/tmp/x System [cmd]")->plain_service);
}

class DdeClientTest : public CommandsTest {
protected:
    bool act(int32_t code, const std::string& target) { return act_perform_object_action(prog(), code, 0, target); }
    std::string last_box() { return boxes().shown.empty() ? "" : boxes().shown.back().text; }
};

TEST_F(DdeClientTest, WithNoOtherCopyRunningTheConnectionFailureNamesServiceOrTopic) {
    EXPECT_TRUE(act(action_dde_open_file, "Vorn a.vrn"));
    EXPECT_NE(last_box().find("Connecting to Vorn"), std::string::npos);
    EXPECT_NE(last_box().find("ErrNo=6610"), std::string::npos);
    EXPECT_TRUE(act(action_dde_execute, "Vorn System [open(\"a.vrn\")]"));
    EXPECT_NE(last_box().find("Connecting System"), std::string::npos);
    EXPECT_TRUE(act(action_dde_request, "Vorn Topic [item]"));
    EXPECT_NE(last_box().find("Connecting Topic"), std::string::npos);
}

TEST_F(DdeClientTest, ATargetThatCannotBeSplitDoesNothing) {
    EXPECT_TRUE(act(action_dde_execute, "Vorn System open"));
    EXPECT_TRUE(act(action_dde_request, ""));
    EXPECT_TRUE(act(action_dde_open_file, "   "));
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(DdeClientTest, AServiceThatIsNotAPlainWordIsRefused) {
    EXPECT_TRUE(act(action_dde_execute, "../../x System [cmd]"));
    EXPECT_NE(last_box().find("Connecting /../x System"), std::string::npos) << last_box();
    EXPECT_TRUE(act(action_dde_open_file, "*"));
    EXPECT_NE(last_box().find("Connecting to *"), std::string::npos);
}

// Another copy of the program, of the same user, listening in the same
// private folder: the request reaches it and is answered (refused, as the
// program serves no items).
TEST_F(DdeClientTest, ARequestReachesAnotherRunningCopyOfTheProgram) {
    // This program serves no "Vorn" of its own here, so that the other copy
    // starts without its note about a second instance, which would hold its
    // requests back.
    window_->stop_dde();
    QTemporaryDir other_home;
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORNPAD_HOME", other_home.path());
    env.insert("VORNPAD_RUNTIME_DIR", to_qstring(runtime_dir()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    other.setProcessEnvironment(env);
    other.start(QString(VORNPAD_BINARY_DIR) + "/vornpad", {});
    ASSERT_TRUE(other.waitForStarted(10000));
    // Its service is there once its socket shows in the folder.
    QElapsedTimer t;
    t.start();
    auto sockets = [&] {
        return QDir(to_qstring(runtime_dir())).entryList({"Vorn.*"}, QDir::System | QDir::Files).size();
    };
    while (sockets() < 1 && t.elapsed() < 20000) QThread::msleep(50);
    ASSERT_GE(sockets(), 1);
    // ...and answers once its start-up has ended.
    bool ready = false;
    while (!ready && t.elapsed() < 30000) {
        DdeClient probe(runtime_dir());
        ready = probe.connect("Vorn", "System", {}, 500);
        probe.disconnect();
        if (!ready) QThread::msleep(50);
    }
    ASSERT_TRUE(ready);

    EXPECT_TRUE(act(action_dde_request, "Vorn System [item]"));
    EXPECT_NE(last_box().find("Requesting Item [item]"), std::string::npos) << last_box();
    EXPECT_NE(last_box().find("ErrNo=6609"), std::string::npos);
    // An execute the other copy carries out shows nothing; one it refuses,
    // and "DDE Open File*", whose command the program does not serve, are
    // reported with the command.
    const std::string second = from_qstring(other_home.filePath("second.vrn"));
    file_write_whole_text(second, util_format(new_document_template, {format_release_current}));
    struct Case {
        int32_t code;
        std::string target;
        std::string report;  // "" for none
    };
    const Case cases[] = {
        {action_dde_execute, "Vorn System [open(\"" + second + "\")]", ""},
        {action_dde_execute, "Vorn System [nothing it knows]", "Executing command [nothing it knows] ErrNo=6609"},
        {action_dde_open_file, "Vorn plan.vrn", "Executing command [FileOpen .Name=\" plan.vrn\"] ErrNo=6609"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        boxes().shown.clear();
        EXPECT_TRUE(act(c.code, c.target));
        if (c.report.empty())
            EXPECT_TRUE(boxes().shown.empty()) << last_box();
        else
            EXPECT_EQ(last_box().rfind(c.report, 0), 0u) << last_box();
    }

    other.kill();
    other.waitForFinished(5000);
}

}  // namespace vp::test
