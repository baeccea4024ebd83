/*
 * Binds two menu commands to dialogs through callbacks that hold the context by reference, so it
 * must outlive their use; a plot that is cancelled or cannot open its dialog counts as failed.
 */
#include "computewin/computewin_install.h"

#include "computewin/context.h"
#include "computewin/point_dialogs.h"
#include "formats/command_ids.h"
#include "util/command_table.h"
#include "util/readers.h"

namespace vp {

void computewin_install(ComputewinContext& p, CommandTable& menu) {
    menu.fill("computewin", mid_plot_points, [&p](int32_t) {
        return point_plot_dialog(p, util_main_window(p.registry)) ? ClauseOutcome::handled : ClauseOutcome::failed;
    });
    // Clear Points is done after OK and after Cancel.
    menu.fill("computewin", mid_clear_points, [&p](int32_t) {
        point_clear_dialog(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
}

}  // namespace vp
