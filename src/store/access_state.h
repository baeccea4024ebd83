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
};

}  // namespace vp
