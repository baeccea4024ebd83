// What the item dialogs receive: the view's context and what they open of
// other subsystems: the Icon Browser, the Picture Browser and the help.
#pragma once

#include "view/context.h"

namespace vp {

class HelpTopicService;       // properties/outside_services.h
class IconBrowserService;     // properties/outside_services.h
class PictureBrowserService;  // properties/outside_services.h

struct PropertiesServices : ViewServices {
    HelpTopicService* help = nullptr;
    IconBrowserService* icon_browser = nullptr;
    PictureBrowserService* picture_browser = nullptr;
};

struct PropertiesContext : ViewContext {
    explicit PropertiesContext(PropertiesServices& s) : ViewContext(s), services(s) {}

    PropertiesServices& services;
};

}  // namespace vp
