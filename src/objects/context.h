// What the objects receive: the appearance core's context plus the objects' own state
// (the geometry cache of the last paint, the pictures reported unreadable)
// and the fonts and palette they draw with.
#pragma once

#include "appearance/context.h"
#include "objects/objects_state.h"

namespace vp {

class FontService;     // objects/font_service.h
class PaletteService;  // objects/palette_service.h

struct ObjectsServices : AppearanceServices {
    FontService* fonts = nullptr;
    PaletteService* palette = nullptr;
};

struct ObjectsContext : AppearanceContext {
    explicit ObjectsContext(ObjectsServices& s) : AppearanceContext(s), services(s) {}

    ObjectsState objects;
    ObjectsServices& services;
};

}  // namespace vp
