// What a clause of a handler or of the command dispatch did with the event
// or command it was offered.
#pragma once

namespace vp {

enum class ClauseOutcome {
    declined,  // its case does not hold: the next clause is tried
    handled,   // done: the event or command is answered
    failed,    // it committed, then a step failed: the event or command stays unhandled
};

// Handled when the clause's step succeeded, else failed.
inline ClauseOutcome outcome(bool ok) { return ok ? ClauseOutcome::handled : ClauseOutcome::failed; }

}  // namespace vp
