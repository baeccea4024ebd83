#include "files/file_io.h"
#include "formats/data_limits.h"
#include "formats/whole_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "files/context.h"
#include "files/file_names.h"
#include "files/settings.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "platform/message_box.h"
#include "util/dates.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/random.h"
#include "util/strings.h"

namespace vp {

std::string file_text_with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

namespace {

constexpr std::string_view sample_file_name = "sample.txt";

// Reads the file's blocks into out without their carriage returns, asking
// go_on after each; false when it stopped the read. Raises FactError.
bool read_text_blocks(const std::string& path, std::string& out, uint64_t most,
                      const std::function<bool(uint64_t)>& go_on) {
    uint64_t read = 0;
    return facts_detail::for_each_file_block_while(path, [&](const char* data, size_t n) {
        read += n;
        const size_t at = out.size();
        out.append(data, n);
        out.erase(std::remove(out.begin() + std::ptrdiff_t(at), out.end(), '\r'), out.end());
        return !go_on || go_on(read);
    }, most);
}

// The text read(path) reads from the text file name, where "untitled.txt"
// names a new, empty text; nothing when the read stopped or failed, which
// is reported.
template <class Read>
std::optional<std::string> read_text_reported(const std::string& name, Read read) {
    if (name.ends_with("untitled.txt")) return std::string();
    try {
        return read(file_normalize_name(name));
    } catch (const FactError& e) {
        dlgs_file_error("Loading %s", name, e);
        return std::nullopt;
    }
}

}  // namespace

std::string file_read_whole(const std::string& name, uint64_t most) {
    std::string out;
    read_text_blocks(file_normalize_name(name), out, most, {});
    return out;
}

std::optional<std::string> file_read_text_file(const std::string& name, uint64_t most) {
    return read_text_reported(name, [most](const std::string& path) -> std::optional<std::string> {
        std::string out;
        read_text_blocks(path, out, most, {});
        return out;
    });
}

std::optional<std::string> file_read_text_file(const std::string& name,
                                               const std::function<bool(uint64_t, uint64_t)>& go_on) {
    return read_text_reported(name, [&go_on](const std::string& path) -> std::optional<std::string> {
        const auto size = uint64_t(std::max<qint64>(QFileInfo(path_to_qstring(path)).size(), 0));
        std::string out;
        out.reserve(size_t(size));
        if (!read_text_blocks(path, out, no_size_limit, [&](uint64_t read) { return go_on(read, size); }))
            return std::nullopt;
        return out;
    });
}

std::string file_kept_name(std::string_view name, int number) {
    std::string kept = std::string(name) + ".kept";
    if (number > 1) kept += std::to_string(number);
    return kept;
}

namespace {

// How many numbered kept copies a file may have beside it.
constexpr int most_kept_copies = 9999;

// The number of the first kept name of the file at which nothing stands
// now; none when every one of them is taken.
std::optional<int> free_kept_number(const std::string& path) {
    for (int n = 1; n <= most_kept_copies; ++n) {
        const QFileInfo kept(path_to_qstring(file_kept_name(path, n)));
        if (!kept.exists() && !kept.isSymLink()) return n;
    }
    return std::nullopt;
}

// The report of a file not replaced because no kept name was free for its
// present contents: it names the whole range of names, all of them taken.
void report_every_kept_name_taken(const std::string& name) {
    msgbox_error_utf8(util_format(
        "File %s was not saved: its present contents are kept before it is replaced, and every name for them, "
        "%s to %s, is taken.",
        {name, file_kept_name(name), file_kept_name(name, most_kept_copies)}));
}

}  // namespace

std::string file_keep_original(const std::string& name) {
    const std::string path = file_normalize_name(name);
    const auto kept_at = [&](int n) { return file_kept_name(path, n); };
    try {
        return copy_to_free_name(path, kept_at, most_kept_copies);
    } catch (FactError& e) {
        // Whatever stands at the kept names stays, and so does the file. With
        // every name taken, the last one tried is the one named.
        e.of_backup(file_kept_name(name, e.number() == file_err_exists ? most_kept_copies : 1));
        throw;
    }
}

UnreadFile file_may_replace_unread(const std::string& name) {
    const std::string path = file_normalize_name(name);
    if (!QFileInfo(path_to_qstring(path)).isFile()) return UnreadFile::replace;
    // No question promises a name that is taken.
    const std::optional<int> number = free_kept_number(path);
    if (!number) {
        report_every_kept_name_taken(name);
        return UnreadFile::not_kept;
    }
    const std::string question = util_format(
        "File %s was not read completely. Save it anyway? Its present contents are then kept as %s.",
        {name, file_kept_name(name, *number)});
    if (msgbox_ask_utf8("Save", question, MsgIcon::question, MsgButtons::yes_no, 1) != msg_answer_yes)
        return UnreadFile::declined;
    std::string kept;
    try {
        kept = file_keep_original(name);
    } catch (const FactError& e) {
        // Another writer may have taken the rest of the names meanwhile.
        if (e.number() == file_err_exists)
            report_every_kept_name_taken(name);
        else
            dlgs_file_error("Saving %s", name, e);
        return UnreadFile::not_kept;
    }
    if (kept != file_kept_name(path, *number))
        msgbox_note_utf8(util_format("The contents of %s as they were are kept as %s.", {name, kept}));
    return UnreadFile::replace;
}

bool file_within_read_limit(const std::string& name, uint64_t size, uint64_t most) {
    if (size <= most) return true;
    msgbox_error_utf8(util_format(
        "File %s was not saved: it would be larger than %s, the most the program reads of a file of its kind.",
        {name, dlgs_size_text(most)}));
    return false;
}

std::string file_left_out_note(std::string_view what, const std::string& name, uint64_t most,
                               const std::vector<std::string>& entries) {
    constexpr size_t named = 3, shown = 40;
    std::vector<std::string> names;
    for (size_t i = 0; i < entries.size() && i < named; ++i) {
        QString entry = QString::fromStdString(path_from_stored(entries[i]));
        if (entry.size() > qsizetype(shown)) entry = entry.left(qsizetype(shown)) + "...";
        names.push_back("\"" + to_utf8(entry) + "\"");
    }
    std::string list = util_join(names, "", ", ");
    if (entries.size() > named) list += util_format(" and % more", {int64_t(entries.size() - named)});
    return util_format("%s were left out of %s so that the next start can read it (the most it reads of it is %s): %s.",
                       {std::string(what), name, dlgs_size_text(most), list});
}

std::string file_bak_name(std::string_view name) {
    const size_t sep = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep))
        return std::string(name) + ".BAK";
    return std::string(name.substr(0, dot)) + ".BAK";
}

TextFileWrite::TextFileWrite(const std::string& name) : path_(file_normalize_name(name)) {
    const QFileInfo info(path_to_qstring(path_));
    if (info.exists()) {
        if (info.isDir()) throw FactError(file_error_number(path_, EISDIR, true));
        if (file_write_protected(path_)) throw FactError(file_error_number(path_, EACCES, true));
        bak_ = file_bak_name(path_);
        // A file named as its own backup keeps no backup: clearing the way
        // for one would remove the file itself.
        if (bak_ != path_ && info.isFile()) {
            on_backup([&] { backup_.emplace(WholeFileWrite::backup_of(path_, bak_)); });
            backup_size_ = uint64_t(std::max<qint64>(info.size(), 0));
        }
    }
    file_.emplace(path_);
}

template <class Step>
void TextFileWrite::on_backup(Step step) {
    try {
        step();
    } catch (FactError& e) {
        // What stands at the backup's name stays, and so does the file.
        backup_.reset();
        e.of_backup(bak_);
        throw;
    }
}

bool TextFileWrite::copy_backup(const std::function<bool(uint64_t)>& go_on) {
    if (!backup_) return true;
    bool whole = true;
    uint64_t copied = 0;
    on_backup([&] {
        whole = facts_detail::for_each_file_block_while(path_, [&](const char* data, size_t n) {
            backup_->add({data, n});
            copied += n;
            return !go_on || go_on(copied);
        }, no_size_limit);
    });
    return whole;
}

void TextFileWrite::add_text(std::string_view text) {
    with_crlf_.clear();
    for (size_t at = 0; at < text.size();) {
        const size_t line_feed = text.find('\n', at);
        const size_t end = line_feed == std::string_view::npos ? text.size() : line_feed;
        with_crlf_.append(text.substr(at, end - at));
        if (line_feed != std::string_view::npos) with_crlf_ += "\r\n";
        at = end + 1;
    }
    add_bytes(with_crlf_);
}

void TextFileWrite::add_bytes(std::string_view bytes) {
    file_->add(bytes);
    written_ += bytes.size();
}

void TextFileWrite::finish() {
    if (backup_) on_backup([&] { backup_->finish(); });
    file_->finish();
}

void file_write_whole_text(const std::string& name, std::string_view text) {
    TextFileWrite write(name);
    write.copy_backup({});
    write.add_text(text);
    write.finish();
}

void file_write_whole_bytes(const std::string& name, std::string_view bytes) {
    TextFileWrite write(name);
    write.copy_backup({});
    write.add_bytes(bytes);
    write.finish();
}

void file_write_text_file(const std::string& name, std::string_view text) {
    const std::string path = file_normalize_name(name);
    // The file with the text at its end is written whole, so that a failed
    // write leaves the earlier file as it was.
    std::string bytes = QFileInfo::exists(path_to_qstring(path)) ? read_whole_file(path) : std::string();
    bytes += text;
    write_whole_file(path, bytes);
}

bool file_report_empty_data_file(const std::string& path) {
    const QFileInfo info(path_to_qstring(path));
    if (!info.isFile() || info.size() != 0) return false;
    dlgs_error_utf8("Loading %s", path, file_err_empty);
    return true;
}

void file_create_if_missing(const std::string& name, std::string_view text) {
    if (QFileInfo::exists(path_to_qstring(file_normalize_name(name)))) return;
    try {
        file_write_whole_text(name, text);
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", name, e);
    }
}

namespace {

// The private temporary file of the run, created (empty) when it does not
// exist yet; in the user's runtime folder when there is one.
std::string private_temp_file(FilesContext& p, bool* created) {
    auto& holder = p.file_names.temp_file;
    *created = false;
    if (holder && QFileInfo::exists(holder->fileName())) return path_from_qstring(holder->fileName());
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::tempPath();
    auto file = std::make_shared<QTemporaryFile>(dir + "/vornpad-XXXXXX.tmp");
    if (!file->open()) throw FactError(file_error_number(path_from_qstring(file->fileTemplate()), errno, true));
    file->close();
    holder = file;
    *created = true;
    return path_from_qstring(holder->fileName());
}

}  // namespace

std::string file_temp_file_name(FilesContext& p) {
    const std::string chosen = file_get_setting_string(p, "TempFile", "");
    bool fresh = false;
    const std::string name = chosen.empty() ? private_temp_file(p, &fresh) : chosen;
    if (!fresh && file_exists(file_normalize_name(name))) return name;
    const std::string sample = file_read_whole(file_program_read_path(p, sample_file_name), data_limit_knowledge);
    // The private file is new and empty: no copy of it is worth keeping.
    if (fresh)
        write_whole_file(name, file_text_with_crlf(sample));
    else
        file_write_whole_text(name, sample);
    return name;
}

bool file_close_output(FilesContext& p) {
    std::optional<FileNamesState::ReportOutput> out = std::move(p.file_names.report);
    p.file_names.report.reset();
    if (!out) return false;
    try {
        write_whole_file(out->path, out->text);
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", out->path, e);
        return false;
    }
    return true;
}

namespace {

// Whether a file can be written whole at path: its folder exists and takes
// new files, and whatever stands at the name is a regular file that may be
// replaced.
bool writable_place(const std::string& path) {
    const QFileInfo info(path_to_qstring(path));
    const QFileInfo dir(info.absolutePath());
    if (!dir.isDir() || ::access(QFile::encodeName(dir.absoluteFilePath()).constData(), W_OK | X_OK) != 0) return false;
    if (info.exists() && !info.isFile()) return false;
    return !file_write_protected(path);
}

}  // namespace

bool file_open_output(FilesContext& p, const std::string& name) {
    file_close_output(p);
    const std::string full = file_normalize_name(name);
    if (!writable_place(full)) {
        dlgs_error_utf8("Unable to open %s", name, 0);
        return false;
    }
    p.file_names.report = FileNamesState::ReportOutput{full, {}};
    return true;
}

std::string file_open_temp_output(FilesContext& p) {
    file_close_output(p);
    std::string name;
    try {
        const std::string chosen = file_get_setting_string(p, "TempFile", "");
        bool fresh = false;
        name = chosen.empty() ? private_temp_file(p, &fresh) : chosen;
    } catch (const FactError&) {
        name.clear();
    }
    if (name.empty() || !writable_place(file_normalize_name(name))) {
        msgbox_error("Unable to open Tempfile");
        return {};
    }
    p.file_names.report = FileNamesState::ReportOutput{file_normalize_name(name), {}};
    return name;
}

void file_write_output(FilesContext& p, std::string_view text) {
    if (p.file_names.report) p.file_names.report->text += text;
}

std::string file_random_line(FilesContext& p, const std::string& name) {
    const std::string full = file_normalize_name(file_make_absolute(file_program_dir_path(p, ""), name));
    if (!file_exists(full)) {
        msgbox_note_utf8(name + " not found");
        return {};
    }
    std::string t = file_read_whole(full, data_limit_knowledge);
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const int32_t r = util_random(int32_t(t.size()));
    const size_t lf = t.find('\n', size_t(r));
    const size_t start = lf == std::string::npos ? 0 : lf + 1;
    const size_t end = t.find('\n', start);
    return t.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

double file_modified_minutes(const std::string& name) {
    QFileInfo info(path_to_qstring(file_normalize_name(name)));
    if (!info.exists() || info.isDir()) {
        msgbox_error_utf8("Cannot find " + name);
        return 0.0;
    }
    const QDateTime t = info.lastModified().toLocalTime();
    const QDate d = t.date();
    const int32_t day = util_day_number(d.year(), d.month(), d.day());
    return double(day) * 1440.0 + t.time().hour() * 60.0 + t.time().minute();
}

}  // namespace vp
