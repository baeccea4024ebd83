#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include "app/dde_service.h"
#include "files/file_names.h"
#include "formats/codec.h"
#include "app/ipc.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "foreign_names.h"
#include "shell_fixture.h"

namespace vp {
namespace {

using test::ShellTest;
using test::serve_until;

// Runs f in another thread, as another program would, while this thread
// serves the main window's events.
template <class F>
auto as_other_program(F f) {
    using R = decltype(f());
    std::optional<R> result;
    std::atomic<bool> done{false};
    std::thread t([&] {
        result = f();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    t.join();
    return *result;
}

std::string open_command(const std::string& name) { return "[open(\"" + name + "\")]"; }

class DdeTest : public ShellTest {
protected:
    void SetUp() override {
        w_ = start();
        ASSERT_TRUE(w_->dde_server() && w_->dde_server()->running());
        current_ = path("index.vrn");
        file_make_current(prog(), 1, current_);
        boxes().shown.clear();
    }
    void TearDown() override { w_.reset(); }

    // Connects to "Vorn" on topic and executes command; the answer.
    std::optional<int64_t> execute(const std::string& topic, const std::string& command) {
        std::string folder = runtime_dir();
        return as_other_program([=]() -> std::optional<int64_t> {
            DdeClient client(folder);
            if (!client.connect("Vorn", topic)) return std::nullopt;
            return client.execute(command);
        });
    }
    std::string current_name() { return file_current_document(prog()).value().name; }

    std::unique_ptr<MainWindow> w_;
    std::string current_;
};

TEST_F(DdeTest, AnotherProgramOpensADocumentInTheRunningInstance) {
    std::string target = path("x.vrn");
    boxes().answers = {1};  // Yes, create it
    EXPECT_EQ(execute("Open", open_command(target)), dde_fack);
    EXPECT_EQ(current_name(), target);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>({"File " + target + " does not exist, create it?"}));
}

TEST_F(DdeTest, CommandInCapitalsOpensTheNameWithItsOwnCase) {
    std::string target = path("Plan.VRN");
    boxes().answers = {1};
    EXPECT_EQ(execute("System", "[OPEN(\"" + target + "\")]"), dde_fack);
    EXPECT_EQ(current_name(), target);
}

TEST_F(DdeTest, ARelativeNameIsTakenFromTheProgramsCurrentFolder) {
    ASSERT_TRUE(QDir(home_.path()).mkpath("docs"));
    file_write_whole_text(path("docs/plan.vrn"), util_format(new_document_template, {format_release_current}));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home_.path()));
    const auto answer = execute("Open", open_command("docs/plan.vrn"));
    QDir::setCurrent(before);
    EXPECT_EQ(answer, dde_fack);
    EXPECT_EQ(current_name(), path("docs/plan.vrn"));
    EXPECT_TRUE(boxes().shown.empty());
}

// Another program names the document in UTF-8; another copy of this one
// sends an object's text, as the document stores it (Windows-1252): both
// open the document the system names so.
TEST_F(DdeTest, ANameOutsideAsciiOpensTheDocumentTheSystemNamesSoInUtf8OrAsADocumentStoresIt) {
    for (const test::ForeignName& c : test::foreign_names) {
        SCOPED_TRACE(c.what);
        const QString file = home_.path() + '/' + c.folder + '/' + c.stem + ".vrn";
        test::put_file(file, test::small_document);
        EXPECT_EQ(execute("Open", open_command(test::stored_name(c, file))), dde_fack);
        EXPECT_EQ(path_to_qstring(current_name()), file);
        EXPECT_TRUE(boxes().shown.empty()) << boxes().texts().front();
    }
}

// A name in bytes that are no UTF-8 which a file on the disk bears as they
// are (named on another system): that file cannot be opened, and the
// program says so rather than offering a second file beside it under the
// name Windows-1252 reads. Where no file bears the bytes, they are read as
// a document stores a name, as above.
TEST_F(DdeTest, ANameThatIsNoUtf8AndBelongsToAFileOnTheDiskIsSaidToBeOneThatCannotBeOpened) {
    ASSERT_TRUE(QDir(home_.path()).mkdir("from elsewhere"));
    const std::string native = path("from elsewhere") + "/caf\xE9 plan.vrn";
    const int fd = ::open(native.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(execute("Open", open_command(native)), 0);
    EXPECT_EQ(current_name(), current_);
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{path_not_utf8_note(native)});
    // Nothing was made under the name Windows-1252 reads.
    EXPECT_FALSE(QFileInfo::exists(QDir(path_to_qstring(path("from elsewhere"))).filePath(QStringLiteral(u"café plan.vrn"))));
}

TEST_F(DdeTest, MalformedCommandsAreRefusedAndOpenNothing) {
    const std::string target = path("x.vrn");
    const std::string commands[] = {
        " " + open_command(target),               // a blank before the prefix
        "[open(" + target + ")]",                 // no double quote
        "[FileOpen .Name=\"" + target + "\"]",    // another command
        open_command(""),                         // no name
        open_command(path("a\nb.vrn")),           // a control character in the name
        open_command(current_),                   // the current document
        "",
    };
    for (const std::string& c : commands) {
        SCOPED_TRACE(c);
        EXPECT_EQ(execute("Open", c), 0);
    }
    EXPECT_EQ(current_name(), current_);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(DdeTest, DecliningToCreateTheFileAnswersZero) {
    boxes().answers = {2};  // No
    EXPECT_EQ(execute("Open", open_command(path("missing.vrn"))), 0);
    EXPECT_EQ(current_name(), current_);
}

TEST_F(DdeTest, OtherTopicsRequestsAndBrokenFramesAreRefused) {
    std::string folder = runtime_dir();
    auto results = as_other_program([=] {
        std::vector<std::optional<int64_t>> out;
        DdeClient client(folder);
        out.push_back(client.connect("Vorn", "Other") ? 1 : 0);
        out.push_back(client.connect("Vorn", "System") ? 1 : 0);
        out.push_back(client.request("Topics"));
        out.push_back(client.transact_raw("P" + dde_field("item") + dde_field("data")));
        out.push_back(client.transact_raw("Q" + dde_field("x")));                   // unknown: ends it
        out.push_back(client.connect("Vorn", "Open") ? 1 : 0);
        out.push_back(client.transact_raw("X" + std::string("\0\0\x10\0", 4) + "ab"));  // field too long
        out.push_back(client.connect("Vorn", "Open") ? 1 : 0);
        out.push_back(client.transact_raw("X" + dde_field(std::string(dde_max_frame, 'a'))));  // frame too long
        out.push_back(client.connect("Vorn", "Open") ? 1 : 0);
        out.push_back(client.transact_raw("X" + dde_field("a") + dde_field("b")));  // two fields
        return out;
    });
    std::vector<std::optional<int64_t>> want = {0, 1, 0, 0, std::nullopt, 1, std::nullopt, 1, std::nullopt, 1,
                                                std::nullopt};
    EXPECT_EQ(results, want);
    EXPECT_EQ(current_name(), current_);
}

// Two other programs ask to open two documents while the user looks at a
// box: nothing runs under the box; then the opens run one after the other,
// the second after the first one's question was answered, and the window
// ends on the second document with that document's content.
TEST_F(DdeTest, OpensSentWhileABoxIsUpWaitAndRunOneAtATime) {
    auto write_doc = [&](const std::string& file, const std::string& label) {
        Document d;
        d.append(PRec{param_format_release, format_release_current});
        JRec j;
        j.id = 1;
        j.id_text = label;
        d.append(j);
        d.save(path(file));
        return file_read_whole(path(file));
    };
    const std::string a_text = write_doc("a.vrn", "In A"), b_text = write_doc("b.vrn", "In B");
    const std::string index_text = file_read_whole(current_);
    file_mark_document_changed(prog());

    const std::string folder = runtime_dir();
    std::optional<int64_t> answers[2];
    std::atomic<int> done{0};
    std::vector<std::thread> others;
    auto send_open = [&](int i, const std::string& file) {
        others.emplace_back([&, i, name = path(file)] {
            DdeClient client(folder);
            if (client.connect("Vorn", "Open")) answers[i] = client.execute(open_command(name));
            ++done;
        });
    };
    DdeServer* server = w_->dde_server();
    boxes().answers = {1, 2};  // OK for the box, No: do not save the changed document
    boxes().while_up = [&](const MsgBox& box) {
        if (box.text != "Look") return;
        send_open(0, "a.vrn");
        EXPECT_TRUE(serve_until([&] { return server->waiting() == 1; }));
        send_open(1, "b.vrn");
        EXPECT_TRUE(serve_until([&] { return server->waiting() == 2; }));
        EXPECT_EQ(current_name(), current_);  // nothing ran under the box
    };
    msgbox_note("Look");
    boxes().while_up = nullptr;
    EXPECT_TRUE(serve_until([&] { return done == 2; }));
    for (std::thread& t : others) t.join();

    EXPECT_EQ(answers[0], dde_fack);
    EXPECT_EQ(answers[1], dde_fack);
    EXPECT_EQ(current_name(), path("b.vrn"));
    ASSERT_NE(doc_first_object(prog().doc, 1), nullptr);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->id_text, "In B");
    EXPECT_TRUE(w_->windowTitle().contains("b.vrn")) << from_qstring(w_->windowTitle());
    // One question, for the changed document, and no file written.
    EXPECT_EQ(boxes().shown.size(), 2u);
    EXPECT_EQ(file_read_whole(path("a.vrn")), a_text);
    EXPECT_EQ(file_read_whole(path("b.vrn")), b_text);
    EXPECT_EQ(file_read_whole(current_), index_text);
}

TEST_F(DdeTest, ServiceStopsWithTheWindow) {
    std::string socket = w_->dde_server()->socket_path();
    w_->destroy_window();
    std::string folder = runtime_dir();
    bool connected = as_other_program([=] {
        DdeClient client(folder);
        return client.connect("Vorn", "System");
    });
    EXPECT_FALSE(connected);
}

// A "Vorn" server of another instance, on a thread of its own.
class OtherInstance {
public:
    explicit OtherInstance(const std::string& folder) {
        thread_.start();
        server_ = new DdeServer(folder, "Vorn", [](DdeTransaction& tx) {
            if (tx.type == DdeTransactionType::connect && tx.topic == "System") tx.answer = dde_accept;
        });
        server_->moveToThread(&thread_);
        QMetaObject::invokeMethod(server_, [this] { started_ = server_->start(); }, Qt::BlockingQueuedConnection);
    }
    ~OtherInstance() {
        QMetaObject::invokeMethod(server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool started() const { return started_; }

private:
    QThread thread_;
    DdeServer* server_ = nullptr;
    bool started_ = false;
};

TEST_F(ShellTest, ASecondInstanceWarnsOnceAndStarts) {
    OtherInstance first(runtime_dir());
    ASSERT_TRUE(first.started());
    auto second = start();
    EXPECT_FALSE(second->is_destroyed());
    EXPECT_EQ(boxes().texts(), std::vector<std::string>({"Running more than 1 Vornpad"}));
    EXPECT_EQ(boxes().shown[0].title, "Note");
}

TEST_F(ShellTest, TheOnlyInstanceDoesNotFindItself) {
    auto w = start();
    EXPECT_TRUE(boxes().shown.empty());
    app_single_instance_probe(runtime_dir(), w->dde_server()->socket_path());
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(ShellTest, TheRuntimeFolderIsPrivate) {
    std::string folder = dde_runtime_folder();
    EXPECT_EQ(folder, runtime_dir());
    QFile::Permissions perms = QFileInfo(path_to_qstring(folder)).permissions();
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                          QFile::WriteOther | QFile::ExeOther));
}

}  // namespace
}  // namespace vp
