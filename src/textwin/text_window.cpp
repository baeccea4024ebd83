/*
 * Translates Qt events into Event values and hands them to the window's handler through deliver.
 * The frame part covers closing, resizing and titles; the editor part filters the events of the
 * hypertext editor and its viewport, and for keys and mouse buttons the handler's answer decides
 * whether Qt still processes them. Both ways a window can end, a granted close and a plain delete,
 * pass through finish, whose flag lets e_destroy out a single time.
 */
#include "textwin/text_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>

#include "formats/codec.h"
#include "formats/command_ids.h"
#include "platform/menus.h"
#include "platform/window_help.h"
#include "textwin/context.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_windows.h"
#include "util/run_time_error.h"

namespace vp {

namespace {

// Other modifiers drop out, so Enter on the keypad, which Qt marks with KeypadModifier, carries no
// extra bit. Ctrl+Shift gives mod_shift | mod_ctrl.
int modifier_bits(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? mod_shift : 0) | (m & Qt::ControlModifier ? mod_ctrl : 0) |
           (m & Qt::AltModifier ? mod_alt : 0);
}

int button_bits(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? mouse_left : 0) | (b & Qt::RightButton ? mouse_right : 0) |
           (b & Qt::MiddleButton ? mouse_middle : 0);
}

}  // namespace

TextWindow::TextWindow(TextwinContext& p, QWidget* main, bool hypertext)
    : TextFrame(main), p_(p) {
    editor_ = new HyperEditor(hypertext, this);
    setCentralWidget(editor_);
    help_set_window_topic(this, text_window_help_topic);
    const MenuTemplate menu = load_menu_template(menu_main);
    const AcceleratorTable accels = load_accelerator_table(accelerators_main);
    menus_ = new CommandMenus(menu, &accels, menuBar(), [this](int id) { deliver(Event::menu(id)); });
    // Before a menu opens or a key reaches its item, the menu is brought
    // up to date, as the main window's menus are.
    connect(menus_, &CommandMenus::menu_loop_entered, this, [this] { deliver(Event::user(tw_ev_initmenu, 0)); });
    connect(menus_, &CommandMenus::accelerator_coming, this, [this] { deliver(Event::user(tw_ev_initmenu, 0)); });
    editor_->on_field_double_click = [this](const std::string&) { deliver(Event::user(tw_ev_follow_field, 0)); };
    // Qt sends keys and focus to the editor but mouse events to its viewport, so both need the
    // filter.
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
}

TextWindow::~TextWindow() {
    // Must run here and not in the base destructor: deliver is virtual, and by then this override
    // and the editor pointer are gone.
    finish();
    // The editor outlives this part of the window for a moment.
    editor_->removeEventFilter(this);
    editor_->viewport()->removeEventFilter(this);
    editor_->on_field_double_click = nullptr;
}

bool TextWindow::deliver(const Event& e) {
    return util_run_guarded([&] { return tw_eh(p_, *this, e); }, false);
}

// ---- TextFrame

TextFrame::TextFrame(QWidget* main) : QMainWindow(main, Qt::Window) { setAttribute(Qt::WA_DeleteOnClose, false); }

void TextFrame::finish() {
    if (destroyed_) return;
    // Set before the delivery, so a close or a second finish begun by the handler does not send
    // e_destroy again.
    destroyed_ = true;
    deliver(Event::of(e_destroy));
}

void TextFrame::set_title(const std::string& title) {
    title_ = title;
    setWindowTitle(to_qstring(title));
}

void TextFrame::set_file_title(const std::string& name) {
    title_ = name;
    setWindowTitle(path_to_qstring(name));
}

bool TextFrame::request_close() { return close(); }

void TextFrame::closeEvent(QCloseEvent* e) {
    // The handler has already had its e_destroy, so it is not asked again.
    if (destroyed_) {
        e->accept();
        return;
    }
    if (deliver(Event::of(e_closerequest))) {
        e->ignore();  // the window stays open
        return;
    }
    e->accept();
    finish();
    hide();
    // The keys go back to the main window.
    if (QWidget* main = parentWidget()) main->activateWindow();
    // Deferred because this code still runs inside the window; the destructor's finish then finds
    // the flag set and delivers nothing.
    deleteLater();
}

void TextFrame::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Event s = Event::of(e_size);
    s.rect = QRect(QPoint(0, 0), size());
    deliver(s);
}

bool TextWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_ && watched != editor_->viewport()) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        Event e = Event::of(e_keydown);
        e.key = k->key();
        e.modifiers = modifier_bits(k->modifiers());
        return deliver(e);
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases. They are dropped except for Enter, whose release
        // makes the line break, so a held Enter reaches the handler at each repeat.
        if (k->isAutoRepeat() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        Event e = Event::of(e_keyup);
        e.key = k->key();
        e.modifiers = modifier_bits(k->modifiers());
        return deliver(e);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        if (watched != editor_->viewport()) return false;
        auto* m = static_cast<QMouseEvent*>(event);
        Event e = Event::of(event->type() == QEvent::MouseButtonPress     ? e_mousedown
                            : event->type() == QEvent::MouseButtonRelease ? e_mouseup
                                                                          : e_mousemove);
        e.point = m->position().toPoint();
        // A move reports the buttons held down, a press or release the one that changed: letting
        // go of the right button while the left is held gives mouse_right alone.
        e.buttons = button_bits(event->type() == QEvent::MouseMove ? m->buttons() : Qt::MouseButtons(m->button()));
        e.modifiers = modifier_bits(m->modifiers());
        const bool answered = deliver(e);
        // The editor follows a dragged selection with the moves.
        return answered && event->type() != QEvent::MouseMove;
    }
    case QEvent::FocusIn:
        // The answer is ignored and the event passed on, so the editor still does its own focus
        // handling.
        if (watched == editor_) deliver(Event::of(e_getfocus));
        return false;
    default: return false;
    }
}

}  // namespace vp
