// What a write killed before its end leaves beside its file, for the tests
// of what later writes and starts clear away: the number of a process that
// has ended, and the age that makes a temporary surely a leftover.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace vp::test {

// The id of a process that has ended.
inline long ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return long(child);
}

// Sets the time the entry at path (a symbolic link itself, not its target)
// was last written to seconds ago.
inline void written_ago(const std::string& path, int64_t seconds) {
    struct timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= time_t(seconds);
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Two hours: longer than any write in progress leaves its temporary alone.
inline constexpr int64_t long_ago = 2 * 3600;

}  // namespace vp::test
