// Limits the size of the files this process may write, for as long as it
// lives, so that a test can make a write fail part way (this holds for every
// user, root included). The signal such a write raises is ignored meanwhile,
// as the program ignores it, so that the write fails with an error; a test
// of the program's own set-up leaves the signal as it is.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vp::test {

class FileSizeLimit {
public:
    enum class Signal { ignored, as_it_is };

    explicit FileSizeLimit(rlim_t bytes, Signal signal = Signal::ignored) {
        saved_ = ::getrlimit(RLIMIT_FSIZE, &old_limit_) == 0;
        if (signal == Signal::ignored) {
            old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
            restore_signal_ = true;
        }
        struct rlimit small = old_limit_;
        small.rlim_cur = bytes;
        ok_ = saved_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        if (saved_) ::setrlimit(RLIMIT_FSIZE, &old_limit_);
        if (restore_signal_) std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in force.
    bool ok() const { return ok_; }

private:
    struct rlimit old_limit_ {};
    void (*old_handler_)(int) = SIG_DFL;
    bool restore_signal_ = false;
    bool saved_ = false;
    bool ok_ = false;
};

}  // namespace vp::test
