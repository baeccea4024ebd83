// The run-time state of the access layer.
#pragma once

#include <cstdint>
#include <vector>

namespace vp {

struct AccessState {
    // The value objects whose formulas are being evaluated, innermost last:
    // a formula that reaches its own object again (directly or through
    // others) gets no value instead of recursing without end.
    std::vector<uint16_t> evaluating;
    // How many Recompute commands the program is sending on its own account
    // (after an edit, after the Compute dialog's OK) are under way.
    int follow_up_recomputes = 0;
};

}  // namespace vp
