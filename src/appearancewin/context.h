// What the appearance windows receive: the item dialogs' context (and
// through it the appearance core) plus the Icon Browser's state that lasts
// for the run.
#pragma once

#include <cstdint>
#include <optional>

#include "properties/context.h"

namespace vp {

struct IconBrowserState {
    // The category filter, kept from one opening to the next; nothing until
    // the first change of the run.
    std::optional<uint16_t> mask;
};

struct AppearancewinServices : virtual PropertiesServices {
    VP_EACH_SLOT(PropertiesServices::each_slot(f);)
};

struct AppearancewinContext : virtual PropertiesContext {
    VP_BOUND_SERVICES(AppearancewinContext, AppearancewinServices)

    IconBrowserState icon_browser;
};

}  // namespace vp
