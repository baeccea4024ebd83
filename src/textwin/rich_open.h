// Opening and raising the rich text windows, the hidden windows of the two
// services (an object's rich text as plain text, and as RTF for the
// export), the focus bookkeeping around them and the command tables of the
// windows.
//
// The registry is shared with the plain text windows: a rich window is the
// record tw_inst_(window, object id, 7), 0 for a file window, and the
// focused rich window is focused_tw_(window, 7).
#pragma once

#include <QTextEdit>

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

struct TextwinContext;
class RichWindow;

// menu_native_: the Edit commands the editor carries out itself, as the
// editor messages they stand for (199 undo, 768 cut, 769 copy, 770 paste,
// 771 clear).
std::optional<int32_t> rich_native_of_command(int32_t command);
// menu_align_: Align > Left, Center, Right as paragraph alignments (1 left,
// 2 right, 3 centre).
std::optional<int32_t> rich_alignment_of_command(int32_t command);
// menu_style_: the context menu's Plain, Bold, Italic, Underline and
// Strike-out as a character-format mask and effects.
struct RichStyle {
    uint32_t mask = 0;
    uint32_t effects = 0;
};
std::optional<RichStyle> rich_style_of_command(int32_t command);
// pass_popupmenu_: the context menu's items that stand for main-menu
// commands.
std::optional<int32_t> rich_main_command_of_popup(int32_t command);

// Sends the editor one of its messages: 199 undo, 768 cut, 769 copy, 770
// paste, 771 clear (the selection; a caret deletes the next character).
void rich_send_edit_message(QTextEdit& control, int32_t message);

// Opens a rich window: with obj_id the object's rich text (title: its ID
// text as given in source), with 0 the file named source. A visible
// window of the object that is open already (whatever its kind) is raised
// instead and its record moved to the end of the registry; nothing when it
// is the focused text window already. Mode 11 makes a hidden window,
// always a new one. Null when nothing was opened or raised, or the file
// cannot be read.
RichWindow* rich_open(TextwinContext& p, uint16_t obj_id, const std::string& source, int32_t mode);

// Object obj_id's whole stored rich text with its formatting, as the editor
// copies it (RTF); nothing when the object does not exist.
std::optional<std::string> rich_copy_text(TextwinContext& p, uint16_t obj_id);

// The editor's selection: its start and end and its plain text.
struct RichSelection {
    int start = 0;
    int end = 0;
    std::string text;
};
RichSelection rich_get_selection(const QTextEdit& control);

// Records a visible window as the focused text window.
void rich_set_focused(TextwinContext& p, int32_t mode, RichWindow& w);
// Gives the focus back after a hidden window went: to the label box when
// one is open, else to the focused text window when no dialog is open.
void rich_restore_focus(TextwinContext& p);

}  // namespace vp
