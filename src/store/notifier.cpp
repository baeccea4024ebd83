#include "store/notifier.h"

#include <utility>

#include "store/context.h"

namespace vp {

StoreSubscription::StoreSubscription(StoreNotifier& notifier, uint32_t mask, Follower follower)
    : connection_(QObject::connect(&notifier, &StoreNotifier::changed,
                                   [mask, f = std::move(follower)](uint32_t what, int32_t value) {
                                       if (what & mask) f(what, value);
                                   })) {}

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

}  // namespace vp
