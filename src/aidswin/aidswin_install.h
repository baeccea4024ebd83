// Installs the thinking aids' windows as the services the main-menu
// commands and the object actions call.
#pragma once

#include <memory>
#include <string>

namespace vp {

struct AidswinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> aidswin_install(AidswinContext& p);

}  // namespace vp
