// What may stand at a name where the program writes a copy of its own and
// is no earlier copy of the user's: a folder, a named pipe, a device, a
// socket, a read-only file, another user's file or link. Each is made at a
// path; a row that needs a right the tests lack (making a device node,
// giving a file away) says so and is left out.
#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <iostream>
#include <ostream>
#include <optional>
#include <string>

#include "file_contents.h"

namespace vp::test {

// A user other than the one running the tests.
inline constexpr uid_t other_user = 65534;
// What the regular files among them hold.
inline constexpr char odd_file_contents[] = "someone's";

inline bool make_odd_regular_file(const std::string& at) {
    QFile f(QString::fromStdString(at));
    return f.open(QIODevice::WriteOnly) && f.write(odd_file_contents) == qint64(sizeof odd_file_contents - 1);
}

struct OddEntry {
    const char* what;
    bool (*make)(const std::string& at);  // false: this user may not make one
    bool users_regular_file = false;     // a regular file of the user, write-protected
};

inline const OddEntry odd_entries[] = {
    {"a folder", [](const std::string& at) { return ::mkdir(at.c_str(), 0755) == 0; }},
    {"a named pipe", [](const std::string& at) { return ::mkfifo(at.c_str(), 0644) == 0; }},
    {"a device", [](const std::string& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
    {"a socket",
     [](const std::string& at) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         struct sockaddr_un a {};
         a.sun_family = AF_UNIX;
         at.copy(a.sun_path, sizeof a.sun_path - 1);
         const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
         ::close(fd);
         return bound;
     }},
    {"a read-only file",
     [](const std::string& at) { return make_odd_regular_file(at) && ::chmod(at.c_str(), 0444) == 0; }, true},
    {"another user's file",
     [](const std::string& at) {
         return make_odd_regular_file(at) && ::chown(at.c_str(), other_user, other_user) == 0;
     }},
    {"another user's symbolic link",
     [](const std::string& at) {
         return ::symlink("elsewhere.txt", at.c_str()) == 0 && ::lchown(at.c_str(), other_user, other_user) == 0;
     }},
};

// Makes the entry at path; false, with a line that says so, when this user
// may not.
inline bool make_odd_entry(const OddEntry& e, const std::string& at) {
    if (e.make(at)) return true;
    std::cout << "[ SKIPPED  ] " << e.what << ": these tests may not make one\n";
    return false;
}

// An entry as it stands: its kind and permissions, its node, its owner and
// (a regular file) its contents. Nothing when nothing stands there.
struct EntryState {
    mode_t mode;
    ino_t node;
    uid_t owner;
    std::optional<std::string> contents;
    friend bool operator==(const EntryState&, const EntryState&) = default;
};

inline void PrintTo(const EntryState& s, std::ostream* os) {
    *os << "mode " << std::oct << s.mode << std::dec << ", node " << s.node << ", owner " << s.owner << ", contents "
        << s.contents.value_or("(none)");
}

inline std::optional<EntryState> entry_state(const std::string& at) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) return std::nullopt;
    return EntryState{st.st_mode, st.st_ino, st.st_uid,
                      S_ISREG(st.st_mode) ? file_contents(at) : std::nullopt};
}

}  // namespace vp::test
