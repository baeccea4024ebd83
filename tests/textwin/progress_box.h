// The ways the user stops a long load or save once its box
// (textwin/tw_load.h) shows: Esc, its Cancel button, or closing the box.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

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
