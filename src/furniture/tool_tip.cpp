/*
 * Opens a tip beside the pointer once it has rested on an item, and takes it away again. tip_start
 * arms a single pending delay; tip_tick uses it up, sends the status text, checks that the pointer
 * is still on the item and then shows the tip or opens the object's text window. The pending
 * delay, the tip shown and its window are kept in p.tips, and tip_hide clears them. Pointer,
 * screen, timers and the window itself are reached through TipPorts, whose Qt form is at the end.
 */
#include "furniture/tool_tip.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <charconv>

#include "files/furniture_service.h"
#include "files/menu_settings_service.h"
#include "furniture/context.h"
#include "formats/codec.h"
#include "store/access.h"
#include "store/menu_state.h"
#include "store/records.h"
#include "util/utf8_chars.h"

namespace vp {

namespace {

// The object id a key names: a key made of decimal digits only.
std::optional<uint16_t> object_key(const std::string& key) {
    // Five digits suffice for 65535. "70000" passes this test but fails the range check below, and
    // "12a" fails because the parsing must reach the end of the key.
    if (key.empty() || key.size() > 5) return std::nullopt;
    unsigned v = 0;
    auto [at, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    if (ec != std::errc() || at != key.data() + key.size() || v > 65535) return std::nullopt;
    return uint16_t(v);
}

TipSettings tip_settings(FurnitureContext& p) {
    if (MenuSettingsService* m = p.services.menu_settings) return m->tip_get_settings();
    // Without the service tips are on (first value 1) and the automatic opening of text windows is
    // off (second value 0).
    return TipSettings{1, 0, 3, 0, 0};
}

// A pending tip exists only after the ports have started its timer, so the ports are used here
// without a test.
void cancel_timer(FurnitureContext& p) {
    if (!p.tips.pending) return;
    const int32_t id = p.tips.pending->timer_id;
    p.tips.pending.reset();
    p.services.tip_ports->kill_timer(id);
}

bool modal_dialog_open(const FurnitureContext& p) { return !p.registry.modaldlg_inst.empty(); }

// Resting on an object with a long text opens its text window.
bool auto_open(FurnitureContext& p, uint16_t id) {
    if (tip_settings(p)[1] != 1) return false;
    const std::optional<JRec> o = doc_get_object(p.doc, id);
    if (!o || (o->action != action_open_hypertext && o->action != action_open_richtext)) return false;
    const std::optional<std::string> text = doc_get_object_content(p, id);
    // The size counts bytes: a text of 50 still gets a tip, one of 51 opens its window.
    if (!text || text->size() <= 50) return false;
    // While the action runs, a delay that runs out must not open a tip. The check of the
    // multi-window command is set for the same time and then put back to what it was.
    tip_suspend(p);
    const int32_t multi = menu_is_checked(p, mid_multi_windows);
    menu_check(p, mid_multi_windows, 1);
    doc_run_object_action(p, id);
    menu_check(p, mid_multi_windows, multi);
    tip_resume(p);
    return true;
}

// Text is UTF-8.
void open_tip(FurnitureContext& p, const std::string& key, const std::string& text, bool object_tip) {
    TipPorts* ports = p.services.tip_ports;
    if (!ports) return;
    // A plain tip gets its left margin from this blank, an object tip from the contents margin in
    // TipWindow. The blank is measured with the text but not kept in the record.
    const std::string shown = object_tip ? text : " " + text;
    const QRect rect = tip_place(ports->pointer(), ports->text_extent(shown), ports->screen_size());
    p.tips.shown = ShownTip{rect, key, text};
    p.tips.window = ports->open_window(rect, shown, object_tip);
}

void tip_show(FurnitureContext& p, const std::string& key) {
    const std::optional<uint16_t> id = object_key(key);
    if (id && auto_open(p, *id)) return;
    if (!id) {
        open_tip(p, key, cp1252_to_utf8(key), false);
        return;
    }
    // An object already open in a text window gets no tip.
    if (p.registry.tw_inst.first([&](const TextWindowRec& t) { return t.object_id == *id; })) return;
    const std::optional<std::string> content = doc_get_object_utf8_content(p, *id);
    if (!content) return;
    // The first 30 characters, never part of one.
    open_tip(p, key, tip_display_text(content->substr(0, utf8_prefix_size(*content, 30))), true);
}

}  // namespace

void tip_start(FurnitureContext& p, const QRect& area, const std::string& key, const std::string& status) {
    if (menu_is_checked(p, mid_start_slideshow)) return;
    if (tip_settings(p)[0] != 1) return;
    // Cancelled before the dialog test, so moving to another item drops the old delay even when no
    // new one is armed.
    cancel_timer(p);
    if (modal_dialog_open(p)) return;
    TipPorts* ports = p.services.tip_ports;
    const int32_t id = ports ? ports->start_timer(tip_delay_ms) : 0;
    // Without a timer nothing may stay pending, as no tick would ever clear it.
    if (id <= 0) return;
    p.tips.pending = PendingTip{id, area, key, status};
}

void tip_tick(FurnitureContext& p, int32_t timer_id) {
    if (!p.tips.pending || p.tips.pending->timer_id != timer_id) return;
    // Copied and cleared first: a further tick of the same timer then finds nothing pending. The
    // status text goes out before the tests below, so it appears even when no tip opens.
    const PendingTip tip = *p.tips.pending;
    p.tips.pending.reset();
    if (!tip.status.empty())
        p.services.furniture->status_show_text(tip.status);
    TipPorts* ports = p.services.tip_ports;
    if (ports) ports->kill_timer(timer_id);
    if (modal_dialog_open(p)) return;
    // The tip for this item is already up and stays without being opened again.
    if (p.tips.shown && p.tips.shown->key == tip.key) return;
    if (!p.registry.textbox_inst.empty() || p.tips.suspended || !ports) return;
    const QPoint at = ports->pointer();
    // The area holds its edges: the last pixel column and row count too.
    const QRect area = tip.area.normalized();
    if (at.x() < area.left() || at.x() > area.left() + area.width() || at.y() < area.top() ||
        at.y() > area.top() + area.height())
        return;
    // The old window must go first, because open_tip overwrites the only pointer to it.
    tip_hide(p);
    tip_show(p, tip.key);
}

void tip_hide(FurnitureContext& p) {
    cancel_timer(p);
    if (!p.tips.shown) return;
    p.tips.shown.reset();
    QPointer<QWidget> w = p.tips.window;
    p.tips.window = nullptr;
    // The pointer turns null by itself when the window has been destroyed elsewhere.
    if (!w) return;
    w->hide();
    // Hiding does not trigger the delete-on-close attribute, so the deletion is asked for here; it
    // happens later, in the event loop.
    w->deleteLater();
    if (const FocusedTwRec* tw = p.registry.focused_tw.first())
        if (tw->window) tw->window->setFocus();
}

// A flag, not a count: one tip_resume ends any number of suspensions. A tip already open stays
// open.
void tip_suspend(FurnitureContext& p) { p.tips.suspended = true; }
void tip_resume(FurnitureContext& p) { p.tips.suspended = false; }

// Bytes are exchanged one for one, so "a\r\nb" becomes "a |b", and the characters of UTF-8 text
// stay whole.
std::string tip_display_text(std::string text) {
    if (text.empty()) return "(empty)";
    std::replace(text.begin(), text.end(), '\n', '|');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// On a screen of 1280 by 900 with the pointer at (1200, 870), a text of 100 by 15 would start at
// (1216, 889). Both remainders are negative (-44 and -24), so it moves to (1116, 839) and the tip
// is 112 by 15.
QRect tip_place(QPoint pointer, QSize text, QSize screen) {
    const int x0 = pointer.x() + 16, y0 = pointer.y() + 19;
    const int w = text.width(), h = text.height();
    const int left = screen.width() - x0 - w - 8 < 0 ? x0 - w : x0;
    const int top = screen.height() - y0 - h - 20 < 0 ? y0 - 50 : y0;
    return QRect(left, top, w + 12, h);
}

namespace {

// The tip window: a frameless tool window that shows without activating
// and takes neither the mouse nor the keyboard.
class TipWindow : public QLabel {
public:
    TipWindow(const QString& text, bool object_tip) {
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_DeleteOnClose);
        setFocusPolicy(Qt::NoFocus);
        setFont(tip_font());
        setText(text);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setContentsMargins(object_tip ? 3 : 0, 0, 0, 0);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 225));
        pal.setColor(QPalette::WindowText, Qt::black);
        setPalette(pal);
    }
    // Used for measuring as well as for showing; with two different fonts the rectangle would not
    // fit the text.
    static QFont tip_font() {
        QFont f("Sans Serif");
        f.setStyleHint(QFont::SansSerif);
        f.setPointSize(8);
        return f;
    }
};

class QtTipPorts : public TipPorts {
public:
    explicit QtTipPorts(FurnitureContext& p) : p_(p) {}
    int32_t start_timer(int32_t ms) override {
        const MainInstRec* m = p_.registry.main_inst.first();
        // An id of 0 tells tip_start that no delay is running. The timer belongs to the main
        // window and keeps firing until it is killed, which is why tip_tick kills it.
        return m && m->window ? m->window->startTimer(ms) : 0;
    }
    void kill_timer(int32_t id) override {
        const MainInstRec* m = p_.registry.main_inst.first();
        if (m && m->window) m->window->killTimer(id);
    }
    QPoint pointer() override { return QCursor::pos(); }
    QSize screen_size() override {
        const QScreen* s = QGuiApplication::screenAt(QCursor::pos());
        // No screen is found when the pointer lies outside them all; the fixed size serves when
        // there is no screen whatever.
        if (!s) s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize(1280, 900);
    }
    QSize text_extent(const std::string& text) override {
        const QFontMetrics m(TipWindow::tip_font());
        return QSize(m.horizontalAdvance(from_utf8(text)), m.height() + 2);
    }
    QWidget* open_window(const QRect& rect, const std::string& text, bool object_tip) override {
        // Made without a parent, so nothing but tip_hide, through p.tips.window, disposes of it.
        auto* w = new TipWindow(from_utf8(text), object_tip);
        // The border lies outside the client area.
        w->setGeometry(rect.adjusted(-1, -1, 1, 1));
        w->show();
        return w;
    }

private:
    FurnitureContext& p_;
};

}  // namespace

// The ports keep a reference to p, which must outlive them.
std::unique_ptr<TipPorts> tip_make_qt_ports(FurnitureContext& p) { return std::make_unique<QtTipPorts>(p); }

}  // namespace vp
