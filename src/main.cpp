// The program entry: its own options, the application object, then the
// program's goal.
#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/process_setup.h"

namespace {

std::vector<std::string> arguments_after_path(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
    // --help, --version and an unknown option answer without a display.
    if (std::optional<int> done = vp::app_answer_options(arguments_after_path(argc, argv),
                                                         vp::QtOptions::still_there, std::cout, std::cerr))
        return *done;
    // The desktop registration needs no display either.
    if (std::optional<bool> add = vp::app_desktop_option(arguments_after_path(argc, argv))) {
        QCoreApplication core(argc, argv);
        return vp::app_desktop_registration(*add);
    }
    vp::app_ignore_file_size_signal();
    // The application takes its own options (-platform, -style, ...) out of
    // argv; anything else that looks like an option is refused.
    QApplication app(argc, argv);
    if (std::optional<int> bad = vp::app_answer_options(arguments_after_path(argc, argv), vp::QtOptions::taken_out,
                                                        std::cout, std::cerr))
        return *bad;
    vp::app_watch_event_gaps();
    // The arguments as the system gave them: Qt would read a name that is
    // not UTF-8 as another name.
    return vp::app_goal(arguments_after_path(argc, argv));
}
