// The menu commands of the plain text windows: the recorder, Repeat, the
// context menu's items, the window's own commands and the forwarding of
// the rest to the main window.
#include <QFileInfo>

#include "files/file_dialogs.h"
#include "files/file_io.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/message_box.h"
#include "store/current_document.h"
#include "textwin/context.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/tw_commands.h"
#include "textwin/tw_save.h"
#include "textwin/tw_search.h"
#include "platform/choosers.h"
#include "util/paths.h"
#include "util/format.h"
#include "util/tool_tip.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr std::string_view close_before_save = "Close all Textwindows before Save";
constexpr std::string_view replace_question_format = "File %s already exists. Replace it?";

// pass_popupmenu_: the context menu's items and the commands they stand for.
std::optional<int32_t> main_command_of_popup(int32_t id) {
    switch (id) {
    case mid_text_cut: return mid_cut;
    case mid_text_copy: return mid_copy;
    case mid_text_paste: return mid_paste;
    case mid_text_delete: return mid_delete;
    case mid_text_spell_check: return mid_spell_check;
    case mid_text_find: return mid_find_text;
    case mid_text_replace: return mid_replace_text;
    case mid_text_insert: return mid_insert;
    default: return std::nullopt;
    }
}

bool save_file(TextwinContext& p, TextWindow& w) {
    const std::string name = w.title();
    if (!tw_write_file(p, w, name)) return true;
    w.editor().clear_modified();
    msgbox_note_utf8(util_format_name("File %s is saved to disk", name));
    return true;
}

bool save_file_as(TextwinContext& p, TextWindow& w) {
    FileChoice choice;
    choice.kind = FileChoice::Kind::save;
    choice.title = "Save as Filename:";
    choice.initial_name = "*.txt";
    choice.filters = {{"*.txt", "*.txt"}};
    if (const std::optional<CurrentDocument> doc = file_current_document(p))
        choice.directory = path_from_qstring(QFileInfo(path_to_qstring(doc->name)).absolutePath());
    const std::optional<std::string> chosen = file_choosers(p).choose_file(choice);
    if (!chosen) return true;
    const std::string name = choosers_add_extension(*chosen, "*.txt");
    if (file_exists(name) && msgbox_ask_utf8(choice.title, util_format_name(replace_question_format, name),
                                             MsgIcon::question, MsgButtons::yes_no, 1) != msg_answer_yes)
        return true;
    if (!tw_write_file(p, w, name)) return true;
    w.editor().clear_modified();
    // Later Saves write to the new name (kept in its own case: file names
    // are case-sensitive here).
    w.set_file_title(name);
    return true;
}

// A change the editor refused because the window is read-only.
bool changed(TextwinContext& p, TextWindow& w, bool done) {
    if (!done) {
        tw_report_read_only();
        return true;
    }
    tw_note_edit(p, &w);
    return true;
}

// Save and Save As: a file window writes its file (an untitled one asks
// for a name), an object's window says its text is saved with the
// document; nothing when the command goes on to the main window.
std::optional<bool> save_command(TextwinContext& p, TextWindow& w, int32_t id) {
    const TextWindowRec* rec = tw_record_of(p, &w);
    const bool file_window = rec && rec->object_id == 0;
    const bool object_window = rec && rec->object_id != 0;
    if (id == mid_save && file_window && w.title().ends_with("untitled.txt"))
        return w.deliver(Event::menu(mid_save_as));
    if (file_window) return id == mid_save ? save_file(p, w) : save_file_as(p, w);
    if (object_window) {
        msgbox_note(close_before_save);
        return true;
    }
    return std::nullopt;
}

// The window's own commands (cases 4 and 5); nothing when the command
// goes on to the main window.
std::optional<bool> own_command(TextwinContext& p, TextWindow& w, int32_t id) {
    HyperEditor& ed = w.editor();
    const TextWindowRec* rec = tw_record_of(p, &w);
    const bool object_window = rec && rec->object_id != 0;
    switch (id) {
    case mid_new: app_send_menu_command(p, mid_hypertext_editor); return true;
    case mid_save:
    case mid_save_as: return save_command(p, w, id);
    case mid_cut: return changed(p, w, ed.cut_selection());
    case mid_copy: ed.copy(); return true;
    case mid_paste: return changed(p, w, ed.paste_clipboard());
    case mid_delete:
        if (!ed.delete_forward()) tw_report_read_only();
        return true;
    case mid_select_texts:
        ed.select_whole_text();
        return true;
    case mid_undo:
        if (ed.isReadOnly()) return changed(p, w, false);
        ed.undo();
        return changed(p, w, true);
    case mid_redo:
        if (ed.isReadOnly()) return changed(p, w, false);
        ed.redo();
        return changed(p, w, true);
    case mid_find_text: tw_search_dialog(w); return true;
    case mid_find_next: tw_search_again(w); return true;
    case mid_replace_text:
        if (ed.isReadOnly()) return changed(p, w, false);
        if (tw_replace_dialog(w)) tw_note_edit(p, &w);
        return true;
    case mid_promote:
        if (!ed.textCursor().hasSelection() || !object_window) return std::nullopt;
        if (ed.isReadOnly()) return changed(p, w, false);
        return tw_promote(p, w) ? std::optional<bool>(true) : std::nullopt;
    case mid_upper_case: return changed(p, w, ed.upper_case());
    case mid_lower_case: return changed(p, w, ed.lower_case());
    case mid_sort:
        if (!ed.textCursor().hasSelection()) return std::nullopt;
        if (ed.isReadOnly()) return changed(p, w, false);
        return tw_sort(p, w) ? std::optional<bool>(true) : std::nullopt;
    case mid_hyperlink_to_object: return tw_hyperlink_to_object(p, w);
    case mid_edit_hyperlink: return tw_edit_hyperlink(p, w) ? std::optional<bool>(true) : std::nullopt;
    case mid_delete_hyperlink: return tw_delete_hyperlink(p, w);
    case mid_delete_all_hyperlinks: return tw_delete_all_hyperlinks(p, w);
    default: return std::nullopt;
    }
}

}  // namespace

bool tw_menu_command(TextwinContext& p, TextWindow& w, const Event& e) {
    const int32_t id = e.menu_id;
    // 1. The recorder.
    p.services.tool_tip->tip_resume();
    if (id != mid_repeat) {
        p.registry.prev_cmd.clear();
        p.registry.prev_cmd.append(PrevCmdRec{id});
    }
    // 2. Repeat.
    if (id == mid_repeat) {
        if (const std::optional<int32_t> last = app_prev_command(p)) {
            Event again = e;
            again.menu_id = *last;
            return w.deliver(again);
        }
    }
    // 3. The context menu's items stand for main-menu commands.
    if (const std::optional<int32_t> main_id = main_command_of_popup(id)) {
        Event again = e;
        again.menu_id = *main_id;
        return w.deliver(again);
    }
    // 4, 5. The window's own commands.
    if (id != mid_repeat)
        if (const std::optional<bool> answered = own_command(p, w, id)) return true;
    // 7. Everything else is the main window's.
    app_send_menu_command(p, id);
    return true;
}

}  // namespace vp
