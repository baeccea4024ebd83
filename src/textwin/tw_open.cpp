// Opening and raising the plain text windows, their geometry and the text
// inserted from outside.
#include <QApplication>
#include <QPointer>
#include <QFontDatabase>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <vector>

#include "files/file_io.h"
#include "files/furniture_service.h"
#include "furniture/toolbox_window.h"
#include "objects/font_service.h"
#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/drawing_service.h"
#include "store/menu_state.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "objects/object_cache.h"
#include "textwin/context.h"
#include "util/errors.h"
#include "textwin/hyper_editor.h"
#include "textwin/keyword_colouring.h"
#include "textwin/rich_window.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/tw_load.h"
#include "view/view_events.h"
#include "view/view_window.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr uint16_t flag_wordwrap = 0x0001;
constexpr uint16_t flag_read_only = 0x0008;
const QRect file_window_rect(QPoint(50, 30), QPoint(599, 349));
constexpr std::string_view no_text_window = "No Textwindow selected";
// The editor's refusal to change a read-only text.
constexpr int read_only_error = 6910;

// The wait cursor while a window is made, restored however it ends.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

QWidget* main_window(TextwinContext& p) { return app_main_window(p); }

// The widths of a window's frame, as the main window's own frame has them.
QMargins frame_margins(QWidget* main) {
    if (!main || !main->isVisible()) return {};
    const QRect outer = main->frameGeometry(), inner = main->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

void show_window(TextWindow& w) {
    // A window shown while its text came in takes the keys now.
    w.setAttribute(Qt::WA_ShowWithoutActivating, false);
    w.show();
    w.raise();
    w.activateWindow();
    w.editor().setFocus();
}

void restack(TextwinContext& p) {
    for (const TextWindowRec& r : app_each_text_window(p))
        if (r.window) r.window->raise();
}

// Fills the new window's editor through the load: whether the text needed
// repairs. A load the user stopped throws the window away, unshown: nothing
// then.
std::optional<bool> fill_window(TextWindow* w, std::string_view stored, TextLoad& load, double from) {
    const std::optional<bool> repaired = tw_fill_editor(w->editor(), stored, load, from);
    if (!repaired) delete w;
    return repaired;
}

// The share of a file's load that reading it counts for: reading is quick
// beside putting the text into the window.
constexpr double file_read_share = 0.1;

bool open_file_window(TextwinContext& p, const std::string& file_name, int32_t kind) {
    BusyCursor busy;
    QWidget* main = main_window(p);
    TextLoad load(p, main, path_to_qstring(file_name));
    const std::optional<std::string> text = tw_read_file(file_name, load, file_read_share);
    if (!text) return false;
    const bool program_file = kind == tw_kind_program_file;
    auto* w = new TextWindow(p, main, !program_file);
    w->set_file_title(file_name);
    HyperEditor& ed = w->editor();
    if (program_file) {
        QFont courier(QStringLiteral("Courier New"), 9);
        courier.setStyleHint(QFont::Monospace);
        courier.setFixedPitch(true);
        ed.setFont(courier);
        ed.setLineWrapMode(QPlainTextEdit::NoWrap);
        tw_colour_keywords(ed.document());
    } else {
        ed.setFont(tw_hypertext_font(p));
        ed.setLineWrapMode(menu_is_checked(p, mid_wordwrap) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
    // A UTF-8 file is shown and kept as UTF-8; other files are Windows-1252.
    std::string_view bytes = *text;
    if (text_is_utf8(bytes)) {
        ed.set_utf8(true);
        ed.set_utf8_bom(bytes.starts_with(utf8_bom));
        if (ed.utf8_bom()) bytes.remove_prefix(utf8_bom.size());
    }
    FurnitureService* f = p.services.furniture;
    tw_place_window(*w, main, file_window_rect);
    load.show_at_first_turn(w);
    const std::optional<bool> repaired = fill_window(w, bytes, load, file_read_share);
    if (!repaired) return false;
    if (*repaired && f)
        f->status_show_window_text(w, "Control characters and broken field markers are shown as blanks");
    load.done();
    p.registry.tw_inst.append(TextWindowRec{w, 0, kind});
    show_window(*w);
    return true;
}

bool raise_object_window(TextwinContext& p, uint16_t obj_id) {
    const TextWindowRec* r = nullptr;
    for (const TextWindowRec& rec : app_each_text_window(p))
        if (rec.object_id == obj_id) {
            r = &rec;
            break;
        }
    if (!r) return false;
    const TextWindowRec moved = *r;
    p.registry.tw_inst.remove_this(r);
    p.registry.tw_inst.append(moved);
    if (QWidget* w = moved.window) {
        w->update();
        w->raise();
        w->activateWindow();
        if (TextWindow* t = tw_window_of(w)) t->editor().setFocus();
        else w->setFocus();
    }
    return true;
}

bool open_object_window(TextwinContext& p, uint16_t obj_id) {
    BusyCursor busy;
    const std::optional<JRec> obj = doc_get_object(p.doc, obj_id);
    if (!obj || obj_id == 0) return false;
    QWidget* main = main_window(p);
    const QRect client = tw_object_window_rect(p, *obj);
    auto* w = new TextWindow(p, main, true);
    w->set_title(obj->id_text);
    HyperEditor& ed = w->editor();
    ed.setFont(tw_hypertext_font(p));
    ed.setLineWrapMode(obj->flags & flag_wordwrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    TextLoad load(p, main, to_qstring(obj->id_text));
    tw_place_window(*w, main, client);
    load.show_at_first_turn(w);
    if (!fill_window(w, obj->ext, load, 0)) return false;
    load.done();
    ed.setReadOnly(obj->flags & flag_read_only);
    // An edited object window makes the document count as changed, however
    // the text was changed, so that leaving the document asks to save it;
    // the text itself reaches the object when the window closes.
    QObject::connect(ed.document(), &QTextDocument::modificationChanged, w, [&p](bool changed) {
        if (changed) file_note_unstored_text(p, true);
    });
    p.registry.tw_inst.append(TextWindowRec{w, obj_id, tw_kind_object_text});
    show_window(*w);
    return true;
}

}  // namespace

void tw_place_window(QWidget& w, QWidget* main, const QRect& client) {
    w.resize(client.size());
    const QPoint at = main ? main->mapToGlobal(client.topLeft()) : client.topLeft();
    const QMargins frame = frame_margins(main);
    w.move(at - QPoint(frame.left(), frame.top()));
}

QRect tw_object_window_rect(TextwinContext& p, const JRec& obj) {
    QWidget* main = main_window(p);
    QPoint device(0, 0);
    if (DrawingService* d = p.services.drawing) device = d->draw_point_to_device(QPoint(obj.x, obj.y));
    // The object's place in the view, in the main window's client area.
    if (ViewWindow* v = view_get_view_inst(p); v && main) device = main->mapFromGlobal(v->client_to_screen(device));
    const QSize main_size = main ? main->size() : QSize(1024, 768);
    return tw_window_rect(obj.text_window_place, device, QSize(p.textwin.default_width, p.textwin.default_height),
                          main_size, frame_margins(main));
}

uint32_t tw_window_layout(TextwinContext& p, QWidget& w) {
    QRect outer = w.frameGeometry();
    if (QWidget* main = main_window(p)) outer.moveTopLeft(main->mapFromGlobal(outer.topLeft()));
    return tw_layout_word(outer);
}

bool tw_keep_place(TextwinContext& p, QWidget& w, uint16_t obj_id) {
    return doc_set_text_window_place(p, obj_id, tw_window_layout(p, w));
}

void tw_store_object(TextwinContext& p, const JRec& obj, const std::string& step_name,
                     const std::function<void()>& set_off) {
    mark_unmark_all(p);
    obj_set_marked(p, obj.id);
    {
        UndoStep step(p);
        doc_set_object(p, obj);
        if (set_off) set_off();
        step.commit(step_name);
    }
    mark_unmark_all(p);
}

void tw_raise_all(TextwinContext& p) {
    // Raising may run events that close a window: each is held by a guard.
    std::vector<QPointer<QWidget>> windows;
    for (const TextWindowRec& r : p.registry.tw_inst.each())
        if (r.window) windows.emplace_back(r.window);
    for (const QPointer<QWidget>& w : windows)
        if (w) w->raise();
    if (QWidget* box = toolbox_window(p)) box->raise();
}

const TextWindowRec* tw_record_of(TextwinContext& p, QWidget* window) {
    for (const TextWindowRec& r : app_each_text_window(p))
        if (r.window == window) return &r;
    return nullptr;
}

void tw_note_edit(TextwinContext& p, QWidget* w) {
    const TextWindowRec* rec = tw_record_of(p, w);
    auto* window = dynamic_cast<TextWindow*>(w);
    if (rec && rec->object_id != 0 && window && window->editor().is_modified()) file_note_unstored_text(p, true);
}

void tw_note_stored(TextwinContext& p, QWidget* closing) {
    bool unstored = false;
    for (const TextWindowRec& r : p.registry.tw_inst.each()) {
        if (r.object_id == 0 || r.window == closing) continue;
        if (auto* plain = dynamic_cast<TextWindow*>(r.window.get()))
            unstored = unstored || plain->editor().is_modified();
        else if (auto* rich = dynamic_cast<RichWindow*>(r.window.get()))
            unstored = unstored || rich->control().document()->isModified();
    }
    file_note_unstored_text(p, unstored);
}

QFont tw_hypertext_font(TextwinContext& p) {
    if (FontService* f = p.services.fonts) return f->font_get(3, 1);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

TextWindow* tw_window_of(QWidget* window) { return qobject_cast<TextWindow*>(window); }

bool tw_open(TextwinContext& p, uint16_t obj_id, const std::string& file_name, int32_t kind) {
    restack(p);
    if (obj_id == 0) {
        if (kind != tw_kind_source && kind != tw_kind_text_file && kind != tw_kind_dictionary &&
            kind != tw_kind_program_file)
            return false;
        return open_file_window(p, file_name, kind);
    }
    if (raise_object_window(p, obj_id)) return true;
    if (kind != tw_kind_object_text) return false;
    return open_object_window(p, obj_id);
}

QRect tw_window_rect(uint32_t word, QPoint device, QSize default_size, QSize main_size, const QMargins& frame) {
    int32_t l = int32_t((word >> 24) & 0xFF) * 8, t = int32_t((word >> 16) & 0xFF) * 8;
    int32_t r = int32_t((word >> 8) & 0xFF) * 8, b = int32_t(word & 0xFF) * 8;
    if (word == 0) {
        l = device.x() - 100;
        t = device.y() + 45;
        r = l + default_size.width();
        b = t + default_size.height();
    }
    // The client rectangle inside that outer rectangle.
    l += frame.left();
    t += frame.top();
    r -= frame.right();
    b -= frame.bottom();
    const int32_t w = std::max(r - l, 1), h = std::max(b - t, 1);
    // Inside the main window; a range that is empty keeps its lower bound.
    l = std::max(std::min(l, main_size.width() - w), 0);
    t = std::max(std::min(t, main_size.height() - h - 20), 30);
    return QRect(l, t, w, h);
}

uint32_t tw_layout_word(const QRect& outer) {
    // An edge beyond 2040 pixels keeps the farthest place its byte holds.
    auto unit = [](int v) { return uint32_t(std::min(std::max(v, 0) / 8, 255)); };
    return unit(outer.left()) << 24 | unit(outer.top()) << 16 | unit(outer.left() + outer.width()) << 8 |
           unit(outer.top() + outer.height());
}

void tw_report_read_only() { dlgs_error("%s", "Textwindow", read_only_error); }

void tw_insert_text(TextwinContext& p, const std::string& text) {
    const FocusedTwRec* f = app_focused_tw(p);
    if (!f || !f->window) {
        msgbox_note(no_text_window);
        return;
    }
    if (f->kind != tw_editor_plain) {
        // A rich text window: the text replaces the selection of its editor.
        if (auto* rich = f->window->findChild<QTextEdit*>()) rich->textCursor().insertText(to_qstring(text));
        return;
    }
    TextWindow* w = tw_window_of(f->window);
    if (!w) return;
    HyperEditor& ed = w->editor();
    if (!ed.paste_at(ed.caret(), text)) {
        tw_report_read_only();
        return;
    }
    tw_note_edit(p, w);
}

std::string tw_date_text(int year, int month, int day) {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

}  // namespace vp
