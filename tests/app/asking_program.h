// Another program asking this one, over the local socket, to open a
// document: the tests of requests that arrive while the user is busy.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "app/ipc.h"

namespace vp::test {

// Another program, on a thread of its own, speaking the socket's frames:
// it asks to open a document and then either waits for the answer or, when
// told, hangs up without reading it.
class AskingProgram {
public:
    AskingProgram(const std::string& socket, const std::string& command, bool stays)
        : thread_([this, socket, command, stays] { run(socket, command, stays); }) {}
    ~AskingProgram() {
        hang_up();
        thread_.join();
    }
    void hang_up() { hang_up_ = true; }
    bool finished() const { return finished_; }
    std::optional<int64_t> answer() const { return finished_ ? answer_ : std::nullopt; }

private:
    static std::optional<int64_t> read_answer(QLocalSocket& s) {
        QByteArray in;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            in += s.readAll();
            if (in.size() >= 13 && in[4] == 'A') {
                auto b = [&](int i) { return uint32_t(static_cast<unsigned char>(in[5 + i])); };
                return int64_t((b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3));
            }
            if (s.state() != QLocalSocket::ConnectedState) return std::nullopt;
            s.waitForReadyRead(20);
        }
        return std::nullopt;
    }
    void run(const std::string& socket, const std::string& command, bool stays) {
        QLocalSocket s;
        s.connectToServer(QString::fromStdString(socket));
        if (s.waitForConnected(5000)) {
            auto send = [&](const std::string& payload) {
                const std::string frame = dde_frame(payload);
                s.write(frame.data(), qint64(frame.size()));
                s.waitForBytesWritten(5000);
            };
            send("C" + dde_field("Vorn") + dde_field("Open"));
            if (read_answer(s) == dde_accept) {
                send("X" + dde_field(command));
                if (stays) {
                    answer_ = read_answer(s);
                } else {
                    while (!hang_up_) QThread::msleep(1);
                    s.abort();
                }
            }
        }
        finished_ = true;
    }

    std::atomic<bool> hang_up_{false};
    std::atomic<bool> finished_{false};
    std::optional<int64_t> answer_;
    std::thread thread_;
};

inline std::string open_command(const std::string& name) { return "[open(\"" + name + "\")]"; }

}  // namespace vp::test
