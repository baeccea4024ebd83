// The mailbox: a first-in first-out queue that passes a number and a text
// from the code that creates a window or sends an event to the handler that
// runs as a result. Entries are caught in the order in which they were
// thrown, and stay until they are caught.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

// stone_: one entry of the mailbox.
struct MailboxRec {
    int32_t tag = 0;
    std::string text;
    friend bool operator==(const MailboxRec&, const MailboxRec&) = default;
};

struct MailboxCatch {
    int32_t tag = 0;
    std::string text;
    friend bool operator==(const MailboxCatch&, const MailboxCatch&) = default;
};

// Adds (Tag, Text) at the end of the mailbox.
void util_throw(int32_t tag, std::string_view text);
// Takes the oldest entry out of the mailbox. On an empty mailbox it shows
// the error box "Nothing to catch" and, once it is closed, answers (0, "").
MailboxCatch util_catch();

}  // namespace vp
