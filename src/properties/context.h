// What the item dialogs receive: the view's context, the dialogs' context
// and what they open of other subsystems: the Icon Browser, the Picture Browser and the help.
#pragma once

#include "dialogs/context.h"
#include "view/context.h"

namespace vp {

class HelpTopicService;       // properties/outside_services.h
class IconBrowserService;     // properties/outside_services.h
class PictureBrowserService;  // properties/outside_services.h

#define VP_SLOTS_PROPERTIES(X) \
    X(HelpTopicService, help) \
    X(IconBrowserService, icon_browser) \
    X(PictureBrowserService, picture_browser)

struct PropertiesServices : virtual ViewServices, virtual DialogsServices {
    VP_OWN_SLOTS(VP_SLOTS_PROPERTIES, ViewServices::each_slot(f); DialogsServices::each_slot(f);)
};

struct PropertiesContext : virtual ViewContext, virtual DialogsContext {
    VP_BOUND_SERVICES(PropertiesContext, PropertiesServices)
};

}  // namespace vp
