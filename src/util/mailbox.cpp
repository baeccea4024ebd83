/*
 * Throwing appends a record to the running context's stone table, and catching copies out and
 * removes its first one.
 */
#include "util/mailbox.h"

#include "platform/message_box.h"
#include "util/context.h"

namespace vp {

void util_throw(int32_t tag, std::string_view text) {
    util_context().util.stone.append(MailboxRec{tag, std::string(text)});
}

MailboxCatch util_catch() {
    auto& stone = util_context().util.stone;
    if (const MailboxRec* first = stone.first()) {
        // The copy comes before remove_this, while first still points at a live record.
        MailboxCatch out{first->tag, first->text};
        stone.remove_this(first);
        return out;
    }
    msgbox_error("Nothing to catch");
    return {0, ""};
}

}  // namespace vp
