// What the status window repaints for an announcement of the store, as
// (area, value) pairs in the order it repaints them: the stand-ins of the
// furniture record these instead of repainting.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "store/notifier.h"

namespace vp::test {

inline std::vector<std::pair<int32_t, int32_t>> status_repaints(uint32_t what, int32_t value) {
    std::vector<std::pair<int32_t, int32_t>> out;
    if (what & change_pointer) out.emplace_back(1, value);
    if (what & change_items) out.emplace_back(2, 0);
    if (what & change_zoom) out.emplace_back(5, value / 100);
    if (what & change_view_level) out.emplace_back(8, value);
    return out;
}

}  // namespace vp::test
