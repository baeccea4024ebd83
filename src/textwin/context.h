// What the text windows receive: the window furniture's context plus the
// state of the text-window module.
#pragma once

#include "furniture/context.h"
#include "textwin/textwin_state.h"

namespace vp {

struct TextwinServices : virtual FurnitureServices {
    VP_EACH_SLOT(FurnitureServices::each_slot(f);)
};

struct TextwinContext : virtual FurnitureContext {
    VP_BOUND_SERVICES(TextwinContext, TextwinServices)

    TextwinState textwin;
};

}  // namespace vp
