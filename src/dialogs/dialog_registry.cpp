/*
 * Keeps track of the open dialogs and of where each was last closed, and gives dialog handlers
 * shared helpers for their controls, sizes and lists. Opening a dialog looks up its saved
 * rectangle and adds a record to one of two registry tables. Closing it stores the rectangle and
 * drops the records, so the two calls must come in pairs for the queries in between to be right.
 * Sizes given for a dialog include its window frame, which is taken off before resize, while
 * control rectangles are in client coordinates.
 */
#include "dialogs/dialog_registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "dialogs/context.h"
#include "objects/font_service.h"
#include "objects/object_labels.h"
#include "platform/choosers.h"
#include "formats/codec.h"
#include "platform/colours.h"
#include "platform/dialogs.h"
#include "util/strings.h"
#include "util/tool_tip.h"

namespace vp {

// ---- the registry

void dlgs_dialog_opened(DialogsContext& p, QWidget* win, int32_t dlg_id, int32_t kind) {
    p.services.tool_tip->tip_hide();
    if (win && dlg_id != dlg_icon_browser) {
        // The saved rectangle is a client area, so it goes back through setGeometry, which
        // excludes the frame; move would place the frame there instead.
        if (std::optional<QRect> r = dlgs_saved_rect(p, dlg_id, kind)) win->setGeometry(*r);
    }
    if (kind == dlgkind_modeless) p.registry.modelessdlg_inst.prepend({win, dlg_id});
    else if (kind == dlgkind_modal) p.registry.modaldlg_inst.append({win, dlg_id});
}

void dlgs_dialog_closed(DialogsContext& p, QWidget* win, int32_t dlg_id, int32_t kind) {
    // Matches on the number alone, so a place saved under the other kind is dropped too and at
    // most one record per number remains. With a null window the old place is forgotten and none
    // replaces it.
    p.dialogs.dlg_rect.remove_all([&](const DlgRectRec& r) { return r.dlg_id == dlg_id; });
    if (win) {
        // The client area in screen coordinates: the place the dialog's
        // contents take, so that it reopens exactly there.
        const QRect g = win->geometry();
        // Right and bottom are stored exclusive, since QRect::right() is one less than left +
        // width. Left 100 and width 200 store 300, and dlgs_saved_rect gets 200 back by
        // subtraction.
        p.dialogs.dlg_rect.append({dlg_id, kind, g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    }
    p.registry.modelessdlg_inst.remove_all([&](const DialogInstRec& r) { return r.dlg_id == dlg_id; });
    p.registry.modaldlg_inst.remove_all([&](const DialogInstRec& r) { return r.dlg_id == dlg_id; });
}

std::optional<QRect> dlgs_saved_rect(const DialogsContext& p, int32_t dlg_id, int32_t kind) {
    const DlgRectRec* r =
        p.dialogs.dlg_rect.first([&](const DlgRectRec& d) { return d.dlg_id == dlg_id && d.kind == kind; });
    if (!r) return std::nullopt;
    return QRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

std::vector<QWidget*> dlgs_find_modeless(const UtilContext& p, int32_t dlg_id) {
    std::vector<QWidget*> out;
    for (const DialogInstRec& r : p.registry.modelessdlg_inst.each_where(
             [&](const DialogInstRec& d) { return d.dlg_id == dlg_id; }))
        out.push_back(r.window);
    return out;
}

bool dlgs_modeless_open(const UtilContext& p, int32_t dlg_id) {
    return p.registry.modelessdlg_inst.first([&](const DialogInstRec& d) { return d.dlg_id == dlg_id; }) != nullptr;
}

std::vector<DialogInstRec> dlgs_modeless_dialog(const UtilContext& p) { return p.registry.modelessdlg_inst.to_vector(); }

void dlgs_update_modeless(DialogsContext& p) {
    // The enumeration survives a dialog that closes itself on the update.
    for (const DialogInstRec& r : p.registry.modelessdlg_inst.each())
        if (Dialog* d = Dialog::of(r.window)) d->send(Event::update(QRect(0, 0, 0, 0)));
}

// ---- controls

void dlgs_set_checks(Dialog& win, int32_t id, int32_t flags, int32_t first_id, int32_t last_id) {
    // Bits count from first_id, not from id: with flags 5 and first_id 100, boxes 100 and 102 are
    // checked even if the loop starts at 101, which then leaves 100 untouched. The range test
    // comes before the shift because shifting a 32-bit value by 32 or more is undefined; boxes
    // beyond bit 31 are unchecked.
    for (int32_t i = id; i <= last_id; ++i) win.check(i, i - first_id >= 0 && i - first_id < 32 && ((uint32_t(flags) >> (i - first_id)) & 1u));
}

int32_t dlgs_is_checked(const Dialog& win, int32_t ctrl_id) { return win.is_checked(ctrl_id) ? 1 : 0; }

// Any value other than 1 disables the control, including other nonzero ones.
void dlgs_enable(Dialog& win, int32_t ctrl_id, int32_t on) { win.enable(ctrl_id, on == 1); }

std::string dlgs_control_text(const Dialog& win, int32_t ctrl_id) { return win.text(ctrl_id); }

std::optional<int32_t> dlgs_selected_index(const Dialog& win, int32_t ctrl_id) { return win.selected_index(ctrl_id); }

std::string dlgs_list_text(const Dialog& win, int32_t ctrl_id) {
    const std::vector<std::string> all = win.items(ctrl_id);
    const std::vector<int> selected = win.selected_indices(ctrl_id);
    std::vector<std::string> lines;
    if (selected.empty()) {
        lines = all;
    } else {
        // Selected positions index the full item list, so both must be read from the same state of
        // the control; at() throws on a position outside it.
        for (int i : selected) lines.push_back(all.at(size_t(i)));
    }
    return util_join(lines, "", "\r\n");
}

void dlgs_copy_list(const Dialog& win, int32_t ctrl_id) {
    const std::string text = dlgs_list_text(win, ctrl_id);
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(to_qstring(text));
}

void dlgs_set_fixed_font(Dialog& win, int32_t ctrl_id) {
    QFont f(QStringLiteral("Courier New"), 9);
    // The hint steers Qt to another monospaced font where Courier New is not installed, so that
    // columns still line up.
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    win.control(ctrl_id)->setFont(f);
}

void dlgs_set_kind3_font(DialogsContext& p, Dialog& win, int32_t ctrl_id) {
    QWidget* w = win.control(ctrl_id);
    if (FontService* fonts = p.services.fonts) w->setFont(fonts->font_get(3, 1));
}

// ---- sizing

namespace {
// How much the frame adds to the client size.
QSize frame_extra(const QWidget* win) {
    return win->frameGeometry().size() - win->geometry().size();
}
}  // namespace

void dlgs_set_height(QWidget* win, int32_t h) {
    // resize sets the client size, so the frame's share comes off first: an outer height of 300
    // with a 30 pixel frame gives a client height of 270. A height smaller than the frame gives 0,
    // not a negative size.
    win->resize(win->width(), std::max(0, h - frame_extra(win).height()));
}

void dlgs_set_width(QWidget* win, int32_t w) {
    win->resize(std::max(0, w - frame_extra(win).width()), win->height());
}

QRect dlgs_control_rect(const Dialog& win, int32_t ctrl_id) {
    const QWidget* c = win.control(ctrl_id);
    return QRect(c->mapTo(&win, QPoint(0, 0)), c->size());
}

namespace {
// Places a control at a rectangle given in the dialog's client coordinates.
void place_control(Dialog& win, int32_t ctrl_id, const QRect& r) {
    QWidget* c = win.control(ctrl_id);
    QWidget* parent = c->parentWidget();
    // setGeometry is relative to the direct parent, which may be a container inside the dialog.
    // With the parent at (10, 20), a target of (30, 50) becomes (20, 30).
    const QPoint origin = parent == &win ? QPoint(0, 0) : parent->mapTo(&win, QPoint(0, 0));
    c->setGeometry(r.translated(-origin));
}
}  // namespace

void dlgs_height_to_control(Dialog& win, int32_t ctrl_id, int32_t margin) {
    dlgs_set_height(&win, dlgs_control_rect(win, ctrl_id).top() + margin);
}

void dlgs_width_to_control(Dialog& win, int32_t ctrl_id, int32_t margin) {
    dlgs_set_width(&win, dlgs_control_rect(win, ctrl_id).left() + margin);
}

void dlgs_align_bottom(Dialog& win, int32_t ctrl_id, int32_t margin) {
    QRect c = dlgs_control_rect(win, ctrl_id);
    // moveBottom takes the last row inside the rectangle, hence the extra 1: height 200 and margin
    // 10 give row 189, an exclusive edge of 190.
    c.moveBottom(win.frameGeometry().height() - margin - 1);
    place_control(win, ctrl_id, c);
}

void dlgs_fit_control(Dialog& win, int32_t ctrl_id, int32_t margin_x, int32_t margin_y) {
    const QRect d = win.frameGeometry();
    const QRect c = dlgs_control_rect(win, ctrl_id);
    // Edges as exclusive coordinates, as the rule is stated.
    const int right = margin_x == 0 ? c.left() + c.width() : std::max(d.width() - margin_x, 80);
    const int bottom = margin_y == 0 ? c.top() + c.height() : std::max(d.height() - margin_y, 80);
    place_control(win, ctrl_id, QRect(c.left(), c.top(), std::max(0, right - c.left()), std::max(0, bottom - c.top())));
}

void dlgs_grow_dialog(QWidget* win, int32_t dw, int32_t dh) {
    const QRect g = win->geometry();
    win->setGeometry(g.left(), g.top(), std::max(0, g.width() + dw), std::max(0, g.height() + dh));
}

// ---- lists and swatches

std::vector<std::string> dlgs_number_list(int32_t lo, int32_t hi, int32_t step) {
    std::vector<std::string> out;
    if (step <= 0 || hi < lo) return out;
    // Counting down guarantees that hi is in the list: 0 to 25 by 10 gives 5, 15, 25 after the
    // reversal. The 64-bit counter can step below the smallest int32_t without overflow.
    for (int64_t v = hi; v >= lo; v -= step) out.push_back(std::to_string(v));
    std::reverse(out.begin(), out.end());
    return out;
}

bool dlgs_paint_swatch(DialogsContext& p, int32_t index, QPainter& painter, const QRect& rect) {
    if (index < 0 || index >= palette_size) return false;
    const std::optional<ColourValue> colour = obj_palette_color(p, index);
    if (!colour) return false;
    // save and restore keep the swatch's brush from leaking into the caller's later drawing.
    painter.save();
    painter.setBrush(to_qcolor(*colour));
    painter.drawRect(rect);
    painter.restore();
    return true;
}

}  // namespace vp
