// The run-time state of the general library: the random generator and the
// mailbox. Neither is ever saved.
#pragma once

#include "formats/fact_table.h"
#include "util/mailbox.h"
#include "util/random.h"

namespace vp {

struct UtilState {
    RandomState random;
    FactTable<MailboxRec> stone;  // the mailbox, oldest entry first
};

}  // namespace vp
