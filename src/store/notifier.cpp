/*
 * Passes announcements of the store and of the windows to followers through Qt signals. A store
 * announcement is emitted at once or, inside a batch, its kind bits are collected until the
 * outermost batch is destroyed. A subscription owns one connection, whose filter drops what lies
 * outside its mask, and cuts it when destroyed.
 */
#include "store/notifier.h"

#include <utility>

#include "store/context.h"
#include "store/gui_events.h"

namespace vp {

namespace {

template <class Source, class Signal>
QMetaObject::Connection follow(Source& source, Signal signal, uint32_t mask, StoreSubscription::Follower follower) {
    return QObject::connect(&source, signal, [mask, f = std::move(follower)](uint32_t what, int32_t value) {
        // The follower receives all the kinds announced, including those outside its mask.
        if (what & mask) f(what, value);
    });
}

}  // namespace

void StoreNotifier::announce(uint32_t what, int32_t value) {
    // A value belongs to one announcement and cannot be merged with others, so a non-zero one goes
    // out at once even during a batch.
    if (batches_ > 0 && value == 0) gathered_ |= what;
    else emit changed(what, value);
}

StoreAnnounceBatch::StoreAnnounceBatch(StoreContext& p) : notifier_(p.notifier) { ++notifier_.batches_; }

StoreAnnounceBatch::~StoreAnnounceBatch() {
    if (--notifier_.batches_ > 0 || notifier_.gathered_ == 0) return;
    // The gathered bits are cleared before the signal goes out, so a follower that opens a batch
    // of its own starts from nothing.
    emit notifier_.changed(std::exchange(notifier_.gathered_, 0u), 0);
}

StoreSubscription::StoreSubscription(StoreNotifier& notifier, uint32_t mask, Follower follower)
    : connection_(follow(notifier, &StoreNotifier::changed, mask, std::move(follower))) {}

StoreSubscription::StoreSubscription(GuiEvents& events, uint32_t mask, Follower follower)
    : connection_(follow(events, &GuiEvents::happened, mask, std::move(follower))) {}

StoreSubscription::~StoreSubscription() { QObject::disconnect(connection_); }

StoreSubscription::StoreSubscription(StoreSubscription&& other) noexcept
    : connection_(std::exchange(other.connection_, QMetaObject::Connection())) {}

StoreSubscription& StoreSubscription::operator=(StoreSubscription&& other) noexcept {
    if (this != &other) {
        QObject::disconnect(connection_);
        connection_ = std::exchange(other.connection_, QMetaObject::Connection());
    }
    return *this;
}

void doc_announce(StoreContext& p, uint32_t what, int32_t value) { p.notifier.announce(what, value); }

void gui_announce(StoreContext& p, uint32_t what, int32_t value) { p.gui.announce(what, value); }

}  // namespace vp
