#include "app/process_setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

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

}  // namespace

std::optional<int> app_answer_options(const std::vector<std::string>& args, bool refuse_unknown, std::ostream& out,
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
    if (!refuse_unknown) return std::nullopt;
    for (const std::string& a : args) {
        if (a.size() > 1 && a.front() == '-') {
            err << "vornpad: unknown option '" << a << "'\nTry 'vornpad --help'.\n";
            return 2;
        }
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
    p.program_dir = app_resolve_program_dir();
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
