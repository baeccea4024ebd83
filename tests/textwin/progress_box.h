// The ways the user stops a long load or save once its box
// (textwin/tw_load.h) shows: Esc, its Cancel button, or closing the box.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace vp::test {

// The box of a load or a save, while it shows.
inline QProgressDialog* progress_box() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible()) return box;
    return nullptr;
}

inline void press_escape(QProgressDialog& box) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &esc);
}

inline void click_cancel(QProgressDialog& box) {
    for (QPushButton* b : box.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Cancel")) b->click();
}

inline void close_box(QProgressDialog& box) { box.close(); }

// Esc pressed where the keys go while the box does not have them: in the
// main window, the box's parent.
inline void press_escape_in_main_window(QProgressDialog& box) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box.parentWidget(), &esc);
}

// A click on Cancel as the window system brings it: to the box's window,
// which passes it on to the widget under the pointer, or to the widget
// that holds the mouse.
inline void click_cancel_in_its_window(QProgressDialog& box) {
    for (QPushButton* b : box.findChildren<QPushButton*>()) {
        if (b->text() != QStringLiteral("Cancel")) continue;
        const QPointF at = b->mapTo(&box, b->rect().center());
        const QPointF global = box.mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box.windowHandle(), &e);
        }
    }
}

// Acts once on the box as soon as it shows and `when` holds of it, from a
// timer that fires whenever the events run (between the turns of the work).
class BoxWatch {
public:
    using Act = std::function<void(QProgressDialog&)>;
    explicit BoxWatch(Act act, std::function<bool(QProgressDialog&)> when = {})
        : act_(std::move(act)), when_(std::move(when)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QProgressDialog* box = progress_box();
            if (!box || acted_ || (when_ && !when_(*box))) return;
            acted_ = true;
            act_(*box);
        });
        timer_.start(0);
    }
    bool acted() const { return acted_; }
    void stop() { timer_.stop(); }

private:
    Act act_;
    std::function<bool(QProgressDialog&)> when_;
    QTimer timer_;
    bool acted_ = false;
};

}  // namespace vp::test
