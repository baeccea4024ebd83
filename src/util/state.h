// The run-time state of the general library: the random generator, the
// mailbox and the last local time looked up. None is ever saved.
#pragma once

#include "formats/fact_table.h"
#include "util/dates.h"
#include "util/mailbox.h"
#include "util/random.h"

namespace vp {

struct UtilState {
    RandomState random;
    FactTable<MailboxRec> stone;  // the mailbox, oldest entry first
    UtilLocalMinuteKept local_minute;
};

}  // namespace vp
