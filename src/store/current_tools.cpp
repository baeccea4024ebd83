#include "store/current_tools.h"

#include "store/context.h"

namespace vp {

int32_t doc_current_tool(const StoreContext& p, int32_t group) {
    if (!p.current_tools || group < 1 || group > toolbox_tool_groups) return 0;
    return p.current_tools->values[size_t(group - 1)];
}

const std::optional<CurrentTools>& doc_current_tools(const StoreContext& p) { return p.current_tools; }

void doc_set_current_tools(StoreContext& p, const std::optional<CurrentTools>& tools) {
    if (p.current_tools == tools) return;
    p.current_tools = tools;
    doc_announce(p, change_tools);
}

}  // namespace vp
