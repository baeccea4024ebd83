// A full disk for a test: a small file system of its own (tmpfs) mounted
// over a folder, holding what the folder held and filled but for the room
// asked for, so that a write there fails as on a full disk (ENOSPC). The
// mount is made in a mount namespace of this process's own, so that no
// other process sees it and it goes with the process. Mounting needs the
// right to (root, as the tests run in CI); where it is refused,
// full_disk_unavailable() says why and the test skips the rows that need it.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vp::test {

// The name of the file that fills the small disk.
inline constexpr char full_disk_filler[] = ".full-disk-filler";

// Why no small file system can be mounted here; empty when one can. The
// first call moves this thread (and the threads it starts later) into a
// mount namespace of its own and tries a mount there.
inline const std::string& full_disk_unavailable() {
    static const std::string why = []() -> std::string {
        const auto failed = [](const char* what) { return std::string(what) + ": " + std::strerror(errno); };
        if (::unshare(CLONE_NEWNS) != 0) return failed("unshare(CLONE_NEWNS)");
        // Mounts made from now on stay in this namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("making / private");
        QTemporaryDir trial;
        const QByteArray at = QFile::encodeName(trial.path());
        if (::mount("tmpfs", at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
            return failed("mounting a tmpfs");
        ::umount2(at.constData(), MNT_DETACH);
        return {};
    }();
    return why;
}

class FullDisk {
public:
    // Puts the small file system over folder with copies of what the folder
    // holds (folders and regular files, with their permissions), then fills
    // it but for room bytes.
    FullDisk(const QString& folder, int64_t room) : folder_(QFile::encodeName(folder)) {
        if (!full_disk_unavailable().empty()) return;
        const std::vector<Entry> entries = read_entries(folder);
        int64_t total = 0;
        for (const Entry& e : entries) total += int64_t(e.bytes.size()) + 4096;
        const std::string options = "size=" + std::to_string((total + room) / 1024 + 1024) + "k,mode=0700";
        if (::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) return;
        mounted_ = true;
        for (const Entry& e : entries)
            if (!put_entry(folder, e)) return;
        ok_ = fill(folder, room);
    }
    ~FullDisk() {
        if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Whether the folder now stands on the full disk.
    bool ok() const { return ok_; }

private:
    struct Entry {
        QString relative;
        bool folder = false;
        mode_t mode = 0;
        QByteArray bytes;
    };

    static std::vector<Entry> read_entries(const QString& folder) {
        std::vector<Entry> out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
            Entry e{QDir(folder).relativeFilePath(path), S_ISDIR(st.st_mode), mode_t(st.st_mode & 07777), {}};
            if (!e.folder && !S_ISREG(st.st_mode)) continue;
            if (!e.folder) {
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly)) continue;
                e.bytes = f.readAll();
            }
            out.push_back(std::move(e));
        }
        // Folders before what they hold.
        std::stable_sort(out.begin(), out.end(),
                         [](const Entry& a, const Entry& b) { return a.relative.count('/') < b.relative.count('/'); });
        return out;
    }

    static bool put_entry(const QString& folder, const Entry& e) {
        const QByteArray path = QFile::encodeName(folder + '/' + e.relative);
        if (e.folder) return ::mkdir(path.constData(), e.mode | 0700) == 0;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const bool written = ::write(fd, e.bytes.constData(), size_t(e.bytes.size())) == ssize_t(e.bytes.size());
        ::fchmod(fd, e.mode);
        ::close(fd);
        return written;
    }

    // Fills the file system but for room bytes.
    bool fill(const QString& folder, int64_t room) {
        struct statvfs vfs {};
        if (::statvfs(folder_.constData(), &vfs) != 0) return false;
        int64_t left = int64_t(vfs.f_bavail) * int64_t(vfs.f_frsize) - room;
        const QByteArray path = QFile::encodeName(folder + '/' + full_disk_filler);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        static const std::string block(65536, 'f');
        while (left > 0) {
            const ssize_t n = ::write(fd, block.data(), size_t(std::min<int64_t>(left, int64_t(block.size()))));
            if (n <= 0) break;
            left -= n;
        }
        ::close(fd);
        return left <= 0;
    }

    QByteArray folder_;
    bool mounted_ = false;
    bool ok_ = false;
};

}  // namespace vp::test
