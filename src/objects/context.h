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
    VP_SLOTS_OBJECTS(VP_DECLARE_SLOT)
    VP_EACH_SLOT(AppearanceServices::each_slot(f); VP_SLOTS_OBJECTS(VP_VISIT_SLOT))
};

struct ObjectsContext : virtual AppearanceContext {
    ObjectsContext() : services(bind_services<ObjectsServices>(UtilContext::services)) {}

    ObjectsState objects;
    ObjectsServices& services;
};

}  // namespace vp
