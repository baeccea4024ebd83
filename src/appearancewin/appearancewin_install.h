// Installs the appearance subsystem as the services the layers below call:
// the fonts, the document store's appearance requests and the Icon Browser;
// fills the Background and Fonts rows of the menu with their dialogs.
#pragma once

#include <memory>

namespace vp {

class CommandTable;
struct AppearancewinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> appearancewin_install(AppearancewinContext& p, CommandTable& menu);

}  // namespace vp
