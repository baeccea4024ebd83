// Installs the appearance subsystem as the services the layers below call:
// the fonts, the document store's appearance requests, the Fonts and
// Background dialogs and the Icon Browser.
#pragma once

#include <memory>

namespace vp {

struct AppearancewinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> appearancewin_install(AppearancewinContext& p);

}  // namespace vp
