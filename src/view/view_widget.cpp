/*
 * Puts the view on the screen as a Qt widget: an outer widget with a frame and optional scroll
 * bars around a client widget that takes the input. Qt's events become Event values, and deliver
 * hands them to win_view_eh. Painting goes through a canvas: a request that changes the picture
 * sets stale_, the next paint then sends an update event before it copies the canvas to the
 * screen, and a paint with stale_ unset only copies. The scroll bars propose a position, but after
 * each scroll event they go back to the one kept in thumb_.
 */
#include "view/view_widget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimerEvent>
#include <QUrl>
#include <QWheelEvent>

#include "formats/codec.h"
#include "platform/cursors.h"
#include "view/context.h"
#include "view/view_events.h"
#include "util/run_time_error.h"

namespace vp {

namespace {

int modifiers_of(Qt::KeyboardModifiers m) {
    int r = 0;
    if (m & Qt::ShiftModifier) r |= mod_shift;
    if (m & Qt::ControlModifier) r |= mod_ctrl;
    if (m & Qt::AltModifier) r |= mod_alt;
    return r;
}

// Takes either the one button that changed (press, release, double click) or the set of those held
// (move). Buttons other than these three give 0.
int buttons_of(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= mouse_left;
    if (b & Qt::RightButton) r |= mouse_right;
    if (b & Qt::MiddleButton) r |= mouse_middle;
    return r;
}

// The key code the view's rules test: the arrow keys as 301..304 (313 and
// 314 for Ctrl with Left and Right), Enter 13, the keypad's plus and minus
// 107 and 109, the "=" key 187, letters and digits as their upper-case
// characters; other keys keep Qt's code.
int view_key_code(const QKeyEvent* k) {
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // Tells the keypad's plus and minus from those of the main keys, which Qt reports with the
    // same key code.
    const bool keypad = k->modifiers() & Qt::KeypadModifier;
    switch (k->key()) {
    case Qt::Key_Up: return view_key_up;
    case Qt::Key_Down: return view_key_down;
    case Qt::Key_Right: return ctrl ? view_key_ctrl_right : view_key_right;
    case Qt::Key_Left: return ctrl ? view_key_ctrl_left : view_key_left;
    case Qt::Key_Return:
    case Qt::Key_Enter: return view_key_enter;
    case Qt::Key_Plus: return keypad ? view_key_keypad_plus : k->key();
    case Qt::Key_Minus: return keypad ? view_key_keypad_minus : k->key();
    case Qt::Key_Equal: return view_key_equals;
    default: break;
    }
    if (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_Z) return k->key();
    return k->key();
}

// The character of a key press, 0 when it types none.
int view_char_code(const QKeyEvent* k) {
    // Delete and Escape are told by their key, whatever text the press carries.
    if (k->key() == Qt::Key_Delete) return view_key_delete;
    if (k->key() == Qt::Key_Escape) return view_key_escape;
    const std::string text = from_qstring(k->text());
    // Text of more than one byte gives 0, so no character event follows. The cast keeps bytes from
    // 128 up positive: 0xE9 gives 233, not -23 where char is signed.
    return text.size() == 1 ? int(static_cast<unsigned char>(text[0])) : 0;
}

}  // namespace

// The client area: paints the canvas and hands its input to the view.
class ViewClient : public QWidget {
public:
    explicit ViewClient(ViewWidget* view) : QWidget(view), view_(view) {
        // Qt need not clear the background first, because client_paint covers the area with the
        // canvas.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt would send moves only while a button is held.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAcceptDrops(true);
    }

protected:
    void paintEvent(QPaintEvent* e) override { view_->client_paint(e->rect()); }
    void resizeEvent(QResizeEvent*) override { view_->client_resized(size()); }
    void mousePressEvent(QMouseEvent* e) override { mouse(e_mousedown, e, buttons_of(e->button())); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e_mouseup, e, buttons_of(e->button())); }
    // A move has no button of its own, so the held ones are passed instead.
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e_mousemove, e, buttons_of(e->buttons())); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e_mousedoubleclick, e, buttons_of(e->button())); }
    void wheelEvent(QWheelEvent* e) override {
        // Whole notches of 120 eighths of a degree; a fine wheel or a touch
        // pad adds up its smaller turns until they make one.
        turned_ += e->angleDelta();
        // The division drops the fraction toward zero in both directions: three turns of 50 make
        // 150, which is one notch with 30 left over, and -150 gives -1 with -30 left.
        const QPoint notches(turned_.x() / 120, turned_.y() / 120);
        turned_ -= notches * 120;
        // Accepted before the early return, so that a turn too small for a notch does not go on to
        // the parent widget.
        e->accept();
        if (notches.isNull()) return;
        Event w = Event::of(e_native);
        w.user_code = native_mouse_wheel;
        w.user_param = view_pack_wheel(notches);
        w.point = e->position().toPoint();
        w.modifiers = modifiers_of(e->modifiers());
        view_->deliver(w);
    }
    // One press can give two events: the A key sends a key down with 65 and then, without Shift, a
    // character event with 97. Only when neither is handled does the press go to QWidget.
    void keyPressEvent(QKeyEvent* e) override {
        Event k = Event::of(e_keydown);
        k.key = view_key_code(e);
        k.modifiers = modifiers_of(e->modifiers());
        bool handled = view_->deliver(k);
        if (const int c = view_char_code(e)) {
            Event ch = Event::of(e_char);
            ch.character = c;
            ch.modifiers = k.modifiers;
            // deliver stands left of the || so that the character is sent even when the key down
            // was already handled.
            handled = view_->deliver(ch) || handled;
        }
        if (!handled) QWidget::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        // Qt also reports releases while a held key repeats; only the real one counts.
        if (!e->isAutoRepeat() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            Event n = Event::of(e_native);
            n.user_code = native_key_up;
            n.user_param = view_key_enter;
            if (view_->deliver(n)) return;
        }
        QWidget::keyReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        view_->deliver(Event::of(e_getfocus));
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        std::vector<std::string> files;
        // Links that are not local files are left out, so the list may be empty; client_drop is
        // called all the same.
        for (const QUrl& url : e->mimeData()->urls())
            if (url.isLocalFile()) files.push_back(path_from_qstring(url.toLocalFile()));
        e->acceptProposedAction();
        view_->client_drop(std::move(files));
    }

private:
    // The wheel turn not yet reported, less than 120 either way on both axes after an event.
    QPoint turned_;

    // The answer of deliver is not used: Qt's mouse events start out accepted, so they end here
    // whether handled or not.
    void mouse(EventKind kind, QMouseEvent* e, int buttons) {
        Event m = Event::of(kind);
        m.point = e->position().toPoint();
        m.buttons = buttons;
        m.modifiers = modifiers_of(e->modifiers());
        view_->deliver(m);
    }

    // The parent widget, which deletes this one and so outlives it.
    ViewWidget* view_;
};

ViewWidget::ViewWidget(ViewContext& p, QWidget* parent, bool slideshow, bool scroll_bars)
    : QWidget(parent), program_(p), slideshow_(slideshow) {
    setWindowTitle("View");
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    // The margin of one pixel is where paintEvent draws the frame; a slideshow has neither.
    const int border = slideshow ? 0 : 1;
    grid->setContentsMargins(border, border, border, border);
    client_ = new ViewClient(this);
    grid->addWidget(client_, 0, 0);
    if (!slideshow && scroll_bars) {
        vbar_ = new QScrollBar(Qt::Vertical, this);
        hbar_ = new QScrollBar(Qt::Horizontal, this);
        for (QScrollBar* bar : {hbar_, vbar_}) {
            bar->setSingleStep(80);
            bar->setPageStep(300);
            // Copied into the handlers below, as bar changes with the loop.
            const bool vertical = bar == vbar_;
            connect(bar, &QScrollBar::actionTriggered, this, [this, vertical](int a) { scroll_action(vertical, a); });
            connect(bar, &QScrollBar::sliderReleased, this, [this, vertical] { scroll_released(vertical); });
        }
        grid->addWidget(vbar_, 0, 1);
        grid->addWidget(hbar_, 1, 0);
    }
    // A canvas of at least one pixel exists even before the first resize.
    canvas_.resize(QSize(1, 1));
}

// Unregisters only if this window is still the current one, so that closing an old window does not
// remove its successor.
ViewWidget::~ViewWidget() {
    if (view_get_view_inst(program_) == this) view_unregister(program_);
}

QWidget* ViewWidget::client() const { return client_; }

QSize ViewWidget::client_size() const { return client_->size(); }

// In Qt's device-independent pixels; 640 answers when there is no screen at all.
int32_t ViewWidget::screen_width() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 640;
}

void ViewWidget::invalidate() {
    stale_ = true;
    client_->update();
}

void ViewWidget::invalidate_rect(const QRect& device) {
    if (device.isEmpty()) return;
    stale_ = true;
    // Limits how many single rectangles Qt must collect before a paint. The first 256 calls pass
    // their own, the 257th asks for the whole client, and later ones return early until
    // client_paint sets the count back to 0.
    constexpr int many_rects = 256;
    if (pending_rects_ > many_rects) return;  // the whole client waits already
    if (++pending_rects_ > many_rects) client_->update();
    else client_->update(device);
}

// Leaves stale_ alone: the canvas already holds the drawing, and the paint has only to copy it.
void ViewWidget::show_area(const QRect& device) {
    if (!device.isEmpty()) client_->update(device);
}

void ViewWidget::show_feedback() { client_->update(); }

// Only the pixels on the screen move, not the canvas, so it must be drawn again before the
// entering strip is copied from it.
void ViewWidget::scroll_pixels(int32_t dx, int32_t dy) {
    stale_ = true;
    client_->scroll(dx, dy);
}

void ViewWidget::set_scroll_range(bool vertical, int32_t min, int32_t max) {
    if (QScrollBar* bar = vertical ? vbar_ : hbar_) bar->setRange(min, max);
}

void ViewWidget::set_scroll_thumb(bool vertical, int32_t pos) {
    // Kept before the bar moves, because setSliderPosition can run scroll_action at once, and that
    // puts the bar back at thumb_.
    thumb_[vertical ? 1 : 0] = pos;
    if (QScrollBar* bar = vertical ? vbar_ : hbar_) bar->setSliderPosition(pos);
}

void ViewWidget::capture_mouse() { client_->grabMouse(); }
void ViewWidget::release_mouse() { client_->releaseMouse(); }
QPoint ViewWidget::pointer_position() const { return client_->mapFromGlobal(QCursor::pos()); }
QPoint ViewWidget::client_to_screen(QPoint client) const { return client_->mapToGlobal(client); }

void ViewWidget::set_pointer(int32_t cursor_no) { platform_set_cursor(client_, cursor_no); }

// Flag 1 moves the pointer by (dx, dy); 2 presses and 4 releases the left button where the pointer
// stands, without using dx and dy. Other flags do nothing.
void ViewWidget::synthetic_mouse(int32_t flag, int32_t dx, int32_t dy) {
    if (flag == 1) {
        QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
        return;
    }
    if (flag != 2 && flag != 4) return;
    const QPoint local = pointer_position();
    const QPoint global = QCursor::pos();
    const QEvent::Type type = flag == 2 ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
    // Qt expects the buttons held after the event, so a release has none.
    const Qt::MouseButtons held = flag == 2 ? Qt::LeftButton : Qt::NoButton;
    // The event arrives later, from the event loop, and Qt deletes it then.
    QCoreApplication::postEvent(client_, new QMouseEvent(type, QPointF(local), QPointF(global), Qt::LeftButton,
                                                         held, Qt::NoModifier));
}

// The timer belongs to this widget, so its ticks come to timerEvent with the same id.
int32_t ViewWidget::start_timer(int32_t period_ms) { return startTimer(period_ms); }
void ViewWidget::kill_timer(int32_t id) { killTimer(id); }
void ViewWidget::set_focus() { client_->setFocus(); }

// An event counts as handled when win_view_eh returns a value, even if that value is 0.
bool ViewWidget::deliver(const Event& e) {
    return util_run_guarded([&] { return win_view_eh(program_, *this, e).has_value(); }, false);
}

void ViewWidget::client_paint(const QRect& area) {
    // A paint that comes while the update event is still running would copy a half-drawn canvas.
    if (painting_) return;
    pending_rects_ = 0;
    // A window moved to a screen of another device-pixel ratio gets a canvas
    // of that ratio before it paints.
    const qreal ratio = client_->devicePixelRatioF();
    if (canvas_.pixel_ratio() != ratio) {
        canvas_.resize(client_->size().expandedTo(QSize(1, 1)), colour_white, ratio);
        stale_ = true;
    }
    if (stale_) {
        painting_ = true;
        // Cleared before the event is sent, so that an invalidate during the drawing still leads
        // to another one.
        stale_ = false;
        deliver(Event::update(area));
        painting_ = false;
    }
    QPainter painter(client_);
    const qreal r = canvas_.pixel_ratio();
    // The target is in widget coordinates, the source in canvas pixels: at a ratio of 2 the area
    // (10, 20) of 100 by 50 is read from (20, 40) at 200 by 100.
    painter.drawImage(QRectF(area), canvas_.image(), QRectF(area.x() * r, area.y() * r, area.width() * r, area.height() * r));
}

void ViewWidget::client_resized(QSize size) {
    // Resized before the event, so that its handler finds the new canvas. The canvas keeps at
    // least one pixel, while the event carries the true size, which may be empty.
    canvas_.resize(size.expandedTo(QSize(1, 1)), colour_white, client_->devicePixelRatioF());
    stale_ = true;
    Event e = Event::of(e_size);
    e.rect = QRect(QPoint(0, 0), size);
    deliver(e);
}

void ViewWidget::client_drop(std::vector<std::string> files) {
    // The event carries no file names; they can be read from dropped_ only while it is being
    // delivered.
    dropped_ = std::move(files);
    Event e = Event::of(e_native);
    e.user_code = native_drop_files;
    deliver(e);
    dropped_.clear();
}

void ViewWidget::timerEvent(QTimerEvent* event) { deliver(Event::timer(event->timerId())); }

void ViewWidget::paintEvent(QPaintEvent*) {
    if (slideshow_) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The outline is drawn one pixel beyond the given width and height, so 200 pixels need a width
    // of 199 to reach the last column.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ViewWidget::scroll_action(bool vertical, int action) {
    // Not null here, since only an existing bar is connected to this handler.
    QScrollBar* bar = vertical ? vbar_ : hbar_;
    // The code the scroll event carries; 5 is missing below because scroll_released sends it.
    int code = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = 1; break;
    case QAbstractSlider::SliderSingleStepAdd: code = 2; break;
    case QAbstractSlider::SliderPageStepSub: code = 3; break;
    case QAbstractSlider::SliderPageStepAdd: code = 4; break;
    case QAbstractSlider::SliderMove: code = 6; break;
    case QAbstractSlider::SliderToMinimum: code = 7; break;
    case QAbstractSlider::SliderToMaximum: code = 8; break;
    default: return;
    }
    Event e = Event::of(vertical ? e_vscroll : e_hscroll);
    e.scroll_code = code;
    // Only the low 16 bits are passed on, so -5 arrives as 65531.
    e.scroll_pos = bar->sliderPosition() & 0xFFFF;
    // The handler may change thumb_ through set_scroll_thumb. If it does not, the bar returns to
    // its old place, although Qt has already moved the slider.
    deliver(e);
    // The thumb stands where the view position put it.
    bar->setSliderPosition(thumb_[vertical ? 1 : 0]);
}

void ViewWidget::scroll_released(bool vertical) {
    QScrollBar* bar = vertical ? vbar_ : hbar_;
    Event e = Event::of(vertical ? e_vscroll : e_hscroll);
    e.scroll_code = 5;
    e.scroll_pos = bar->sliderPosition() & 0xFFFF;
    deliver(e);
    bar->setSliderPosition(thumb_[vertical ? 1 : 0]);
}

}  // namespace vp
