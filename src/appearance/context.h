// What the appearance core receives: the files' context plus its own state (the five fonts built from the document, the pictures
// already reported unreadable, the user icons of an open Icon Browser).
#pragma once

#include "files/context.h"
#include "appearance/appearance_state.h"

namespace vp {

struct AppearanceServices : virtual FilesServices {
    VP_EACH_SLOT(FilesServices::each_slot(f);)
};

struct AppearanceContext : virtual FilesContext {
    VP_BOUND_SERVICES(AppearanceContext, AppearanceServices)

    AppearanceState appearance;
};

}  // namespace vp
