/*
 * Keeps one pointer to the running context, which scopes swap in and later put back.
 */
#include "util/context.h"

#include <stdexcept>

namespace vp {

namespace {
UtilContext* current = nullptr;
}

UtilContext& util_context() {
    if (!current) throw std::logic_error("no program is running");
    return *current;
}

bool util_has_context() { return current != nullptr; }

UtilContextScope::UtilContextScope(UtilContext& c)
    : previous_(current), previous_boxes_(msgbox_set_presenter_slot(&c.message_boxes)) {
    current = &c;
}

UtilContextScope::~UtilContextScope() {
    // Scopes must end in reverse order, or this brings back a context whose scope is over.
    current = previous_;
    msgbox_set_presenter_slot(previous_boxes_);
}

}  // namespace vp
