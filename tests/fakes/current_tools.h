// Sets the store's current tools as a toolbox would record them: the value
// of each group named, 0 for every other group.
#pragma once

#include <cstdint>
#include <map>

#include "store/context.h"
#include "store/current_tools.h"

namespace vp::test {

inline void set_current_tools(StoreContext& p, const std::map<int32_t, int32_t>& values) {
    CurrentTools tools;
    for (const auto& [group, value] : values)
        if (group >= 1 && group <= toolbox_tool_groups) tools.values[size_t(group - 1)] = value;
    doc_set_current_tools(p, tools);
}

}  // namespace vp::test
