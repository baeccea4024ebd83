// What the text windows receive: the window furniture's context plus the
// state of the text-window module.
#pragma once

#include "furniture/context.h"
#include "textwin/textwin_state.h"

namespace vp {

struct TextwinServices : FurnitureServices {};

struct TextwinContext : FurnitureContext {
    explicit TextwinContext(TextwinServices& s) : FurnitureContext(s), services(s) {}

    TextwinState textwin;
    TextwinServices& services;
};

}  // namespace vp
