#include "app/process_setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string_view>

#include "app/event_gaps.h"
#include "app/program.h"
#include "app/program_dir.h"
#include "files/desktop_setup.h"
#include "formats/codec.h"

namespace vp {

namespace {

constexpr const char* usage =
    "Usage: vornpad [OPTION] [FILE.vrn]\n"
    "Develop ideas as diagrams. Opens FILE.vrn, or else the document opened last.\n"
    "\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "  --register-desktop      add Vornpad to your desktop's program menu and\n"
    "                          make it open .vrn documents, then exit\n"
    "  --unregister-desktop    take both out of your desktop again, then exit\n"
    "\n"
    "Vornpad keeps its settings and own files in $VORNPAD_HOME, or else in\n"
    "~/.local/share/vornpad.\n";

// The options the program answers itself.
bool is_own_option(std::string_view a) {
    return a == "--help" || a == "--version" || a == "--register-desktop" || a == "--unregister-desktop";
}

// The options of Qt's application and of its X11 platform that take the
// next argument as their value, and those that stand alone; Qt takes each
// with one dash or two.
constexpr std::array<std::string_view, 15> qt_options_with_value = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",   "stylesheet",
    "display",     "geometry",           "title",         "icon",    "name"};
constexpr std::array<std::string_view, 6> qt_options_alone = {"reverse", "widgetcount", "nograb",
                                                               "dograb",  "sync",        "testability"};
constexpr std::array<std::string_view, 3> qt_options_with_equals = {"qmljsdebugger=", "style=", "stylesheet="};

// How many arguments the Qt option a takes up, itself included, or nothing
// when a is none of Qt's.
std::optional<int> qt_option_words(std::string_view a) {
    a.remove_prefix(a.starts_with("--") ? 2 : 1);
    if (std::find(qt_options_with_value.begin(), qt_options_with_value.end(), a) != qt_options_with_value.end())
        return 2;
    if (std::find(qt_options_alone.begin(), qt_options_alone.end(), a) != qt_options_alone.end()) return 1;
    for (std::string_view prefix : qt_options_with_equals)
        if (a.starts_with(prefix)) return 1;
    return std::nullopt;
}

}  // namespace

std::optional<int> app_answer_options(const std::vector<std::string>& args, QtOptions qt, std::ostream& out,
                                      std::ostream& err) {
    for (const std::string& a : args) {
        if (a == "--help") {
            out << usage;
            return 0;
        }
        if (a == "--version") {
            out << "Vornpad " << VORNPAD_VERSION << "\n";
            return 0;
        }
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a.front() != '-' || is_own_option(a)) continue;
        if (qt == QtOptions::still_there) {
            if (const std::optional<int> words = qt_option_words(a)) {
                i += size_t(*words) - 1;
                continue;
            }
        }
        err << "vornpad: unknown option '" << a << "'\nTry 'vornpad --help'.\n";
        return 2;
    }
    return std::nullopt;
}

std::optional<bool> app_desktop_option(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--register-desktop") return true;
        if (a == "--unregister-desktop") return false;
    }
    return std::nullopt;
}

int app_desktop_registration(bool add) {
    ProgramScope scope;
    Program& p = scope.get();
    // The removal makes nothing: it only takes out what is there.
    p.program_dir = add ? app_resolve_program_dir() : app_program_dir_path();
    p.shipped_dir = app_shipped_data_dir();
    const std::string program = path_from_qstring(QCoreApplication::applicationFilePath());
    bool ok = false;
    if (add) ok = file_create_program_group(p, 1, program) && file_register_file_type(p, 1);
    else ok = file_unregister_desktop(p);
    return ok ? 0 : 1;
}

void app_ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

void app_watch_event_gaps() {
    if (!qEnvironmentVariableIsSet("VORNPAD_EVENT_GAPS")) return;
    bool given = false;
    const qint64 asked = qEnvironmentVariableIntValue("VORNPAD_EVENT_GAPS", &given);
    const qint64 reported_ms = given && asked > 0 ? asked : 100;
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    auto* meter = new EventGapMeter(
        [=](qint64 wait) {
            if (wait > reported_ms)
                std::fprintf(stderr, "event gap %lld ms, ended %.1f s after the start\n", static_cast<long long>(wait),
                             double(since->elapsed()) / 1000.0);
        },
        QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, meter, [meter] {
        std::fprintf(stderr, "longest event gap %lld ms\n", static_cast<long long>(meter->longest_ms()));
    });
}

}  // namespace vp
