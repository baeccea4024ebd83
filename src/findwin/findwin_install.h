// Fills the Find menu's Find Objects and Find Links rows with their
// dialogs.
#pragma once

#include <memory>

namespace vp {

class CommandTable;
struct PropertiesContext;

// The last search of Find Objects stays while the answer lives.
std::shared_ptr<void> findwin_install(PropertiesContext& p, CommandTable& menu);

}  // namespace vp
