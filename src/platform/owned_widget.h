// The one owner of a widget that has no Qt parent for good: a top-level
// window its subsystem keeps, which may be lent to a dialog for a while. The
// widget ends when its owner replaces it or goes; should Qt end it first (a
// dialog it was lent to was destroyed), the owner holds nothing.
#pragma once

#include <QPointer>

#include <memory>

namespace vp {

template <class T>
class OwnedWidget {
public:
    OwnedWidget() = default;
    explicit OwnedWidget(T* widget) : widget_(widget) {}
    ~OwnedWidget() { reset(); }
    OwnedWidget(const OwnedWidget&) = delete;
    OwnedWidget& operator=(const OwnedWidget&) = delete;

    // Ends the widget held (when it still lives) and holds widget instead.
    void reset(T* widget = nullptr) {
        const std::unique_ptr<T> ended(widget_.data());
        widget_ = widget;
    }

    T* get() const { return widget_.data(); }
    T* operator->() const { return widget_.data(); }
    explicit operator bool() const { return !widget_.isNull(); }

private:
    QPointer<T> widget_;
};

}  // namespace vp
