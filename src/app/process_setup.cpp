#include "app/process_setup.h"

#include <csignal>

namespace vp {

namespace {

constexpr const char* usage =
    "Usage: vornpad [OPTION] [FILE.vrn]\n"
    "Develop ideas as diagrams. Opens FILE.vrn, or else the document opened last.\n"
    "\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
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

void app_ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vp
