// What the fuzz targets share: one offscreen application for the whole run,
// a private program directory, the input written to a file there, and the
// scope that starts every input where the first one started.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vp::fuzz {

namespace detail {

// The program directory once the application is made; empty before.
inline std::string& home_dir() {
    static std::string dir;
    return dir;
}

}  // namespace detail

// The application every target runs in, made at the first call: offscreen,
// with $VORNPAD_HOME a temporary folder that is removed at exit. The folder
// lies in memory where the system has such a folder (/dev/shm), since the
// program writes its files whole and waits for the disk after each.
inline QApplication& app() {
    static QApplication* instance = [] {
        static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists()
                                      ? QStringLiteral("/dev/shm/vornpad-fuzz-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/vornpad-fuzz-XXXXXX"));
        if (!home.isValid()) std::abort();
        detail::home_dir() = home.path().toStdString();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VORNPAD_HOME", home.path().toLocal8Bit());
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// The program directory of the run.
inline std::string home() {
    app();
    return detail::home_dir();
}

// The input cut at every byte sep: the pieces before, between and after
// them (as many as there are separators, plus one).
inline std::vector<std::string> split_input(const uint8_t* data, size_t size, char sep) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = input.find(sep, from);
        parts.push_back(input.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// Writes the input to path, replacing what was there.
inline void write_file(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// ---- every input from the same start
//
// Nothing an input does may reach the next one: every input starts from the
// state the first one started in, so that each tests what a user could meet
// and a finding replays alone. A target makes what it keeps for the whole
// run (the application, a server or a peer it talks to) before it opens its
// first input, and opens every input with an InputScope, which
// - at its start compares what lasts between inputs with what it was when
//   the first input started: the files of the program directory (name,
//   kind and size), the application's widgets, and the target's own lasting
//   state, which the target gives as a text (its program, its server's
//   conversations...); a difference ends the run with a message that names
//   it, since the harness then no longer does what it says;
// - at its end ends the input as the program's event loop ends a step: the
//   posted events are delivered, the deferred deletes of closed windows
//   among them; then it removes what the input added to the program
//   directory (what was there before the first input stays, and a change
//   to it is told at the next start).
class InputScope {
public:
    using Lasting = std::function<std::string()>;

    explicit InputScope(const char* target, Lasting lasting = {}) : target_(target), lasting_(std::move(lasting)) {
        State now = state();
        std::optional<State>& first = first_state();
        if (!first) {
            first = std::move(now);
            return;
        }
        if (now.files != first->files) differs("the program directory", listing(first->files), listing(now.files));
        if (now.widgets != first->widgets)
            differs("the application's widgets", std::to_string(first->widgets) + " widgets",
                    std::to_string(now.widgets) + " widgets (windows: " + now.windows + ")");
        if (now.lasting != first->lasting) differs("the target's lasting state", first->lasting, now.lasting);
    }

    ~InputScope() {
        if (QCoreApplication::instance()) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const std::string& home = detail::home_dir();
        if (home.empty()) return;
        const std::optional<State>& first = first_state();
        for (const QFileInfo& e : entries(home)) {
            const std::string name = e.fileName().toStdString();
            if (first && first->files.count(name)) continue;
            if (e.isDir() && !e.isSymLink()) QDir(e.filePath()).removeRecursively();
            else QFile::remove(e.filePath());
        }
    }

    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

private:
    // What lasts between inputs: the program directory's entries by name
    // (what a folder holds is its entry), the number of widgets and the
    // names of the windows, and the target's own state.
    struct State {
        std::map<std::string, std::string> files;
        qsizetype widgets = 0;
        std::string windows;
        std::string lasting;
    };

    // Everything a folder holds, hidden entries and sockets included.
    static constexpr QDir::Filters everything = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    static QFileInfoList entries(const std::string& folder) {
        return QDir(QString::fromStdString(folder)).entryInfoList(everything);
    }

    static std::optional<State>& first_state() {
        static std::optional<State> first;
        return first;
    }

    // An entry of the program directory: its kind and size, and for a
    // folder everything under it.
    static std::string entry_of(const QFileInfo& e) {
        if (e.isSymLink()) return "link";
        if (!e.isDir()) return (e.isFile() ? "file " : "special ") + std::to_string(e.size());
        std::string inside = "folder";
        QDirIterator it(e.filePath(), everything, QDirIterator::Subdirectories);
        std::vector<std::string> names;
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            names.push_back(QDir(e.filePath()).relativeFilePath(f.filePath()).toStdString() + " " +
                            std::to_string(f.isDir() ? 0 : f.size()));
        }
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) inside += ", " + n;
        return inside;
    }

    State state() const {
        State s;
        if (!detail::home_dir().empty())
            for (const QFileInfo& e : entries(detail::home_dir())) s.files[e.fileName().toStdString()] = entry_of(e);
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            s.widgets = QApplication::allWidgets().size();
            for (QWidget* w : QApplication::topLevelWidgets())
                s.windows += std::string(s.windows.empty() ? "" : ", ") + w->metaObject()->className();
        }
        if (lasting_) s.lasting = lasting_();
        return s;
    }

    static std::string listing(const std::map<std::string, std::string>& files) {
        std::string out = files.empty() ? "nothing" : "";
        for (const auto& [name, entry] : files) out += (out.empty() ? "" : "; ") + name + " (" + entry + ")";
        return out;
    }

    [[noreturn]] void differs(const char* what, const std::string& first, const std::string& now) const {
        auto shortened = [](const std::string& s) { return s.size() > 2000 ? s.substr(0, 2000) + "..." : s; };
        std::fprintf(stderr,
                     "%s: an input does not start where the first one started: %s differs.\n"
                     "  at the first input: %s\n  now: %s\n",
                     target_, what, shortened(first).c_str(), shortened(now).c_str());
        std::abort();
    }

    const char* target_;
    Lasting lasting_;
};

}  // namespace vp::fuzz
