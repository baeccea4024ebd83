// What the objects receive: the appearance core's context plus the objects' own state
// (the geometry cache of the last paint, the pictures reported unreadable)
// and the fonts and palette they draw with.
#pragma once

#include "appearance/context.h"
#include "objects/objects_state.h"

namespace vp {

class FontService;     // objects/font_service.h
class PaletteService;  // objects/palette_service.h

#define VP_SLOTS_OBJECTS(X) \
    X(FontService, fonts) \
    X(PaletteService, palette)

struct ObjectsServices : virtual AppearanceServices {
    VP_OWN_SLOTS(VP_SLOTS_OBJECTS, AppearanceServices::each_slot(f);)
};

struct ObjectsContext : virtual AppearanceContext {
    VP_BOUND_SERVICES(ObjectsContext, ObjectsServices)

    ObjectsState objects;
};

}  // namespace vp
