// Installs printing and slide shows as the services the view, the document
// loader and the main-menu commands call.
#pragma once

#include <memory>

namespace vp {

struct OutputwinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> outputwin_install(OutputwinContext& p);

}  // namespace vp
