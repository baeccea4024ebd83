// Installs the Find Objects and Find Links dialogs as the service the
// main-menu commands and the object actions call.
#pragma once

#include <memory>

namespace vp {

struct CommandsContext;

// The service stays installed while the answer lives; so does the last
// search text of Find Objects.
std::shared_ptr<void> findwin_install(CommandsContext& p);

}  // namespace vp
