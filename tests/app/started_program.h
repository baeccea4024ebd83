// The built program started as a separate process by a test: waiting until
// its start-up has ended, and ending it with the test.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <string>

#include "app/ipc.h"

namespace vp::test {

// Waits until the service of the program answers in folder (its runtime
// folder), which it does once its start-up has ended; false when the
// program ended first or a minute passed.
inline bool wait_for_service(const QProcess& program, const std::string& folder) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && program.state() == QProcess::Running) {
        DdeClient probe(folder);
        const bool ready = probe.connect("Vorn", "System", {}, 500);
        probe.disconnect();
        if (ready) return true;
        QThread::msleep(100);
    }
    return false;
}

// Ends the program when the test is over, however it ends.
class ProgramEnder {
public:
    explicit ProgramEnder(QProcess& program) : program_(program) {}
    ~ProgramEnder() {
        program_.kill();
        program_.waitForFinished(5000);
    }
    ProgramEnder(const ProgramEnder&) = delete;
    ProgramEnder& operator=(const ProgramEnder&) = delete;

private:
    QProcess& program_;
};

}  // namespace vp::test
