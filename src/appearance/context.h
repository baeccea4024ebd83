// What the appearance core receives: the thinking aids' core context plus
// its own state (the five fonts built from the document, the pictures
// already reported unreadable, the user icons of an open Icon Browser).
#pragma once

#include "aids/context.h"
#include "appearance/appearance_state.h"

namespace vp {

struct AppearanceServices : AidsServices {};

struct AppearanceContext : AidsContext {
    explicit AppearanceContext(AppearanceServices& s) : AidsContext(s), services(s) {}

    AppearanceState appearance;
    AppearanceServices& services;
};

}  // namespace vp
