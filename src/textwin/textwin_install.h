// Installs the text windows as the services the document files, the
// object actions and the main-menu commands call.
#pragma once

#include <memory>

namespace vp {

struct TextwinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> textwin_install(TextwinContext& p);

}  // namespace vp
