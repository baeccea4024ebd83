// What the objects receive: the output core's context plus the objects' own state
// (the geometry cache of the last paint, the pictures reported unreadable)
// and the fonts and palette they draw with.
#pragma once

#include "output/context.h"
#include "objects/objects_state.h"

namespace vp {

class FontService;     // objects/font_service.h
class PaletteService;  // objects/palette_service.h

struct ObjectsServices : OutputServices {
    FontService* fonts = nullptr;
    PaletteService* palette = nullptr;
};

struct ObjectsContext : OutputContext {
    explicit ObjectsContext(ObjectsServices& s) : OutputContext(s), services(s) {}

    ObjectsState objects;
    ObjectsServices& services;
};

}  // namespace vp
