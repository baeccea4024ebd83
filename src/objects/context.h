// What the objects receive: the thinking aids' core context plus the objects' own state
// (the geometry cache of the last paint, the pictures reported unreadable)
// and the fonts and palette they draw with.
#pragma once

#include "aids/context.h"
#include "objects/objects_state.h"

namespace vp {

class FontService;     // objects/font_service.h
class PaletteService;  // objects/palette_service.h

struct ObjectsServices : AidsServices {
    FontService* fonts = nullptr;
    PaletteService* palette = nullptr;
};

struct ObjectsContext : AidsContext {
    explicit ObjectsContext(ObjectsServices& s) : AidsContext(s), services(s) {}

    ObjectsState objects;
    ObjectsServices& services;
};

}  // namespace vp
