// A fresh program with a main window for the tests of the application shell.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "commands/command_dispatch_service.h"
#include "files/file_io.h"
#include "files/open.h"
#include "store/params.h"
#include "test_support.h"
#include "util/format.h"
#include "view/window_readers.h"

namespace vp::test {

// Serves the program's events until cond holds, or a generous limit passes
// so that a broken server fails the test rather than hanging it.
template <class F>
bool serve_until(F cond) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return cond();
}

// A fresh Program for each test, the running one.
using ProgramTest = ScopedTest<ProgramScope>;

// Records the main-menu commands that reach the command dispatch, with the
// command the recorder held when each arrived.
class RecordingCommands : public CommandDispatchService {
public:
    bool cmd_menu_command(int32_t id) override {
        ids.push_back(id);
        prev_at_arrival.push_back(app_prev_command(program()).value_or(0));
        if (during) during(id);
        return handled.count(id) > 0;
    }
    std::vector<int32_t> ids;
    std::vector<int32_t> prev_at_arrival;
    std::set<int32_t> handled;
    std::function<void(int32_t)> during;
};

class ShellTest : public ProgramTest {
protected:
    // The program directory holds the home document and the error texts,
    // as a seeded one does.
    ShellTest() {
        qputenv("VORNPAD_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        file_write_whole_text(path("index.vrn"), util_format(new_document_template, {format_release_current}));
        QFile::copy(QString(VORNPAD_DATA_DIR) + "/error.txt", to_qstring(path("error.txt")));
    }
    ~ShellTest() override { qunsetenv("VORNPAD_RUNTIME_DIR"); }

    MainWindowOptions options() {
        MainWindowOptions o;
        o.dde_folder = from_qstring(runtime_.path());
        o.year = [] { return 2030; };
        return o;
    }
    // A started main window; the commands the start-up replayed from the
    // settings are forgotten.
    std::unique_ptr<MainWindow> start(MainWindowOptions o) {
        auto w = std::make_unique<MainWindow>(prog(), std::move(o));
        w->create();
        if (auto* rec = dynamic_cast<RecordingCommands*>(prog().services.commands)) {
            rec->ids.clear();
            rec->prev_at_arrival.clear();
        }
        return w;
    }
    std::unique_ptr<MainWindow> start() { return start(options()); }
    std::string runtime_dir() const { return from_qstring(runtime_.path()); }

    QTemporaryDir runtime_;
};

}  // namespace vp::test
