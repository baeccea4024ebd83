#include "app/process_setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "app/program_dir.h"
#include "files/desktop_setup.h"
#include "files/load.h"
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
    "  --                      end the options: a name after it is the document's,\n"
    "                          even where it starts with '-'\n"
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

// The value of the Qt option name (without its dashes) among the options,
// or nothing when it is not given.
std::optional<std::string> qt_option_value(const std::vector<std::string>& args, std::string_view name) {
    const size_t end = app_options_end(args);
    for (size_t i = 0; i + 1 < end; ++i) {
        std::string_view a = args[i];
        if (!a.starts_with('-')) continue;
        a.remove_prefix(a.starts_with("--") ? 2 : 1);
        if (a == name) return args[i + 1];
    }
    return std::nullopt;
}

// The value of the environment variable name, empty when it is not set.
std::string environment(const char* name) { return qEnvironmentVariable(name).toStdString(); }

// What names the display and the platform the application opens its
// windows with, as "DISPLAY=':0'", one after another; empty when nothing
// does.
std::string display_named(const std::vector<std::string>& args) {
    std::string named;
    auto add = [&named](std::string_view what, const std::string& value) {
        if (value.empty()) return;
        named += std::string(named.empty() ? "" : ", ") + std::string(what) + "='" + value + "'";
    };
    add("-platform", qt_option_value(args, "platform").value_or(""));
    add("-display", qt_option_value(args, "display").value_or(""));
    add("QT_QPA_PLATFORM", environment("QT_QPA_PLATFORM"));
    add("DISPLAY", environment("DISPLAY"));
    add("WAYLAND_DISPLAY", environment("WAYLAND_DISPLAY"));
    return named;
}

// The message of a platform that did not start, made before the
// application tries; the message handler below writes it.
std::string platform_failure_message;
QtMessageHandler handler_before_report = nullptr;

// Qt's messages while the application is made, passed on once it is made:
// when the platform does not start they are Qt's account of the display
// (that it cannot connect, which plugins it tried), which the one line
// names, and they are dropped with the process.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString message;
};
std::vector<HeldMessage> held_messages;

void report_platform_failure(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        held_messages.push_back({type, context.category ? context.category : "", message});
        return;
    }
    // The only fatal end while the application is made: no platform
    // started. Nothing is open yet, so nothing is lost by ending here.
    std::fputs(platform_failure_message.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void pass_on_held_messages() {
    for (const HeldMessage& held : held_messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
        handler_before_report(held.type, context, held.message);
    }
    held_messages.clear();
}

// How to open the document named like an option: nothing when name names
// none that the program would open.
std::string how_to_open(const std::string& name) {
    if (!doc_command_line_document(name)) return {};
    return "To open the document " + name + ", write 'vornpad -- " + name + "' or 'vornpad ./" + name + "'.\n";
}

}  // namespace

size_t app_options_end(const std::vector<std::string>& args) {
    return size_t(std::find(args.begin(), args.end(), "--") - args.begin());
}

std::vector<std::string> app_names_after_options(const std::vector<std::string>& args) {
    const size_t end = app_options_end(args);
    if (end == args.size()) return {};
    return std::vector<std::string>(args.begin() + std::ptrdiff_t(end) + 1, args.end());
}

std::optional<int> app_answer_options(const std::vector<std::string>& args, QtOptions qt, std::ostream& out,
                                      std::ostream& err) {
    const size_t end = app_options_end(args);
    for (size_t i = 0; i < end; ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            out << usage;
            return 0;
        }
        if (a == "--version") {
            out << "Vornpad " << VORNPAD_VERSION << "\n";
            return 0;
        }
    }
    for (size_t i = 0; i < end; ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a.front() != '-' || is_own_option(a)) continue;
        if (qt == QtOptions::still_there) {
            if (const std::optional<int> words = qt_option_words(a)) {
                i += size_t(*words) - 1;
                continue;
            }
        }
        err << "vornpad: unknown option '" << a << "'\n";
        const std::string open = how_to_open(a);
        err << (open.empty() ? "Try 'vornpad --help'.\n" : open);
        return 2;
    }
    return std::nullopt;
}

std::optional<bool> app_desktop_option(const std::vector<std::string>& args) {
    const size_t end = app_options_end(args);
    for (size_t i = 0; i < end; ++i) {
        if (args[i] == "--register-desktop") return true;
        if (args[i] == "--unregister-desktop") return false;
    }
    return std::nullopt;
}

std::optional<int> app_refuse_without_display(const std::vector<std::string>& args, std::ostream& err) {
    if (!display_named(args).empty()) return std::nullopt;
    err << "vornpad: cannot open a window: no display is named (DISPLAY and WAYLAND_DISPLAY are not set)\n";
    return 1;
}

DisplayFailureReport::DisplayFailureReport(const std::vector<std::string>& args) {
    platform_failure_message = "vornpad: cannot open a window: the display named cannot be opened (" + display_named(args) + ")\n";
    handler_before_report = qInstallMessageHandler(report_platform_failure);
}

DisplayFailureReport::~DisplayFailureReport() {
    qInstallMessageHandler(handler_before_report);
    pass_on_held_messages();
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
    constexpr qint64 tick_ms = 10;
    bool given = false;
    const qint64 asked = qEnvironmentVariableIntValue("VORNPAD_EVENT_GAPS", &given);
    const qint64 reported_ms = given && asked > 0 ? asked : 100;
    auto* timer = new QTimer(QCoreApplication::instance());
    auto clock = std::make_shared<QElapsedTimer>(), since = std::make_shared<QElapsedTimer>();
    auto longest = std::make_shared<qint64>(0);
    clock->start();
    since->start();
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const qint64 gap = clock->restart() - tick_ms;
        if (gap > *longest) *longest = gap;
        if (gap > reported_ms)
            std::fprintf(stderr, "event gap %lld ms, ended %.1f s after the start\n", static_cast<long long>(gap),
                         double(since->elapsed()) / 1000.0);
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [=] {
        std::fprintf(stderr, "longest event gap %lld ms\n", static_cast<long long>(*longest));
    });
    timer->start(int(tick_ms));
}

}  // namespace vp
