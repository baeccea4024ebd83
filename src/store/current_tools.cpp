#include "store/current_tools.h"

#include "store/context.h"
#include "store/params.h"

namespace vp {

int32_t doc_current_tool(const StoreContext& p, int32_t group) {
    if (!p.current_tools || group < 1 || group > toolbox_tool_groups) return 0;
    return p.current_tools->values[size_t(group - 1)];
}

const std::optional<CurrentTools>& doc_current_tools(const StoreContext& p) { return p.current_tools; }

void doc_set_current_tools(StoreContext& p, const std::optional<CurrentTools>& tools) {
    if (p.current_tools == tools) return;
    p.current_tools = tools;
    // The document keeps the object outline, the link route and the point
    // symbol (one below the marker's number) as a save records them, so
    // that choosing another is a change of the document.
    if (tools) {
        doc_set_param(p, param_current_object_kind, doc_current_tool(p, toolbox_group_object_shape));
        doc_set_param(p, param_current_link_kind, doc_current_tool(p, toolbox_group_link_route));
        doc_set_param(p, param_current_point_symbol, doc_current_tool(p, toolbox_group_marker) - 1);
    }
    doc_announce(p, change_tools);
}

}  // namespace vp
