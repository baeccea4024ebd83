// The program's first use and its registration with the user's desktop.
//
// At the first start in a program directory the empty index of the user's
// own checklists is made, and the spelling checker builds the index of its
// word list where there is none yet.
//
// The registration is made with the desktop's own tools (xdg-utils), for
// the user who runs it, and changes nothing outside the user's home:
// xdg-desktop-menu puts a desktop entry that starts this program into the
// desktop's program menu, and xdg-mime installs the document type
// text/x-vornpad (files ending in ".vrn") and makes this program the one
// that opens it. The desktop entry is filled from the shipped template
// "vornpad.desktop.in", whose markers P1 and P2 stand for the program's path
// and its icon's path, and is kept in the program directory. The removal
// takes out what the registration put in. The tools run directly with
// their arguments, never through a shell.
//
// A tool that ends without an error has not always done its work (the
// xdg-utils of Debian 12 give up in a home folder whose path holds a blank,
// and still end without one), so each step is checked afterwards: the menu
// entry and the document type are in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share), and "xdg-mime query default
// text/x-vornpad" names the program's entry; after the removal, the entry
// and the document type are gone. A step that did not take is reported as
// failed, naming what was not set up and what the tool said.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

struct FilesContext;

inline constexpr std::string_view desktop_entry_template = "vornpad.desktop.in";
inline constexpr std::string_view desktop_entry_file = "org.vornpad.Vornpad.desktop";
inline constexpr std::string_view mime_package_file = "vornpad-mime.xml";
inline constexpr std::string_view program_icon_file = "vornpad.svg";
inline constexpr std::string_view document_mime_type = "text/x-vornpad";
inline constexpr std::string_view user_checklist_index = "userlist.kba";

enum class DesktopToolResult {
    done,     // the tool ran and succeeded
    missing,  // no such tool on the path
    failed,   // it did not start, did not end or answered a failure
};
struct DesktopToolRun {
    DesktopToolResult result = DesktopToolResult::failed;
    std::string output;  // what the tool wrote on its standard output
    std::string errors;  // and on its error output
};
// Runs the tool found on the path with the arguments and waits for its end,
// keeping what it writes.
DesktopToolRun file_run_desktop_tool(const std::string& tool, const std::vector<std::string>& args);

// The first-use steps: "userlist.kba" made empty when missing (a failure is
// reported, and the steps go on), then the spelling index where there is
// none (one there is read or rebuilt by the load, as at every start).
void file_first_run_setup(FilesContext& p);

// The template's text with every P1 replaced by the program's path and
// every P2 by the icon's, each written as a desktop entry needs it (the
// program quoted as one argument of its Exec line).
std::string file_fill_desktop_entry(std::string_view text, const std::string& program, const std::string& icon);

// With flag 1: fills the template for program and puts the entry into the
// desktop's menu. A tool that is not installed is named with its package
// (platform/external_tools.h); a template that cannot be read, an entry that
// cannot be written, a failed tool and an entry the tool did not put in the
// menu are reported. True when the entry is in the menu; flag 0 does nothing
// (true).
bool file_create_program_group(FilesContext& p, int32_t flag, const std::string& program);
// With flag 1: installs the document type and makes the program's desktop
// entry the one that opens it. A tool that is not installed is named with
// its package; a failed tool and a step that did not take are reported.
// True when both steps took; flag 0 does nothing (true).
bool file_register_file_type(FilesContext& p, int32_t flag);
// Takes the program's menu entry and the document type out of the user's
// desktop again; once the entry is out of the menu, the entry the
// registration filled in the program directory goes too, with the ".BAK"
// copy a later registration kept of it. True when both are gone.
bool file_unregister_desktop(FilesContext& p);

}  // namespace vp
