// The atomic whole-file write. The new contents go to a temporary file in
// the same folder, which is flushed to the disk and then renamed over the
// file, so that at every moment the file holds either its old or its new
// contents whole.
//
// Where the file system allows it the temporary file has no name until it
// is complete (O_TMPFILE), so a save killed half-way leaves nothing behind.
// Elsewhere it is named "<file>.vornpad-save-<pid>-<random>"; a save killed
// before its rename leaves such a file (so does one killed between naming an
// unnamed file and its rename, and a printer of an earlier version killed
// while it wrote a file beside its target). Every write into a folder
// removes the temporary files there that are surely such leftovers, of
// whatever file they were made for, and so does the program's start in the
// folders it writes to: regular files of this user, of exactly that form,
// untouched for an hour and of no process that may still write them. Another copy of the program may save
// into the same folder from where its processes cannot be seen (a sandbox,
// another machine sharing the folder): its temporaries are young, and stay.
#include "formats/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

// Set while a test stands for a copy that sees none of this one's processes.
std::atomic<int> processes_unseen{0};

bool process_alive(long pid) {
    if (processes_unseen.load() > 0) return false;
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The time of the clock given, in nanoseconds.
int64_t clock_ns(clockid_t clock) {
    struct timespec t {};
    ::clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t modified_ns(const struct stat& st) { return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }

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

// Whether a temporary file last written at written (st_mtim), named for
// process pid, may be that process's write in progress: the process still
// runs and began before the file was last written. A process that began
// after that got the number of one that has ended (the numbers are given
// again, and start afresh when the machine starts). The minute's margin
// covers the coarse clocks the times come from.
bool writer_may_run(int64_t written, long pid) {
    if (!process_alive(pid)) return false;
    const std::optional<int64_t> began = process_start(pid);
    if (!began) return true;
    constexpr int64_t margin = int64_t(60) * 1000000000;
    return written + margin >= *began;
}

// A temporary file untouched for this long is no write in progress: a save
// writes its temporary whole and renames it at once, and a printer adds to
// its own as it goes. A younger one may belong to a copy whose processes
// this one cannot see (another process namespace, another machine sharing
// the folder), so its age is what keeps it, whatever its number says.
constexpr int64_t leftover_age_ns = int64_t(3600) * 1000000000;

bool is_temporary_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The process number of a name of exactly our form,
// "<file>.vornpad-save-<pid>-<six letters or digits>"; nothing for any
// other name.
std::optional<long> temporary_form_pid(std::string_view name) {
    const std::string_view marker = temp_marker;
    const size_t at = name.rfind(marker);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const std::string_view rest = name.substr(at + marker.size());  // "<pid>-<random>"
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9 || rest[0] == '0') return std::nullopt;
    long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9') return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    const std::string_view random = rest.substr(dash + 1);
    if (random.size() != 6 || !std::all_of(random.begin(), random.end(), is_temporary_letter)) return std::nullopt;
    return pid;
}

// Removes the named temporary files that writes left in the folder (a
// name as the system has it) when they were killed before they ended, of
// every file. Only what is surely such a leftover goes: a regular file of
// this user, of exactly our form, untouched for an hour, whose process
// cannot still be writing it. A folder, a named pipe, a symbolic link, a
// file of another user or a younger file stays, whatever its name.
void remove_stale_temporaries(const std::string& dir) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    const int fd = ::dirfd(folder);
    const int64_t now = clock_ns(CLOCK_REALTIME);
    while (const struct dirent* entry = ::readdir(folder)) {
        const std::optional<long> pid = temporary_form_pid(entry->d_name);
        if (!pid) continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const int64_t written = modified_ns(st);
        if (now - written < leftover_age_ns || writer_may_run(written, *pid)) continue;
        ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(folder);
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

}  // namespace

// A new file written in the folder of the file it is made for, to be given
// a name when it is complete: unnamed where the file system allows it
// (named stays empty), else under a name of our pattern. Its errors are
// raised naming path, the file then gone.
class TemporaryFile {
public:
    // dir and absolute as the system names them. Stale temporary files of
    // the folder go first. mode: the file's permissions (< 0: the default
    // ones).
    TemporaryFile(std::string path, const std::string& dir, const std::string& absolute, int mode)
        : path_(std::move(path)) {
        remove_stale_temporaries(dir);
        fd = open_temporary(dir, absolute, &named);
        if (fd < 0) fail(path_, errno);
        if (mode >= 0) (void)::fchmod(fd, mode_t(mode));
    }
    ~TemporaryFile() { drop(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void add(std::string_view bytes) {
        errno = 0;
        if (!write_all(fd, bytes)) give_up(errno);
        written_ += bytes.size();
        // A long file goes to the disk while it is written, so that the
        // flush at its end has little left to wait for.
        if (written_ - sent_ >= send_bytes) {
            (void)::sync_file_range(fd, off64_t(sent_), off64_t(written_ - sent_), SYNC_FILE_RANGE_WRITE);
            sent_ = written_;
        }
    }
    // Flushes the whole file to the disk.
    void flush() {
        errno = 0;
        if (::fsync(fd) != 0) give_up(errno);
    }
    // Closes the file and removes it: nothing of it stays.
    void drop() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (!named.empty()) ::unlink(named.c_str());
        named.clear();
    }
    [[noreturn]] void give_up(int e) {
        drop();
        fail(path_, e);
    }

    int fd = -1;
    std::string named;

private:
    // How much of a file is sent to the disk at once while it is written.
    static constexpr uint64_t send_bytes = uint64_t(8) << 20;
    std::string path_;
    uint64_t written_ = 0;
    uint64_t sent_ = 0;  // what has been sent to the disk
};

namespace {

// Writes bytes into a new temporary file in dir for the file absolute,
// flushed to the disk (TemporaryFile).
std::unique_ptr<TemporaryFile> write_temporary(const std::string& path, const std::string& dir,
                                               const std::string& absolute, std::string_view bytes, int mode) {
    auto temporary = std::make_unique<TemporaryFile>(path, dir, absolute, mode);
    temporary->add(bytes);
    temporary->flush();
    return temporary;
}

// Gives the flushed temporary file (fd; named when it has a name already)
// the name file unless something stands there: true when it took the name,
// named then cleared when the temporary name has gone. Raises FactError
// naming path for a failure other than a taken name.
bool take_free_name(int fd, std::string& named, const std::string& path, const std::string& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) return false;
    int done = -1;
    if (named.empty()) {
        // An unnamed file is linked to the name, which fails when it is taken.
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        done = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW);
    } else {
        done = ::renameat2(AT_FDCWD, named.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
        // A file system without that rename: a second link, which fails the
        // same way when the name is taken; the temporary name goes after.
        if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
            done = ::link(named.c_str(), file.c_str());
            if (done == 0) ::unlink(named.c_str());
        }
        if (done == 0) named.clear();
    }
    if (done == 0) return true;
    if (errno == EEXIST) return false;
    fail(path, errno);
}

}  // namespace

namespace whole_file_detail {

ProcessesUnseen::ProcessesUnseen() { ++processes_unseen; }
ProcessesUnseen::~ProcessesUnseen() { --processes_unseen; }

}  // namespace whole_file_detail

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

namespace {

// The bytes of the regular file from, and its permissions in mode.
std::string read_with_mode(const std::string& from, int& mode) {
    const int fd = facts_detail::open_regular_file(from);
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    mode = int(st.st_mode & 0777);
    return read_whole_file(from);
}

}  // namespace

void copy_regular_file(const std::string& from, const std::string& to) {
    int mode = 0;
    const std::string bytes = read_with_mode(from, mode);
    write_whole_file(to, bytes, mode);
}

std::string copy_to_free_name(const std::string& from, const std::function<std::string(int)>& name_at, int most) {
    const std::string first = name_at(1);
    int mode = 0;
    const std::string bytes = read_with_mode(from, mode);

    const QFileInfo info(path_to_qstring(first));
    const std::string dir = native(info.absolutePath());
    // The temporary file goes whatever happens; the name it took stays.
    const std::unique_ptr<TemporaryFile> temporary =
        write_temporary(first, dir, native(info.absoluteFilePath()), bytes, mode);
    std::string taken;
    for (int n = 1; n <= most && taken.empty(); ++n) {
        const std::string name = n == 1 ? first : name_at(n);
        if (take_free_name(temporary->fd, temporary->named, name, native(path_to_qstring(name)))) taken = name;
    }
    temporary->drop();
    if (taken.empty()) fail(first, EEXIST);
    sync_folder(dir);
    return taken;
}

void remove_stale_save_temporaries(const std::string& folder) {
    if (!folder.empty()) remove_stale_temporaries(native(path_to_qstring(folder)));
}

bool file_write_protected(const std::string& path) {
    const std::string file = replaced_file(path);
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && write_protected(file, st);
}

// The name a write replaces, as the system names it, and the new file's
// permissions.
struct WholeFileWrite::Target {
    std::string file;
    int mode = -1;
};

namespace {

// The target of a write of path: the file it replaces (through a symbolic
// link, its target) and the permissions of the new file, those of the file
// replaced or else mode. Raises FactError naming path when the file is not
// to be replaced.
WholeFileWrite::Target replaced_target(const std::string& path, int mode) {
    std::string file = replaced_file(path);
    struct stat old {};
    const bool replacing = ::stat(file.c_str(), &old) == 0;
    // Only a regular file is replaced: a folder, a device, a named pipe or a
    // socket in its place (also at the end of a symbolic link) stays as it
    // is, since renaming over it would put a plain file where other programs
    // expect the device or pipe.
    if (replacing && !S_ISREG(old.st_mode)) fail(path, S_ISDIR(old.st_mode) ? EISDIR : EACCES);
    if (replacing && write_protected(file, old)) fail(path, EACCES);
    // The new file keeps the permissions of the one it replaces.
    return {std::move(file), replacing ? int(old.st_mode & 07777) : mode};
}

}  // namespace

WholeFileWrite::WholeFileWrite(std::string path, Target&& target) : path_(std::move(path)), file_(std::move(target.file)) {
    const QFileInfo info(from_native(file_));
    dir_ = native(info.absolutePath());
    temporary_ = std::make_unique<TemporaryFile>(path_, dir_, native(info.absoluteFilePath()), target.mode);
}

WholeFileWrite::WholeFileWrite(const std::string& path, int mode) : WholeFileWrite(path, replaced_target(path, mode)) {}

WholeFileWrite WholeFileWrite::backup_of(const std::string& from, const std::string& backup) {
    const int fd = facts_detail::open_regular_file(from);
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    // Only the user's own earlier copy gives way: a regular file of the
    // user that is not write-protected, or a symbolic link of the user,
    // which is replaced itself and not followed. A folder, a device, a
    // named pipe, a socket, a write-protected file or anything of another
    // user at the backup's name is no earlier copy of this file: it stays.
    std::string name = native(path_to_qstring(backup));
    struct stat old {};
    if (::lstat(name.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) fail(backup, EISDIR);
        const bool own = old.st_uid == ::geteuid();
        if (!own || !(S_ISREG(old.st_mode) || S_ISLNK(old.st_mode))) fail(backup, EACCES);
        if (S_ISREG(old.st_mode) && write_protected(name, old)) fail(backup, EACCES);
    }
    return WholeFileWrite(backup, Target{std::move(name), int(st.st_mode & 0777)});
}

WholeFileWrite::WholeFileWrite(WholeFileWrite&&) noexcept = default;
WholeFileWrite::~WholeFileWrite() = default;

void WholeFileWrite::add(std::string_view bytes) {
    if (!temporary_) fail(path_, EBADF);
    temporary_->add(bytes);
}

void WholeFileWrite::finish() {
    if (!temporary_) fail(path_, EBADF);
    // The temporary file goes whatever happens.
    const std::unique_ptr<TemporaryFile> temporary = std::move(temporary_);
    temporary->flush();
    const QFileInfo info(from_native(file_));
    if (temporary->named.empty() && !link_unnamed(temporary->fd, native(info.absoluteFilePath()), &temporary->named))
        temporary->give_up(errno);
    const int fd = std::exchange(temporary->fd, -1);
    if (::close(fd) != 0) temporary->give_up(errno);
    if (::rename(temporary->named.c_str(), file_.c_str()) != 0) temporary->give_up(errno);
    temporary->named.clear();  // the file's own name now
    sync_folder(dir_);
}

void write_whole_file(const std::string& path, std::string_view bytes, int mode) {
    WholeFileWrite write(path, mode);
    write.add(bytes);
    write.finish();
}

void copy_as_backup(const std::string& from, const std::string& backup) {
    WholeFileWrite write = WholeFileWrite::backup_of(from, backup);
    facts_detail::for_each_file_block(from, [&write](const char* data, size_t n) { write.add({data, n}); });
    write.finish();
}

}  // namespace vp
