// The platform's standard choosers that the commands ask for: the file
// dialog (open a file or save a file), the font dialog and the printer
// set-up.
//
// Both go through one replaceable service, so that tests and anything else
// that must not wait for a user can put their own in its place.
#pragma once

#include <QFont>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vp {

// The texts are the program's 8-bit text; the folder and the name chosen
// are names of the system, held as UTF-8 (formats/codec.h).
struct FileChoice {
    enum class Kind { open, save } kind = Kind::open;
    std::string title;
    // The initial file name; the filter whose pattern equals it is selected
    // first (the first filter when none does).
    std::string initial_name;
    // (description, pattern) pairs, in order.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string directory;
};

class PlatformChoosers {
public:
    virtual ~PlatformChoosers() = default;
    // The full name of one file, or nothing when the user cancelled. A name
    // typed without an extension gets that of the selected filter. A save
    // chooser does not ask before an existing file is replaced: the caller
    // asks, on the name it will write in the end.
    virtual std::optional<std::string> choose_file(const FileChoice& choice) = 0;
    // The set-up of the program's printer (platform/printing.h) for pages 1
    // to 1, a file allowed: the number of copies chosen, or nothing when the
    // user cancelled. The printer chosen stays the program's printer.
    virtual std::optional<int32_t> choose_print_setup() = 0;
    // A font of the screen's fonts, starting from initial; nothing when
    // the user cancelled.
    virtual std::optional<QFont> choose_font(const QFont& initial) = 0;
};

// The help pages F1 opens in the choosers (platform/window_help.h): the
// files' page, the Print page and the Font page.
inline constexpr int32_t file_chooser_help_topic = 551;
inline constexpr int32_t print_setup_help_topic = 106;
inline constexpr int32_t font_chooser_help_topic = 335;

// The real choosers: QFileDialog, QPrintDialog and QFontDialog.
class QtChoosers final : public PlatformChoosers {
public:
    std::optional<std::string> choose_file(const FileChoice& choice) override;
    std::optional<int32_t> choose_print_setup() override;
    std::optional<QFont> choose_font(const QFont& initial) override;
};

// The index of the filter selected first: the one whose pattern equals the
// initial name, else 0.
size_t choosers_initial_filter(const FileChoice& choice);
// The filter as the file dialog shows and applies it: a description that
// does not carry its pattern in parentheses ("Vorn Files(*.vrn)" does) gets
// it added ("Richtext file (*.rtf)"), so that the dialog lists the files of
// the pattern rather than those named like the description's words.
std::string choosers_name_filter(const std::string& description, const std::string& pattern);
// The name with the extension of the filter pattern ("*.txt" gives ".txt")
// added when its file part has no extension.
std::string choosers_add_extension(const std::string& name, const std::string& pattern);

}  // namespace vp
