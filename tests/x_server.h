// An X server of a test program's own, for the tests that need a real
// clipboard (the offscreen platform's always has an owner): Xvfb, started on
// a display number it picks itself and ended with the test program, even
// when the program dies (the server is told to end with its parent). And the
// other program that owns the clipboard on it: the test program itself, run
// with own_clipboard_option.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vp::test {

class OwnXServer {
public:
    // Starts Xvfb; display() is then its name (":7"), or empty when Xvfb
    // is not installed or did not start within 30 seconds.
    OwnXServer() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) run_server(ends[1], parent);
        ::close(ends[1]);
        if (pid_ > 0) display_ = read_display(ends[0]);
        ::close(ends[0]);
        if (display_.empty()) stop();
    }
    ~OwnXServer() { stop(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& display() const { return display_; }

private:
    // In the child: Xvfb writes the number of the display it took to
    // descriptor 3 once it accepts clients.
    [[noreturn]] static void run_server(int to_parent, pid_t parent) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        if (to_parent == 3) ::fcntl(3, F_SETFD, 0);
        else ::dup2(to_parent, 3);
        const int quiet = ::open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) ::dup2(quiet, fd);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1400x1000x24", "-nolisten", "tcp", nullptr);
        ::_exit(127);
    }

    static std::string read_display(int from_server) {
        std::string number;
        pollfd waiting{from_server, POLLIN, 0};
        char c = 0;
        while (::poll(&waiting, 1, 30000) > 0 && ::read(from_server, &c, 1) == 1 && c != '\n') number += c;
        return number.empty() ? std::string() : ":" + number;
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string display_;
};

// "PROGRAM --own-clipboard TYPE": the program owns the clipboard of the X
// server its environment names, offering what it reads from its standard
// input as TYPE ("text" for text, which Qt offers in all of X's text
// formats), until it is ended; its end, with its X connection, leaves the
// clipboard without an owner, as a program that copied and then quit.
inline constexpr std::string_view own_clipboard_option = "--own-clipboard";

inline int own_clipboard(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = in.readAll();
    const QString type = QString::fromLocal8Bit(argv[2]);
    auto* data = new QMimeData;
    if (type == "text") data->setText(QString::fromUtf8(bytes));
    else data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    return app.exec();
}

}  // namespace vp::test
