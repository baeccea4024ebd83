// Installs printing and slide shows as the services the view and the
// document loader call, and fills the Print and Slideshow Settings rows of
// the menu with their dialogs.
#pragma once

#include <memory>

namespace vp {

class CommandTable;
struct OutputwinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> outputwin_install(OutputwinContext& p, CommandTable& menu);

}  // namespace vp
