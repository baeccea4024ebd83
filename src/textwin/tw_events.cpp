// The handler of the plain text windows, tw_eh: every event but the menu
// commands (textwin/tw_commands.cpp), in the order its cases are tried.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QMimeData>

#include "files/file_io.h"
#include "files/furniture_service.h"
#include "files/spelling_service.h"
#include "furniture/label_box.h"
#include "marking/marked_items.h"
#include "objects/object_cache.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/menus.h"
#include "platform/message_box.h"
#include "properties/outside_services.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/current_document.h"
#include "store/edit.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "textwin/context.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/tw_commands.h"
#include "textwin/tw_save.h"
#include "util/numbers.h"
#include "util/tool_tip.h"
#include "view/view_redraw.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr uint16_t flag_drop_text = 0x0400;
constexpr int32_t context_menu_text = 10672;

void announce_focus(TextwinContext& p) { gui_announce(p, gui_focus); }

bool is_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Case 6: the caret's row, column and position in the status window.
void show_caret_place(TextwinContext& p, TextWindow& w) {
    FurnitureService* f = p.services.furniture;
    if (!f) return;
    const auto [row, col] = w.editor().line_col();
    f->status_show_window_text(&w, "Row=" + std::to_string(row) + "  Col=" + std::to_string(col) +
                                       "  Pos=" + std::to_string(w.editor().caret()));
}

// Case 4: the word before the typed blank is tested; a word the checker
// rejects becomes a field without hidden text (a spelling mark).
void check_typed_word(TextwinContext& p, TextWindow& w) {
    SpellingService* spelling = p.services.spelling;
    if (!spelling) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    HyperEditor& ed = w.editor();
    const int32_t p0 = ed.caret();
    ed.caret_left();
    ed.caret_left();
    std::string word = " ";
    if (ed.select_word()) {
        const auto [start, end] = ed.selection();
        word = ed.range_text(start, end);
    }
    // The checker's words are Windows-1252: a word of a UTF-8 window that
    // it cannot hold is passed over, as Spell Check passes over it.
    const std::optional<std::string> held = ed.utf8() ? cp1252_of_utf8(word) : word;
    const std::optional<bool> accepted = held ? spelling->spell_check_word(ascii_lower(*held)) : std::nullopt;
    const bool marked = accepted && !*accepted && ed.make_field("");
    ed.go_to(marked ? p0 + 3 : p0);
}

// Case 18, step 7: a text that is a value brings the recomputation.
void recompute_if_value(TextwinContext& p, const std::string& text) {
    if ((!text.empty() && text[0] == '=') || util_text_to_real(text)) doc_auto_recompute(p);
}

// Case 18: an object's window gives its edited text back to the object as
// one undo step, with the window's place and the computation the text sets
// off, so that Undo gives back the file as it was before the edit; where
// the window of an unchanged text stood is remembered without being a
// change of the document.
void store_object_text(TextwinContext& p, TextWindow& w, uint16_t obj_id) {
    const bool modified = w.editor().is_modified();
    if (modified) menu_enable(p, mid_save, 1);
    std::optional<JRec> obj = doc_get_object(p.doc, obj_id);
    if (!obj) return;  // a window whose object has gone keeps nothing
    const std::string text = w.editor().stored_text();
    if (!modified || obj->ext == text) {
        tw_keep_place(p, w, obj_id);
        return;
    }
    obj->ext = text;
    obj->text_window_place = tw_window_layout(p, w);
    tw_store_object(p, *obj, "Change Text", [&] { recompute_if_value(p, text); });
}

// Case 17's question, asked by a changed file window.
TwCloseAnswer ask_save_file(TextWindow& w) {
    const std::string shown = ascii_lower(path_from_qstring(QFileInfo(path_to_qstring(w.title())).fileName()));
    const int answer = msgbox_ask_utf8("File Changed", "Save textfile " + shown + " ?", MsgIcon::question,
                                       MsgButtons::yes_no_cancel, 0);
    if (answer == msg_answer_yes) return TwCloseAnswer::yes;
    return answer == msg_answer_no ? TwCloseAnswer::no : TwCloseAnswer::cancel;
}

// Case 17, Yes: the window's text goes to its file (a failure is reported
// and the window keeps its text). The document's own source, once
// written, is newer than the document in memory.
TwCloseWrite write_on_close(TextwinContext& p, TextWindow& w, int32_t kind) {
    if (!tw_write_file(p, w, w.title())) return TwCloseWrite::failed;
    w.editor().clear_modified();
    if (kind != tw_kind_source) return TwCloseWrite::written;
    file_clear_document_changed(p);
    return TwCloseWrite::wrote_document;
}

// Case 17: a changed file window asks whether to write its file; true when
// it stays open (Cancel, or a write that failed: nothing is lost).
bool close_changed_file(TextwinContext& p, TextWindow& w, int32_t kind) {
    const TwCloseAnswer answer = ask_save_file(w);
    if (answer == TwCloseAnswer::cancel) return true;
    const TwCloseWrite written = answer == TwCloseAnswer::yes ? write_on_close(p, w, kind) : TwCloseWrite::written;
    if (written == TwCloseWrite::failed) return true;
    p.registry.tw_inst.remove_all([&w](const TextWindowRec& r) { return r.window == &w; });
    // The document is read again from the source just written.
    if (written == TwCloseWrite::wrote_document) app_send_menu_command(p, mid_reload);
    return false;
}

std::optional<bool> close_request(TextwinContext& p, TextWindow& w) {
    p.registry.focused_tw.clear();
    const TextWindowRec* rec = tw_record_of(p, &w);
    if (!rec) return std::nullopt;
    const bool modified = w.editor().is_modified();
    if (rec->object_id == 0) {
        if (!modified) {
            p.registry.tw_inst.remove_this(rec);
            return std::nullopt;
        }
        if (close_changed_file(p, w, rec->kind)) return true;
        return std::nullopt;
    }
    const uint16_t obj_id = rec->object_id;
    const std::optional<JRec> obj = doc_get_object(p.doc, obj_id);
    if (!modified && obj && obj->text_window_place == tw_window_layout(p, w)) {
        p.registry.tw_inst.remove_this(rec);
        return std::nullopt;
    }
    if (rec->kind != tw_kind_object_text) return std::nullopt;
    p.registry.tw_inst.remove_this(rec);
    store_object_text(p, w, obj_id);
    tw_note_stored(p, &w);
    return std::nullopt;
}

// Case 20: the window's own items, after the main menu's state was copied.
void prepare_menu(TextwinContext& p, TextWindow& w) {
    menu_tw_enable(p, mid_save, 1);
    menu_tw_enable(p, mid_save_as, 1);
    const TextWindowRec file_rec{&w, 0, tw_kind_text_file};
    if (!p.registry.tw_inst.first([&](const TextWindowRec& r) { return r == file_rec; })) {
        menu_tw_disable(p, mid_save);
        menu_tw_disable(p, mid_save_as);
    }
    menu_tw_disable(p, mid_open_hold);
    for (int32_t id = mid_recent_first; id <= mid_recent_last; ++id) menu_tw_disable(p, id);
    menu_tw_disable(p, mid_more_files);
    menu_tw_disable(p, mid_print);
    w.menus().menu_set_text(mid_undo, "Undo Text");
    const auto [can_undo, can_redo] = w.editor().undo_state();
    menu_tw_enable(p, mid_undo, can_undo);
    menu_tw_enable(p, mid_redo, can_redo);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    menu_tw_enable(p, mid_paste, clip && clip->hasText());
    menu_tw_enable(p, mid_delete, 1);
    const bool selected = w.editor().textCursor().hasSelection();
    for (int32_t id : {mid_cut, mid_copy, mid_promote, mid_upper_case, mid_lower_case, mid_sort})
        menu_tw_enable(p, id, selected);
}

// Case 3: Enter makes a new line, once for the press the window took;
// case 4: a space ends a word, which is checked while typing.
bool on_key_up(TextwinContext& p, TextWindow& w, const Event& e) {
    if (is_enter(e.key)) {
        if (w.take_enter_press()) w.editor().new_line();
        return true;
    }
    if (e.key == Qt::Key_Space && menu_is_checked(p, mid_check_while_typing)) check_typed_word(p, w);
    return false;
}

// Case 7: the right button opens the context menu; case 8: the left one
// tells the others which window edits.
bool on_mouse_up(TextwinContext& p, TextWindow& w, const Event& e) {
    if (e.buttons & mouse_right) {
        const QPoint at = w.editor().viewport()->mapToGlobal(e.point);
        const int id = menu_run_context(context_menu_text, &w, at, MenuPlace::right_aligned);
        if (id) w.deliver(Event::menu(id));
        return true;
    }
    announce_focus(p);
    return false;
}

// Cases 10, 11: the window edits now; a label box open meanwhile closes.
void on_get_focus(TextwinContext& p, TextWindow& w) {
    w.note_enter_press(false);  // a press before the window had the keyboard is not its own
    textbox_leave(p);  // an open label box keeps what was typed into it
    p.registry.focused_tw.clear();
    p.registry.focused_tw.append(FocusedTwRec{&w, tw_editor_plain});
}

// Case 12: follow the field at the caret; case 13: the menu is about to open.
bool on_user(TextwinContext& p, TextWindow& w, const Event& e) {
    if (e.user_code == tw_ev_follow_field) {
        return tw_follow_field(p, w, tw_field_hidden(w.editor().stored_view(), w.editor().caret()));
    }
    if (e.user_code == tw_ev_initmenu) {
        menu_apply_to_window(p, &w);
        prepare_menu(p, w);
        p.services.tool_tip->tip_resume();
        return true;
    }
    return false;
}

// Case 19: the window forgets itself everywhere.
void on_destroy(TextwinContext& p, TextWindow& w) {
    p.services.spelling->spell_dictionary(0);
    // What the window showed in the status window goes with it (the
    // furniture is gone when the main window takes the window down with it).
    if (FurnitureService* f = p.services.furniture) f->status_take_back_text(&w);
    announce_focus(p);
    p.registry.tw_inst.remove_all([&w](const TextWindowRec& r) { return r.window == &w; });
    p.registry.focused_tw.remove_all([&w](const FocusedTwRec& r) { return r.window == &w; });
}

}  // namespace

bool tw_eh(TextwinContext& p, TextWindow& w, const Event& e) {
    HyperEditor& ed = w.editor();
    switch (e.kind) {
    case e_keydown:  // 2
        // A key that edits an object's text marks the document through the
        // editor's modification (tw_open.cpp); one that only moves the
        // cursor changes nothing.
        return false;
    case e_keyup: return on_key_up(p, w, e);  // 3, 4
    case e_mousemove:  // 5
        p.services.tool_tip->tip_hide();
        return true;
    case e_mousedown:  // 6
        if (e.buttons & mouse_left) show_caret_place(p, w);
        return false;
    case e_mouseup: return on_mouse_up(p, w, e);  // 7, 8
    case e_size:  // 9
        if (ed.stored_shorter_than(2)) {
            p.textwin.default_width = w.frameGeometry().width();
            p.textwin.default_height = w.frameGeometry().height();
            return true;
        }
        return false;
    case e_getfocus: on_get_focus(p, w); return true;  // 10, 11
    case e_menu:
        // The Enter key reaches the window as its command at the press.
        if (is_enter(e.key)) w.note_enter_press(true);
        return tw_menu_command(p, w, e);
    case e_user: return on_user(p, w, e);  // 12, 13
    case e_closerequest: {  // 15 - 18
        const std::optional<bool> stays = close_request(p, w);
        return stays.value_or(false);
    }
    case e_destroy: on_destroy(p, w); return false;  // 19
    default: return false;
    }
}

TwCloseAnswer tw_close_question(TextwinContext& p, TextWindow& w) {
    const TextWindowRec* rec = tw_record_of(p, &w);
    if (!rec || rec->object_id != 0 || !w.editor().is_modified()) return TwCloseAnswer::nothing_to_ask;
    return ask_save_file(w);
}

TwCloseWrite tw_close_write(TextwinContext& p, TextWindow& w) {
    const TextWindowRec* rec = tw_record_of(p, &w);
    return write_on_close(p, w, rec ? rec->kind : tw_kind_text_file);
}

}  // namespace vp
