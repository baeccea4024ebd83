#include "furniture/label_box.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <optional>

#include "files/menu_settings_service.h"
#include "furniture/context.h"
#include "furniture/label_box_rules.h"
#include "furniture/tool_tip.h"
#include "interaction/child_objects.h"
#include "interaction/view_command_handlers.h"
#include "links/label_boxes.h"
#include "links/link_defaults.h"
#include "objects/font_service.h"
#include "objects/object_cache.h"
#include "platform/clipboard.h"
#include "platform/cp1252_input.h"
#include "platform/draw_context.h"
#include "formats/codec.h"
#include "platform/user_events.h"
#include "platform/window_help.h"
#include "store/access.h"
#include "store/drawing_service.h"
#include "store/edit.h"
#include "store/lookups.h"
#include "store/object_defaults.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "view/view_events.h"
#include "view/view_redraw.h"
#include "view/view_widget.h"
#include "util/run_time_error.h"
#include "view/window_readers.h"

namespace vp {

namespace {

constexpr int ctl_label_edit = 10919;
constexpr int32_t font_kind_object = 0;
constexpr int32_t font_kind_link_label = 2;

TipSettings label_tip_settings(FurnitureContext& p) {
    if (MenuSettingsService* m = p.services.menu_settings) return m->tip_get_settings();
    return TipSettings{1, 0, 3, 0, 0};
}

QFont label_font(FurnitureContext& p, int32_t kind) {
    if (FontService* f = p.services.fonts) return f->font_get(kind, 1);
    return QFont();
}

int32_t text_width(const QFont& font, const std::string& text) {
    return text_line_width(QFontMetrics(font), to_qstring(text));
}

// The view's client area, where its device points lie.
QWidget* view_client(FurnitureContext& p) {
    ViewWindow* v = view_get_view_inst(p);
    if (auto* w = dynamic_cast<ViewWidget*>(v)) return w->client();
    return dynamic_cast<QWidget*>(v);
}

struct Anchor {
    QPoint diagram;
    int32_t min_width = 0;
};

// The diagram point the box stands beside: an object's centre, the corner of
// a link's label cell (the middle between its ends while it has not been
// drawn yet); nothing when the item does not exist.
std::optional<Anchor> textbox_anchor(FurnitureContext& p, int32_t mode, uint16_t id1, uint16_t id2) {
    if (mode == textbox_mode_object) {
        const JRec* o = doc_first_object(p.doc, id1);
        if (!o) return std::nullopt;
        return Anchor{QPoint(o->x, o->y), textbox_min_width_object};
    }
    if (!doc_get_link(p.doc, id1, id2)) return std::nullopt;
    if (const std::optional<LabelPtRec> drawn = link_get_drawn_box(p, id1, id2))
        return Anchor{QPoint(drawn->lx, drawn->ly), textbox_min_width_link};
    const JRec* from = doc_first_object(p.doc, id1);
    const JRec* to = doc_first_object(p.doc, id2);
    if (!from || !to) return std::nullopt;
    return Anchor{QPoint((from->x + to->x) / 2, (from->y + to->y) / 2), textbox_min_width_link};
}

struct Texts {
    int32_t font_kind = 0;
    std::string current;
    std::string default_text;
};

Texts textbox_texts(FurnitureContext& p, int32_t mode, uint16_t id1, uint16_t id2) {
    if (mode == textbox_mode_object) {
        const JRec* o = doc_first_object(p.doc, id1);
        return Texts{font_kind_object, o ? o->id_text : "", obj_get_defaults(p).label};
    }
    const std::optional<BRec> b = doc_get_link(p.doc, id1, id2);
    return Texts{font_kind_link_label, b ? b->label : "", link_get_defaults(p).label};
}

// A new object left with the label new objects get goes again.
void drop_if_default(FurnitureContext& p, const std::string& text, uint16_t id) {
    if (text != obj_get_defaults(p).label) return;
    obj_set_marked(p, id);
    app_send_menu_command(p, mid_delete);
}

void commit_object(FurnitureContext& p, LabelBoxWindow& w) {
    const uint16_t id = w.id1();
    const bool new_object = w.new_object();
    const TextboxPieces pieces = textbox_split(w.text(), textbox_separator(label_tip_settings(p)[4]));
    const JRec* found = doc_first_object(p.doc, id);
    if (!found) {
        w.close_box();
        return;
    }
    JRec obj = *found;
    obj_warn_duplicate_id(p, obj.id_text, pieces.id_text);
    const QFont font = label_font(p, font_kind_object);
    const int32_t old_width = text_width(font, obj.id_text);
    const int32_t new_width = text_width(font, pieces.id_text);
    // Renaming an existing object is its own step; a new object's step was
    // opened when it was made, before it existed.
    if (!new_object) {
        obj_set_marked(p, id);
        doc_edit_op(p, edit_snapshot);
    }
    obj.id_text = pieces.id_text;
    obj.x = textbox_x_after_rename(obj.x, obj.shape, old_width, new_width);
    doc_set_object(p, obj);
    w.close_box();
    mark_unmark_all(p);
    obj_set_marked(p, id);
    doc_commit_undo(p, new_object ? "Create Object" : "Change ID");
    mark_unmark_all(p);
    // Only the box's own new object goes for keeping the default label: a
    // renamed object that existed before stays whatever it is called.
    if (new_object && pieces.id_text == obj_get_defaults(p).label) {
        drop_if_default(p, pieces.id_text, id);
    } else if (!pieces.children.empty()) {
        seq_create_children(p, id, pieces.children);
    }
}

// The link's new label as one undo step, with the computation it sets off
// (a duration of the critical path, a value of the formulas).
void commit_link(FurnitureContext& p, LabelBoxWindow& w) {
    const uint16_t from = w.id1(), to = w.id2();
    const std::string new_label = w.text();
    const std::optional<BRec> link = doc_get_link(p.doc, from, to);
    w.close_box();
    if (!link) return;
    const std::string old_label = link->label;
    mark_unmark_all(p);
    p.registry.marked_link.append(MarkedLinkRec{from, to});
    {
        UndoStep step(p);
        BRec changed = *link;
        changed.label = new_label;
        doc_replace_link(p, from, to, changed);
        if (textbox_needs_recompute(old_label, new_label)) doc_auto_recompute(p);
        step.commit("Change Label");
    }
    mark_unmark_all(p);
}

void discard(FurnitureContext& p, LabelBoxWindow& w) {
    const uint16_t id = w.id1();
    const bool new_object = w.new_object();
    w.close_box();
    if (!new_object) return;
    obj_set_marked(p, id);
    view_send(p, vev_delete_marked, 0);
}

// The delay has passed: a new object's box that still holds the label new
// objects get closes and takes its object with it; any other box closes
// only while it holds what its object or link is called, so that nothing
// typed is lost. A box that stays runs no timer any more.
void close_timer(FurnitureContext& p, LabelBoxWindow& w) {
    w.kill_close_timer();
    const std::string text = w.text();
    const Texts texts = textbox_texts(p, w.mode(), w.id1(), w.id2());
    const bool new_object = w.mode() == textbox_mode_object && w.new_object();
    if (text != (new_object ? texts.default_text : texts.current)) return;
    const uint16_t id = w.id1();
    w.close_box();
    if (new_object) drop_if_default(p, text, id);
}

}  // namespace

LabelBoxWindow::LabelBoxWindow(FurnitureContext& p, QWidget* parent, int32_t mode, uint16_t id1, uint16_t id2,
                               bool new_object)
    : QWidget(parent), p_(p), edit_(new QLineEdit(this)), mode_(mode), id1_(id1), id2_(id2), new_object_(new_object) {
    setObjectName("label box");
    help_set_window_topic(this, label_box_help_topic);
    setAttribute(Qt::WA_DeleteOnClose);
    edit_->setObjectName(QString::number(ctl_label_edit));
    edit_->setFrame(false);
    edit_->setAlignment(Qt::AlignLeft);
    edit_->setGeometry(1, 0, 100, 18);
    // IDs and labels are the document's text: what Windows-1252 lacks is
    // refused as it is typed, composed, pasted or dropped. A refusal is the
    // user at work, as an edit is: the box no longer closes by itself (nor
    // takes its new object with it while the note is up).
    cp1252_guard(edit_, [this] { kill_close_timer(); });
    // The delay counts from the last edit, so that a label typed slowly is
    // never cut while it reads the default text.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        if (timer_) start_close_timer(delay_ms_);
    });
    setStyleSheet("vp--LabelBoxWindow { border: 1px solid black; background: white; }");
    setAttribute(Qt::WA_StyledBackground);
}

LabelBoxWindow::~LabelBoxWindow() {
    if (!closed_) close_box();
}

std::string LabelBoxWindow::text() const { return from_qstring(edit_->text()); }

void LabelBoxWindow::start_close_timer(int32_t ms) {
    kill_close_timer();
    delay_ms_ = ms;
    timer_ = startTimer(ms);
}

void LabelBoxWindow::kill_close_timer() {
    if (timer_) killTimer(timer_);
    timer_ = 0;
}

void LabelBoxWindow::close_box() {
    if (closed_) return;
    closed_ = true;
    kill_close_timer();
    // Only this box's record: a box opened meanwhile keeps its own.
    p_.registry.textbox_inst.remove_all([this](const TextboxInstRec& r) { return r.window == this; });
    tip_resume(p_);
    hide();
    deleteLater();
}

bool LabelBoxWindow::deliver(const Event& e) {
    return util_run_guarded([&] { return win_textbox_eh(p_, *this, e); }, false);
}

void LabelBoxWindow::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!closed_ && !edit_->hasFocus()) edit_->setFocus(Qt::OtherFocusReason);
}

void LabelBoxWindow::timerEvent(QTimerEvent* e) {
    Event ev = Event::of(e_timer);
    ev.timer_id = e->timerId();
    deliver(ev);
}

bool win_textbox_eh(FurnitureContext& p, LabelBoxWindow& w, const Event& e) {
    if (e.kind == e_timer) {
        if (e.timer_id != w.timer()) return false;
        close_timer(p, w);
        return true;
    }
    if (e.kind != e_user) return false;
    switch (e.user_code) {
    case textbox_ev_copy: clip_set_text(w.text()); return true;
    case textbox_ev_paste:
        // The user is at work: the box stays, also while a refusal's note
        // is up.
        w.kill_close_timer();
        if (const std::optional<std::string> t = clip_get_text()) w.edit()->setText(to_qstring(*t));
        return true;
    case textbox_ev_discard:
        if (w.mode() == textbox_mode_object) discard(p, w);
        return true;
    case textbox_ev_accept:
        if (w.mode() == textbox_mode_object)
            commit_object(p, w);
        else
            commit_link(p, w);
        return true;
    default: return false;
    }
}

LabelBoxWindow* textbox_window(const FurnitureContext& p) {
    const TextboxInstRec* r = p.registry.textbox_inst.first();
    return r ? dynamic_cast<LabelBoxWindow*>(r->window.get()) : nullptr;
}

void textbox_finish(FurnitureContext& p) {
    if (LabelBoxWindow* w = textbox_window(p)) w->deliver(Event::user(textbox_ev_accept, 0));
}

std::optional<std::string> textbox_pending_text(const FurnitureContext& p) {
    const LabelBoxWindow* w = textbox_window(p);
    if (!w) return std::nullopt;
    std::string text = w->text();
    if (w->mode() == textbox_mode_object) {
        const JRec* o = doc_first_object(p.doc, w->id1());
        if (!o || text == o->id_text) return std::nullopt;
        return text;
    }
    const std::optional<BRec> b = doc_get_link(p.doc, w->id1(), w->id2());
    if (!b || text == b->label) return std::nullopt;
    return text;
}

bool textbox_holds_change(const FurnitureContext& p) { return textbox_pending_text(p).has_value(); }

void textbox_leave(FurnitureContext& p) {
    if (!textbox_window(p)) return;
    if (textbox_holds_change(p)) textbox_finish(p);
    else app_send_menu_command(p, mid_close_windows);
}

bool textbox_open(FurnitureContext& p, QWidget* parent, int32_t mode, uint16_t id1, uint16_t id2, bool new_object) {
    if (mode == 0) return true;
    if (mode != textbox_mode_object && mode != textbox_mode_link) return false;
    // One box at a time: an open one takes its text first.
    textbox_finish(p);
    QWidget* client = view_client(p);
    DrawingService* drawing = p.services.drawing;
    const std::optional<Anchor> anchor = textbox_anchor(p, mode, id1, id2);
    if (!client || !drawing || !anchor) return false;
    tip_hide(p);
    tip_suspend(p);
    // The box stands in the main window, over the view.
    if (!parent || !parent->isAncestorOf(client)) parent = client->window();
    const Texts texts = textbox_texts(p, mode, id1, id2);
    const QFont font = label_font(p, texts.font_kind);

    auto* w = new LabelBoxWindow(p, parent, mode, id1, id2, new_object);
    w->setFont(font);
    w->edit()->setFont(font);
    const QFontMetrics metrics(font);
    const QRect view(client->mapTo(parent, QPoint(0, 0)), client->size());
    const QRect place = textbox_place(view, drawing->draw_point_to_device(anchor->diagram),
                                      text_width(font, texts.current), anchor->min_width,
                                      metrics.ascent() + metrics.descent());
    w->edit()->setGeometry(0, 0, place.width(), place.height() - 1);
    w->setGeometry(place);
    w->edit()->setText(to_qstring(texts.current));
    w->edit()->setSelection(0, 100);
    p.registry.textbox_inst.append(TextboxInstRec{w, mode, id1, id2, new_object});
    w->start_close_timer(std::clamp(label_tip_settings(p)[2], 3, 60) * 1000);
    w->show();
    w->raise();
    w->edit()->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace vp
