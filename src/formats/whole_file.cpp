// The atomic whole-file write. The new contents go to a temporary file in
// the same folder, which is flushed to the disk and then renamed over the
// file, so that at every moment the file holds either its old or its new
// contents whole.
//
// Where the file system allows it the temporary file has no name until it
// is complete (O_TMPFILE), so a save killed half-way leaves nothing behind.
// Elsewhere it is named "<file>.vornpad-save-<pid>-<random>"; a save killed
// before its rename leaves such a file (so does one killed between naming an
// unnamed file and its rename, and a printer killed while it writes a file
// beside its target). Every write into a folder removes the temporary files
// there that no running process can be writing, of whatever file they were
// made for, and so does the program's start in the folders it writes to.
// The pattern is ours alone, so no file of the user's can be taken for one.
#include "formats/whole_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/codec.h"
#include "formats/facts.h"

namespace vp {

namespace {

constexpr const char* temp_marker = ".vornpad-save-";

[[noreturn]] void fail(const std::string& path, int posix_errno) {
    throw FactError(file_error_number(path, posix_errno ? posix_errno : EIO, true));
}

// Names as the system calls below take them: as Qt gives them to the
// system. Every name of this file past the public functions is such a name.
std::string native(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString from_native(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

// The file the save replaces, as the system names it: the target of a
// symbolic link, so that the link itself stays a link.
std::string replaced_file(const std::string& path) {
    const QFileInfo info(path_to_qstring(path));
    if (!info.isSymLink()) return native(info.filePath());
    const QString canonical = info.canonicalFilePath();
    return native(canonical.isEmpty() ? info.symLinkTarget() : canonical);
}

bool process_alive(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// The time of the clock given, in nanoseconds.
int64_t clock_ns(clockid_t clock) {
    struct timespec t {};
    ::clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// When the process now running under pid began, in nanoseconds of the wall
// clock; nothing when the system does not tell.
std::optional<int64_t> process_start(long pid) {
    std::string stat;
    try {
        stat = read_whole_file("/proc/" + std::to_string(pid) + "/stat");
    } catch (const FactError&) {
        return std::nullopt;
    }
    // The fields after the command name, which is in parentheses and may
    // hold anything: the state is the third field, the start time (in clock
    // ticks since the machine started) the twenty-second.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    const QList<QByteArray> fields = QByteArray::fromStdString(stat.substr(close + 1)).simplified().split(' ');
    constexpr int start_field = 22 - 3;
    bool number = false;
    const qulonglong ticks = fields.size() > start_field ? fields[start_field].toULongLong(&number) : 0;
    const long per_second = ::sysconf(_SC_CLK_TCK);
    if (!number || per_second <= 0) return std::nullopt;
    const int64_t machine_start = clock_ns(CLOCK_REALTIME) - clock_ns(CLOCK_BOOTTIME);
    return machine_start + int64_t(ticks) * (1000000000 / per_second);
}

// Whether the temporary file at path, named for process pid, may be a write
// in progress: its process still runs and began before the file was last
// written. A process that began after that got the number of one that has
// ended (the numbers are given again, and start afresh when the machine
// starts). The minute's margin covers the coarse clocks the times come from.
bool maybe_in_progress(const QString& path, long pid) {
    if (!process_alive(pid)) return false;
    const std::optional<int64_t> began = process_start(pid);
    struct stat st {};
    if (!began || ::stat(QFile::encodeName(path).constData(), &st) != 0) return true;
    constexpr int64_t margin = int64_t(60) * 1000000000;
    const int64_t written = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return written + margin >= *began;
}

// Removes the named temporary files that writes left in the folder when
// they were killed before they ended, of every file. A temporary file that
// may be a write in progress stays. Only the names of our pattern are read.
void remove_stale_temporaries(const QString& dir) {
    const QString marker = QLatin1String(temp_marker);
    QDirIterator it(dir, {QLatin1String("*") + marker + QLatin1String("*")},
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString entry = it.nextFileInfo().fileName();
        const qsizetype at = entry.lastIndexOf(marker);
        if (at <= 0) continue;
        const QString rest = entry.mid(at + marker.size());  // "<pid>-<random>"
        const qsizetype dash = rest.indexOf('-');
        bool number = false;
        const long pid = dash > 0 ? rest.left(dash).toLong(&number) : 0;
        if (!number || rest.size() - dash - 1 != 6) continue;
        const QString path = dir + '/' + entry;
        if (!maybe_in_progress(path, pid)) QFile::remove(path);
    }
}

std::string temporary_name(const std::string& file) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = file + temp_marker + std::to_string(::getpid()) + '-';
    for (int i = 0; i < 6; ++i) name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// A new temporary file in the folder: unnamed where the file system allows
// it (named stays empty), else under a fresh name of our pattern.
int open_temporary(const std::string& dir, const std::string& file, std::string* named) {
    named->clear();
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        *named = temporary_name(file);
        const int fd = ::open(named->c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// Gives the unnamed temporary file a name of our pattern beside the file.
bool link_unnamed(int fd, const std::string& file, std::string* named) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *named = temporary_name(file);
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, named->c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    named->clear();
    return false;
}

void sync_folder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename reaches the disk; a failure here loses nothing already written
    ::close(fd);
}

bool write_protected(const std::string& file, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

// Writes bytes as a new file in the folder of file and renames it over
// file, after flushing both to the disk; whatever stands at the name itself
// is replaced. mode: the new file's permissions (< 0: the default ones).
// Stale temporary files of the folder go first. Raises FactError naming
// path.
void write_and_rename(const std::string& path, const std::string& file, std::string_view bytes, int mode) {
    const QFileInfo info(from_native(file));
    const std::string dir = native(info.absolutePath());
    const std::string absolute = native(info.absoluteFilePath());
    remove_stale_temporaries(info.absolutePath());

    std::string named;
    const int fd = open_temporary(dir, absolute, &named);
    if (fd < 0) fail(path, errno);
    auto give_up = [&](int e) {
        ::close(fd);
        if (!named.empty()) ::unlink(named.c_str());
        fail(path, e);
    };
    if (mode >= 0) (void)::fchmod(fd, mode_t(mode));
    errno = 0;
    if (!write_all(fd, bytes)) give_up(errno);
    if (::fsync(fd) != 0) give_up(errno);
    if (named.empty() && !link_unnamed(fd, absolute, &named)) give_up(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(named.c_str());
        fail(path, e);
    }
    if (::rename(named.c_str(), file.c_str()) != 0) {
        const int e = errno;
        ::unlink(named.c_str());
        fail(path, e);
    }
    sync_folder(dir);
}

}  // namespace

bool open_file_for_reading(QFile& file, const std::string& path) {
    int fd = -1;
    try {
        fd = facts_detail::open_regular_file(path);
    } catch (const FactError&) {
        return false;
    }
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

void copy_regular_file(const std::string& from, const std::string& to) {
    const int fd = facts_detail::open_regular_file(from);
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    write_whole_file(to, read_whole_file(from), int(st.st_mode & 0777));
}

void remove_stale_save_temporaries(const std::string& folder) {
    if (!folder.empty()) remove_stale_temporaries(path_to_qstring(folder));
}

bool file_write_protected(const std::string& path) {
    const std::string file = replaced_file(path);
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && write_protected(file, st);
}

std::string temporary_name_beside(const std::string& path) {
    const QFileInfo info(from_native(replaced_file(path)));
    remove_stale_temporaries(info.absolutePath());
    return temporary_name(path_from_qstring(info.absoluteFilePath()));
}

void put_in_place(const std::string& temporary_path, const std::string& path) {
    const std::string file = replaced_file(path);
    const std::string temporary = native(path_to_qstring(temporary_path));
    auto give_up = [&](int e) {
        ::unlink(temporary.c_str());
        fail(path, e);
    };
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) give_up(S_ISDIR(old.st_mode) ? EISDIR : EACCES);
        if (write_protected(file, old)) give_up(EACCES);
    }
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) give_up(errno);
    const bool synced = ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    if (!synced) give_up(e);
    if (::rename(temporary.c_str(), file.c_str()) != 0) give_up(errno);
    sync_folder(native(QFileInfo(from_native(file)).absolutePath()));
}

void write_whole_file(const std::string& path, std::string_view bytes, int mode) {
    const std::string file = replaced_file(path);
    struct stat old {};
    const bool replacing = ::stat(file.c_str(), &old) == 0;
    // Only a regular file is replaced: a folder, a device, a named pipe or a
    // socket in its place (also at the end of a symbolic link) stays as it
    // is, since renaming over it would put a plain file where other programs
    // expect the device or pipe.
    if (replacing && !S_ISREG(old.st_mode)) fail(path, S_ISDIR(old.st_mode) ? EISDIR : EACCES);
    if (replacing && write_protected(file, old)) fail(path, EACCES);
    // The new file keeps the permissions of the one it replaces.
    write_and_rename(path, file, bytes, replacing ? int(old.st_mode & 07777) : mode);
}

void copy_as_backup(const std::string& from, const std::string& backup) {
    const int fd = facts_detail::open_regular_file(from);
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    write_and_rename(backup, native(path_to_qstring(backup)), read_whole_file(from), int(st.st_mode & 0777));
}

}  // namespace vp
