// The Object, Link and Shape menu commands that open the settings dialogs of
// objects, links and shapes, and Link > Change to default.
#include "commands/command_clauses.h"
#include "commands/context.h"
#include "properties/link_dialogs.h"
#include "properties/object_settings.h"
#include "properties/shape_dialogs.h"
#include "view/view_events.h"
#include "view/window_readers.h"

namespace vp {

ClauseOutcome cmd_object_defaults_dialog(CommandsContext& p, int32_t) {
    return outcome(obj_open_defaults(p, app_main_window(p)));
}

ClauseOutcome cmd_cluster_settings_dialog(CommandsContext& p, int32_t) {
    return outcome(obj_open_cluster_settings(p, app_main_window(p)));
}

ClauseOutcome cmd_sequence_settings_dialog(CommandsContext& p, int32_t) {
    return outcome(obj_open_sequence_settings(p, app_main_window(p)));
}

ClauseOutcome cmd_link_defaults_dialog(CommandsContext& p, int32_t) {
    return outcome(link_open_defaults(p, app_main_window(p)));
}

ClauseOutcome cmd_link_change_to_default(CommandsContext& p, int32_t id) {
    view_send(p, vev_link_default, id);
    return ClauseOutcome::handled;
}

ClauseOutcome cmd_shape_defaults_dialog(CommandsContext& p, int32_t) {
    return outcome(shape_open_defaults(p, app_main_window(p)));
}

}  // namespace vp
