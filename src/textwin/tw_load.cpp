#include "textwin/tw_load.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>

#include "files/file_io.h"
#include "platform/event_target.h"
#include "textwin/context.h"
#include "textwin/hyper_editor.h"
#include "textwin/hypertext.h"

namespace vp {

namespace {

// The pieces a text goes in by: small enough that a turn comes soon after
// its stretch is over.
constexpr size_t piece_bytes = size_t(64) << 10;
// The box's bar counts in thousandths of the load.
constexpr int bar_steps = 1000;
// A name longer than this is shortened in the box.
constexpr qsizetype name_shown_chars = 120;

// Whether the event is the user's input to a window: a key, a click, a
// move of the pointer, a wheel, a touch or a drop.
bool is_input(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

}  // namespace

// While a load runs, the user's input reaches the box alone, and only the
// main window and the box close at the window system's request (a close of
// the main window stops the load: tw_stop_loads). The events are taken out
// before any window sees them, shortcuts included. A widget holding the
// mouse (the diagram view, from the press that opened the text) lets it go
// first: its release is held back, and it would keep every click from the
// box.
class TextLoad::InputGuard : public QObject {
public:
    explicit InputGuard(QWidget* main) : main_(main) {
        release_mouse_before_modal();
        qApp->installEventFilter(this);
    }
    ~InputGuard() override { qApp->removeEventFilter(this); }
    void set_box(QWidget* box) { box_ = box; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (is_input(e->type())) {
            if (in_box(o)) return false;
            // A shortcut declared taken is not looked for; its key then
            // comes here as a key press.
            if (e->type() == QEvent::ShortcutOverride) e->accept();
            escape_to_box(e);
            return true;
        }
        if (e->type() == QEvent::Close && e->spontaneous()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->isWindow() || w == main_ || in_box(o)) return false;
            e->ignore();
            return true;
        }
        return false;
    }

private:
    // Esc is the box's wherever the keys go (the box need not have them).
    void escape_to_box(QEvent* e) {
        if (!box_ || e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(box_, &esc);
    }

    // Whether o is the box, a part of it or one of its shortcuts.
    bool in_box(QObject* o) const {
        if (!box_) return false;
        if (auto* window = qobject_cast<QWindow*>(o)) return window == box_->windowHandle();
        for (QObject* at = o; at; at = at->parent())
            if (at == box_) return true;
        return false;
    }

    QPointer<QWidget> main_;
    QPointer<QWidget> box_;
};

TextLoad::TextLoad(TextwinContext& p, QWidget* parent, const QString& name, const QString& doing)
    : p_(p),
      outer_(p.textwin.running_load),
      guard_(std::make_unique<InputGuard>(parent)),
      parent_(parent),
      name_(name.size() > name_shown_chars ? name.left(name_shown_chars) + QStringLiteral("...") : name),
      doing_(doing) {
    p_.textwin.running_load = this;
    started_.start();
    stretch_.start();
}

TextLoad::~TextLoad() {
    done();
    // Loads end in the reverse order of their beginnings: one begun during
    // another's turn is over before that turn is.
    if (p_.textwin.running_load == this) p_.textwin.running_load = outer_;
}

void TextLoad::done() {
    guard_.reset();
    if (!box_) return;
    box_.reset();
    bar_ = nullptr;
    QApplication::restoreOverrideCursor();
}

bool tw_stop_loads(TextwinContext& p) {
    for (TextLoad* load = p.textwin.running_load; load; load = load->outer_) load->stop();
    return p.textwin.running_load != nullptr;
}

void TextLoad::show_box() {
    box_ = std::make_unique<QProgressDialog>(parent_);
    box_->setWindowTitle(doing_);
    box_->setLabelText(doing_ + QStringLiteral(" ") + name_);
    box_->setCancelButtonText(QStringLiteral("Cancel"));
    // The bar is set here directly: the box's own setValue would let every
    // event run, another program's requests among them.
    bar_ = new QProgressBar;
    bar_->setRange(0, bar_steps);
    box_->setBar(bar_);
    box_->setAutoClose(false);
    box_->setAutoReset(false);
    // Not modal: a modal box would keep the main window from hearing its
    // close box; the guard keeps the other windows from the keys and clicks.
    if (guard_) guard_->set_box(box_.get());
    // Esc rejects the box as a dialog, where its shortcut does not take it
    // first: that stops the load too.
    QObject::connect(box_.get(), &QDialog::rejected, box_.get(), &QProgressDialog::cancel);
    box_->show();
    // The box answers the pointer as usual; the wait cursor comes back
    // with it gone.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

bool TextLoad::turn(double done) {
    if (stopped_) return false;
    if (stretch_.elapsed() < p_.textwin.load_turn_ms) return true;
    if (window_ && !window_->isVisible()) {
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->show();
    }
    if (!box_ && started_.elapsed() >= p_.textwin.load_box_after_ms) show_box();
    if (box_) bar_->setValue(std::clamp(int(done * bar_steps), 0, bar_steps));
    // The window system's requests are taken too, so that a close of the
    // main window is heard; the guard holds the keys and clicks back.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    if (box_ && box_->wasCanceled()) stopped_ = true;
    stretch_.restart();
    return !stopped_;
}

std::optional<bool> tw_fill_editor(HyperEditor& ed, std::string_view stored, TextLoad& load, double from) {
    ed.begin_fill(stored);
    bool repaired = false;
    for (size_t at = 0; at < stored.size();) {
        const size_t end = hyper_cut(stored, at, at + piece_bytes, ed.utf8());
        repaired = ed.add_stored(stored.substr(at, end - at)) || repaired;
        at = end;
        if (!load.turn(from + (1 - from) * double(at) / double(stored.size()))) {
            ed.end_fill();
            return std::nullopt;
        }
    }
    ed.end_fill();
    return repaired;
}

std::optional<std::string> tw_read_file(const std::string& name, TextLoad& load, double until) {
    return file_read_text_file(name, [&](uint64_t read, uint64_t size) {
        return load.turn(size ? until * double(std::min(read, size)) / double(size) : until);
    });
}

}  // namespace vp
