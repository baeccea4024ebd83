// The rules of win_rich_eh for the window's life (creation, focus, close
// request, destruction, size) and its raw notifications (the caret place in
// the status window, focusing by a click, the context menu). The commands
// and requests are textwin/rich_commands.cpp.
#include "textwin/rich_events.h"

#include <QApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "files/furniture_service.h"
#include "furniture/label_box.h"
#include "objects/font_service.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/menus.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/notifier.h"
#include "store/params.h"
#include "textwin/context.h"
#include "textwin/rich_commands.h"
#include "textwin/rich_files.h"
#include "textwin/rich_format.h"
#include "textwin/rich_open.h"
#include "textwin/rich_window.h"
#include "textwin/text_windows.h"
#include "util/format.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr uint16_t rich_flag_wordwrap = 0x0001;
constexpr uint16_t rich_flag_read_only = 0x0008;
const QRect rich_file_window_rect(QPoint(30, 50), QPoint(429, 299));

void announce_focus(TextwinContext& p) { gui_announce(p, gui_focus); }

int logical_dpi_x(QWidget& w) {
    if (QScreen* s = w.screen()) return int(s->logicalDotsPerInchX());
    return 96;
}

// The neutral record of a file window: words wrapped, writable, colour 0,
// never placed.
JRec window_record(TextwinContext& p, uint16_t obj_id) {
    if (obj_id != 0)
        if (std::optional<JRec> o = doc_get_object(p.doc, obj_id)) return *o;
    JRec neutral;
    neutral.flags = rich_flag_wordwrap;
    return neutral;
}

// Creation: the registry record, the editor's styles, place, background,
// focus record, text and font.
bool create(TextwinContext& p, RichWindow& w) {
    p.registry.tw_inst.append(TextWindowRec{&w, w.object_id(), tw_kind_rich_text});
    w.set_native_delivery(true);
    const JRec obj = window_record(p, w.object_id());
    RichEdit& control = w.control();
    control.setReadOnly(obj.flags & rich_flag_read_only);
    control.setLineWrapMode(obj.flags & rich_flag_wordwrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    QWidget* main = app_main_window(p);
    const QRect client = w.object_id() != 0 ? tw_object_window_rect(p, obj) : rich_file_window_rect;
    tw_place_window(w, main, client);
    // A colour the palette lacks leaves the background white; the text is
    // loaded all the same.
    const ColourValue background =
        rich_background_colour(doc_get_param(p.doc, param_richtext_colour), obj.colour, p.doc, p.toolbar)
            .value_or(0xFFFFFF);
    rich_set_background(control, background);
    rich_set_focused(p, w.mode(), w);
    if (!rich_stream_in(p, w)) {
        // The file could not be read: the window goes again.
        p.registry.tw_inst.remove_all([&w](const TextWindowRec& r) { return r.window == &w; });
        p.registry.focused_tw.remove_all([&w](const FocusedTwRec& r) { return r.window == &w; });
        return true;
    }
    if (!w.hidden()) {
        w.show();
        w.raise();
        w.activateWindow();
        control.setFocus();
    }
    if (FontService* f = p.services.fonts) rich_apply_font(control, f->font_get(3, 1), logical_dpi_x(control));
    // The font is the one the next typed text takes: nothing was edited.
    control.document()->setModified(false);
    // An edited object window makes the document count as changed, so that
    // leaving the program asks to save and the text is not lost; the text
    // itself reaches the object when the window closes.
    if (w.object_id() != 0 && !w.hidden())
        QObject::connect(control.document(), &QTextDocument::modificationChanged, &w, [&p](bool changed) {
            if (changed) file_note_unstored_text(p, true);
        });
    return true;
}

bool get_focus(TextwinContext& p, RichWindow& w) {
    textbox_leave(p);  // an open label box keeps what was typed into it
    if (!tw_record_of(p, &w)) return false;
    rich_set_focused(p, rich_mode_visible, w);
    return true;
}

// A changed file window's question.
TwCloseAnswer ask_save_file(RichWindow& w) {
    const int answer = msgbox_ask_utf8("Save File", util_format_name("File %s has been changed, save it?", w.title()),
                                       MsgIcon::question, MsgButtons::yes_no_cancel, 0);
    if (answer == msg_answer_yes) return TwCloseAnswer::yes;
    return answer == msg_answer_no ? TwCloseAnswer::no : TwCloseAnswer::cancel;
}

// A changed file window asks whether to write its file; true when the
// window stays open (Cancel, or a write that failed: the window keeps its
// text, so nothing is lost).
bool close_file_window(RichWindow& w) {
    const TwCloseAnswer answer = ask_save_file(w);
    if (answer == TwCloseAnswer::cancel) return true;
    return answer == TwCloseAnswer::yes && rich_close_write(w) == TwCloseWrite::failed;
}

// The window's text as the object's.
void store_rich_text(TextwinContext& p, RichWindow& w, uint16_t obj_id, bool modified) {
    std::optional<JRec> obj = doc_get_object(p.doc, obj_id);
    if (!obj) return;  // the object has gone meanwhile: nothing to keep it in
    const std::string text = rich_stream_out(modified, w.control(), obj->ext);
    if (text == obj->ext) {
        tw_keep_place(p, w, obj_id);
        return;
    }
    obj->ext = text;
    obj->text_window_place = tw_window_layout(p, w);
    tw_store_object(p, *obj, "Change RichText");
}

// An object window gives its text back as one undo step when it changed,
// with the window's place, so that Undo gives back the file as it was
// before the edit; where the window of an unchanged text stood is
// remembered without being a change of the document.
void close_object_window(TextwinContext& p, RichWindow& w, uint16_t obj_id) {
    const bool modified = w.control().document()->isModified();
    store_rich_text(p, w, obj_id, modified);
    tw_note_stored(p, &w);
}

bool close_request(TextwinContext& p, RichWindow& w) {
    const TextWindowRec* rec = tw_record_of(p, &w);
    if (!rec || rec->kind != tw_kind_rich_text) return false;
    if (rec->object_id == 0) return w.control().document()->isModified() && close_file_window(w);
    close_object_window(p, w, rec->object_id);
    return false;
}

bool destroy(TextwinContext& p, RichWindow& w) {
    const TextWindowRec* rec =
        p.registry.tw_inst.first([&w](const TextWindowRec& r) { return r.window == &w && r.kind == tw_kind_rich_text; });
    if (!rec) return false;
    p.registry.tw_inst.remove_this(rec);
    p.registry.focused_tw.remove_all([&w](const FocusedTwRec& r) { return r.window == &w; });
    // What the window showed in the status window goes with it (the
    // furniture is gone when the main window takes the window down with it).
    if (FurnitureService* f = p.services.furniture) f->status_take_back_text(&w);
    announce_focus(p);
    w.set_native_delivery(false);
    return true;
}

// The line of the caret's position, counted from 0 over the lines as the
// editor shows them.
int line_of_position(QTextEdit& control, int position) {
    QTextDocument* doc = control.document();
    const QTextBlock block = doc->findBlock(position);
    int line = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && b != block; b = b.next())
        line += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    if (QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine l = layout->lineForTextPosition(position - block.position());
        if (l.isValid()) line += l.lineNumber();
    }
    return line;
}

// The child notification: consumed once after creation; in the focused
// window it shows the caret's line and position; a click into another
// rich window makes it the focused one.
bool parent_notify(TextwinContext& p, RichWindow& w) {
    if (w.creation_pending()) {
        w.end_creation_pending();
        return true;
    }
    const FocusedTwRec* focused = p.registry.focused_tw.first();
    if (!focused || focused->window != &w) {
        rich_set_focused(p, rich_mode_visible, w);
        w.raise();
        w.activateWindow();
    }
    RichEdit& control = w.control();
    const RichSelection sel = rich_get_selection(control);
    p.services.furniture->status_show_window_text(
        &w, "Line=" + std::to_string(line_of_position(control, sel.start) + 1) + "  Pos=" + std::to_string(sel.start));
    announce_focus(p);
    control.setFocus();
    return false;
}

// The right button released over the text opens the context menu with its
// right edge at the pointer.
void context_menu(RichWindow& w, QPoint at) {
    const QPoint screen = w.control().viewport()->mapToGlobal(at);
    if (const int id = menu_run_context(menu_rich_context, &w, screen, MenuPlace::right_aligned))
        w.deliver(Event::menu(id));
}

bool native(TextwinContext& p, RichWindow& w, const Event& e) {
    if (e.user_code == rich_msg_parent_notify) return parent_notify(p, w);
    if (e.user_code == rich_msg_set_cursor && (e.user_param >> 16) == rich_msg_right_button_up)
        context_menu(w, e.point);
    return false;
}

}  // namespace

bool win_rich_eh(TextwinContext& p, RichWindow& w, const Event& e) {
    switch (e.kind) {
    case e_create: return create(p, w);
    case e_getfocus: return get_focus(p, w);
    case e_closerequest: return close_request(p, w);
    case e_destroy: return destroy(p, w);
    case e_size: return true;  // the editor fills the client area
    case e_menu: return rich_menu_command(p, w, e);
    case e_native: return native(p, w, e);
    case e_user: return rich_request(p, w, e);
    default: return false;
    }
}

TwCloseAnswer rich_close_question(TextwinContext& p, RichWindow& w) {
    const TextWindowRec* rec = tw_record_of(p, &w);
    if (!rec || rec->kind != tw_kind_rich_text || rec->object_id != 0 || !w.control().document()->isModified())
        return TwCloseAnswer::nothing_to_ask;
    return ask_save_file(w);
}

TwCloseWrite rich_close_write(RichWindow& w) {
    if (!rich_write_file(w.control(), w.title())) return TwCloseWrite::failed;
    w.control().document()->setModified(false);
    return TwCloseWrite::written;
}

}  // namespace vp
