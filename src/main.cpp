// The program entry: its own options, the application object, then the
// program's goal.
#include <QApplication>

#include <iostream>
#include <memory>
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
    const std::vector<std::string> given = arguments_after_path(argc, argv);
    // --help, --version and an unknown option answer without a display.
    if (std::optional<int> done = vp::app_answer_options(given, vp::QtOptions::still_there, std::cout, std::cerr))
        return *done;
    // The desktop registration needs no display either.
    if (std::optional<bool> add = vp::app_desktop_option(given)) {
        QCoreApplication core(argc, argv);
        return vp::app_desktop_registration(*add);
    }
    if (std::optional<int> none = vp::app_refuse_without_display(given, std::cerr)) return *none;
    vp::app_ignore_file_size_signal();
    // The application sees the options alone (the arguments before "--")
    // and takes its own (-platform, -style, ...) out of them; anything else
    // that looks like an option is refused. A name after "--" is left alone
    // even where it looks like one of Qt's options.
    int options_argc = int(vp::app_options_end(given)) + (argc > 0 ? 1 : 0);
    std::unique_ptr<QApplication> app;
    {
        vp::DisplayFailureReport report(given);
        app = std::make_unique<QApplication>(options_argc, argv);
    }
    std::vector<std::string> names = arguments_after_path(options_argc, argv);
    if (std::optional<int> bad = vp::app_answer_options(names, vp::QtOptions::taken_out, std::cout, std::cerr))
        return *bad;
    const std::vector<std::string> after = vp::app_names_after_options(given);
    names.insert(names.end(), after.begin(), after.end());
    vp::app_watch_event_gaps();
    // The arguments as the system gave them: Qt would read a name that is
    // not UTF-8 as another name.
    return vp::app_goal(names);
}
