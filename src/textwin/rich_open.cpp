/*
 * Finds, raises or creates rich text windows, and translates menu commands into what the editor
 * can carry out. An open request first looks in the shared registry for a window of the same
 * object; failing that, a new window is built and its creation event delivered, and the window
 * counts as open only if it then has a registry record. Copying an object's text goes the same way
 * through a hidden window that is destroyed afterwards. The focus functions read and replace the
 * registry's focused-window record.
 */
#include "textwin/rich_open.h"

#include <QApplication>
#include <QPointer>

#include <array>

#include "formats/command_ids.h"
#include "platform/rtf.h"
#include "store/access.h"
#include "textwin/context.h"
#include "textwin/rich_format.h"
#include "textwin/rich_window.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/hyper_editor.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr int32_t msg_undo = 199;
constexpr int32_t msg_cut = 768;
constexpr int32_t msg_copy = 769;
constexpr int32_t msg_paste = 770;
constexpr int32_t msg_clear = 771;

struct CommandValue {
    int32_t command;
    int32_t value;
};

constexpr std::array<CommandValue, 5> menu_native_{{
    {mid_undo, msg_undo},
    {mid_cut, msg_cut},
    {mid_copy, msg_copy},
    {mid_paste, msg_paste},
    {mid_delete, msg_clear},
}};

// Spelled out pair by pair because the alignment values run left 1, right 2, centre 3, which is
// not the menu's order.
constexpr std::array<CommandValue, 3> menu_align_{{
    {mid_align_left, rtf_align_left},
    {mid_align_center, rtf_align_centre},
    {mid_align_right, rtf_align_right},
}};

struct StyleRow {
    int32_t command;
    RichStyle style;
};
// Plain's mask 15 (1 + 2 + 4 + 8) names all four properties and its effects 0 switch them off;
// Bold's {1, 1} switches bold on and leaves the other three alone.
constexpr std::array<StyleRow, 5> menu_style_{{
    {mid_rich_plain, {15, 0}},
    {mid_rich_bold, {1, 1}},
    {mid_rich_italic, {2, 2}},
    {mid_rich_underline, {4, 4}},
    {mid_rich_strike_out, {8, 8}},
}};

// The result is again a command, so an editing item takes two lookups: mid_rich_cut gives mid_cut
// here, which menu_native_ turns into 768. Find and Insert have no row there.
constexpr std::array<CommandValue, 6> pass_popupmenu_{{
    {mid_rich_cut, mid_cut},
    {mid_rich_copy, mid_copy},
    {mid_rich_paste, mid_paste},
    {mid_rich_delete, mid_delete},
    {mid_rich_find, mid_find_text},
    {mid_rich_insert, mid_insert},
}};

template <size_t N>
std::optional<int32_t> lookup(const std::array<CommandValue, N>& table, int32_t command) {
    for (const CommandValue& row : table)
        if (row.command == command) return row.value;
    return std::nullopt;
}

// Step 2 of rich_open: the open window of the object, raised, its record
// moved to the end of the registry.
std::optional<RichWindow*> raise_rich_object_window(TextwinContext& p, uint16_t obj_id) {
    // Matches on the object id alone, so a plain text window of the object is found too. File
    // windows all have id 0, which the caller must keep out.
    const TextWindowRec* found = p.registry.tw_inst.first([obj_id](const TextWindowRec& r) { return r.object_id == obj_id; });
    if (!found) return std::nullopt;
    // Copied first, because found points at the record about to be removed.
    const TextWindowRec moved = *found;
    p.registry.tw_inst.remove_this(found);
    p.registry.tw_inst.append(moved);
    QWidget* w = moved.window;
    const FocusedTwRec* focused = p.registry.focused_tw.first();
    // A null inside the optional means the request is dealt with and no new window may be opened;
    // nullopt means no window was found. The record has moved to the end even here.
    if (!w || (focused && focused->window == w)) return nullptr;
    w->update();
    w->raise();
    w->activateWindow();
    if (RichWindow* rich = rich_window_of(w)) {
        rich->control().setFocus();
        return rich;
    }
    if (TextWindow* t = tw_window_of(w)) t->editor().setFocus();
    return nullptr;
}

// A hidden window on the object's stored text; null when the object does
// not exist.
RichWindow* hidden_window(TextwinContext& p, uint16_t obj_id) {
    // rich_open checks only ids other than 0 and takes 0 for a file window, so the object is
    // looked up here for every id.
    if (!doc_first_object(p.doc, obj_id)) return nullptr;
    return rich_open(p, obj_id, "", rich_mode_hidden);
}

}  // namespace

std::optional<int32_t> rich_native_of_command(int32_t command) { return lookup(menu_native_, command); }

std::optional<int32_t> rich_alignment_of_command(int32_t command) { return lookup(menu_align_, command); }

std::optional<RichStyle> rich_style_of_command(int32_t command) {
    for (const StyleRow& row : menu_style_)
        if (row.command == command) return row.style;
    return std::nullopt;
}

std::optional<int32_t> rich_main_command_of_popup(int32_t command) { return lookup(pass_popupmenu_, command); }

void rich_send_edit_message(QTextEdit& control, int32_t message) {
    switch (message) {
    case msg_undo: control.undo(); return;
    case msg_cut: control.cut(); return;
    case msg_copy: control.copy(); return;
    case msg_paste: control.paste(); return;
    case msg_clear: {
        // Edits through a QTextCursor go straight to the document and ignore the editor's
        // read-only state.
        if (control.isReadOnly()) return;
        QTextCursor c = control.textCursor();
        // At the end of the text the move fails, the selection stays empty and nothing is removed.
        if (!c.hasSelection()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        control.setTextCursor(c);
        return;
    }
    default: return;
    }
}

RichWindow* rich_open(TextwinContext& p, uint16_t obj_id, const std::string& source, int32_t mode) {
    if (mode != rich_mode_hidden && obj_id != 0)
        if (std::optional<RichWindow*> raised = raise_rich_object_window(p, obj_id)) return *raised;
    if (obj_id != 0 && !doc_first_object(p.doc, obj_id)) return nullptr;
    // Delivering the creation event can destroy the window; the QPointer then turns null instead
    // of dangling.
    QPointer<RichWindow> w = new RichWindow(p, app_main_window(p), obj_id, mode, source);
    w->create();
    // A file that cannot be read leaves no window.
    if (!w || !tw_record_of(p, w)) {
        if (w) w->destroy_now();
        return nullptr;
    }
    return w;
}

std::optional<std::string> rich_copy_text(TextwinContext& p, uint16_t obj_id) {
    RichWindow* w = hidden_window(p, obj_id);
    if (!w) return std::nullopt;
    // The RTF writer takes only what the cursor selects, so the whole text is selected first.
    w->control().selectAll();
    std::string rtf = rtf_write_selection(w->control().textCursor());
    w->destroy_now();
    return rtf;
}

RichSelection rich_get_selection(const QTextEdit& control) {
    // Start is never above end, whichever way the user selected; with a bare caret both are its
    // position.
    const QTextCursor c = control.textCursor();
    return RichSelection{c.selectionStart(), c.selectionEnd(), rtf_selected_text(c)};
}

void rich_set_focused(TextwinContext& p, int32_t mode, RichWindow& w) {
    if (mode == rich_mode_hidden) return;
    // Cleared first so that one record remains, as readers take only the first.
    p.registry.focused_tw.clear();
    p.registry.focused_tw.append(FocusedTwRec{&w, tw_kind_rich_text});
}

void rich_restore_focus(TextwinContext& p) {
    // A label box record ends the search even when its window is null.
    if (const TextboxInstRec* box = p.registry.textbox_inst.first()) {
        if (box->window) box->window->setFocus();
        return;
    }
    if (!p.registry.modaldlg_inst.empty() || !p.registry.modelessdlg_inst.empty()) return;
    if (const FocusedTwRec* f = p.registry.focused_tw.first(); f && f->window) {
        if (RichWindow* rich = rich_window_of(f->window)) rich->control().setFocus();
        else if (TextWindow* t = tw_window_of(f->window)) t->editor().setFocus();
    }
}

}  // namespace vp
