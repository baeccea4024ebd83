// What the appearance windows receive: the computation windows' context
// (and through it every layer below, the appearance core included) plus the
// Icon Browser's state that lasts for the run.
#pragma once

#include <cstdint>
#include <optional>

#include "computewin/context.h"

namespace vp {

struct IconBrowserState {
    // The category filter, kept from one opening to the next; nothing until
    // the first change of the run.
    std::optional<uint16_t> mask;
};

struct AppearancewinServices : ComputewinServices {};

struct AppearancewinContext : ComputewinContext {
    explicit AppearancewinContext(AppearancewinServices& s) : ComputewinContext(s), services(s) {}

    IconBrowserState icon_browser;
    AppearancewinServices& services;
};

}  // namespace vp
