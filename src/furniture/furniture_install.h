// The window furniture as the rest of the program reaches it: the status
// window behind the furniture service (status_show_text,
// status_post_message), the Preference dialog of Option > Preference, the
// store of the tool-tip settings and the toolbar style that the settings
// file keeps, and the Qt ports of the status window (its timers and its
// context menu).
#pragma once

#include <memory>

namespace vp {

class CommandTable;
struct FurnitureContext;

// Installs the services whose slots are empty and fills the Preference row
// of menu; answers what holds them, for the program to keep.
std::shared_ptr<void> furniture_install(FurnitureContext& p, CommandTable& menu);

}  // namespace vp
