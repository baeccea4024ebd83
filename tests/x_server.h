// An X server of a test program's own, for the tests that need a real
// clipboard (the offscreen platform's always has an owner): Xvfb, started on
// a display number it picks itself and ended with the test program, even
// when the program dies (the server is told to end with its parent).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vp::test {

// The X clients the tests run as other programs: xclip owns the clipboard
// for them. Answers the Debian package of the first one missing, or nullptr.
inline const char* x_client_missing() {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find(':', at);
        if (end == std::string::npos) end = path.size();
        if (::access((path.substr(at, end - at) + "/xclip").c_str(), X_OK) == 0) return nullptr;
        at = end + 1;
    }
    return "xclip (Debian package xclip)";
}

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

}  // namespace vp::test
