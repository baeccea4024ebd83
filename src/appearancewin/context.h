// What the appearance windows receive: the commands' context (whose rows
// they answer, and through it the item dialogs and the appearance core) plus
// the Icon Browser's state that lasts for the run.
#pragma once

#include <cstdint>
#include <optional>

#include "commands/context.h"

namespace vp {

struct IconBrowserState {
    // The category filter, kept from one opening to the next; nothing until
    // the first change of the run.
    std::optional<uint16_t> mask;
};

struct AppearancewinServices : virtual CommandsServices {
    VP_EACH_SLOT(CommandsServices::each_slot(f);)
};

struct AppearancewinContext : virtual CommandsContext {
    VP_BOUND_SERVICES(AppearancewinContext, AppearancewinServices)

    IconBrowserState icon_browser;
};

}  // namespace vp
