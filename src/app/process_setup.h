// The set-up of the program's process before its window opens: the options
// it answers itself on the command line, and the signals it handles.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vp {

// Whether Qt's own options (-platform NAME, -style NAME, -reverse, ...) may
// still be among the arguments: before the application is made they are,
// and pass with their values; the application takes out those it knows.
enum class QtOptions { still_there, taken_out };

// The options are the arguments (after the program's path) before the
// first "--", which ends them: every argument after it is a document's
// name, whatever it looks like. The number of options among args.
size_t app_options_end(const std::vector<std::string>& args);
// The arguments after the "--" that ends the options; none without it.
std::vector<std::string> app_names_after_options(const std::vector<std::string>& args);

// Answers the program's own options among args (the arguments after the
// program's path): "--help" prints the usage to out and "--version" the
// version, each giving exit status 0. Any other option that starts with
// '-' and is neither an option of the program's nor, while they are still
// there, one of Qt's is reported on err as an unknown option, giving status
// 2; when it names a document the program would open, the report says how
// to open it. So a mistyped option is reported before anything needs a
// display. Nothing when the program is to start; the other arguments are
// the document to open.
std::optional<int> app_answer_options(const std::vector<std::string>& args, QtOptions qt, std::ostream& out,
                                      std::ostream& err);

// Whether the options among args ask to register the program with the
// user's desktop ("--register-desktop": true) or to remove that
// registration ("--unregister-desktop": false); nothing when they ask
// neither.
std::optional<bool> app_desktop_option(const std::vector<std::string>& args);

// Where no display is named at all (neither DISPLAY nor WAYLAND_DISPLAY is
// set, and no platform is named by QT_QPA_PLATFORM or by a "-platform"
// among the options args), no window can open: says so on err in one line
// and answers the exit status 1. Nothing when the program can go on.
std::optional<int> app_refuse_without_display(const std::vector<std::string>& args, std::ostream& err);

// While it lives (around the making of Qt's application), a platform that
// cannot start (a display that cannot be reached) ends the process with a
// one-line message naming the display and the exit status 1, where Qt would
// abort with its own advice. Qt's other messages are held meanwhile and
// passed on once the application is made.
class DisplayFailureReport {
public:
    // args: the arguments after the program's path.
    explicit DisplayFailureReport(const std::vector<std::string>& args);
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport&) = delete;
    DisplayFailureReport& operator=(const DisplayFailureReport&) = delete;
};

// Registers the program with the user's desktop (its menu entry, and the
// document type opened by it), or removes the registration; the program
// directory is the one a start would use. Answers the exit status: 0 when
// every step succeeded, 1 otherwise (each failure is reported).
int app_desktop_registration(bool add);

// A write beyond the file-size limit then fails with an error that the
// save reports, instead of ending the program with SIGXFSZ and losing the
// unsaved document.
void app_ignore_file_size_signal();

// A developer's measure of whether the program keeps answering: with the
// environment variable VORNPAD_EVENT_GAPS set, a timer of the main thread
// ticks every 10 ms, and each wait between two ticks longer than 100 ms, or
// the number of milliseconds the variable holds, (a time in which the
// program took no events) is written to the standard error stream as it
// ends (with the seconds since the start), the longest when the program
// ends.
void app_watch_event_gaps();

}  // namespace vp
