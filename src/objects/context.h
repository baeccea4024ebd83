// What the objects receive: the files' context plus the objects' own state
// (the geometry cache of the last paint, the pictures reported unreadable)
// and the fonts and palette they draw with.
#pragma once

#include "files/context.h"
#include "objects/objects_state.h"

namespace vp {

class FontService;     // objects/font_service.h
class PaletteService;  // objects/palette_service.h

struct ObjectsServices : FilesServices {
    FontService* fonts = nullptr;
    PaletteService* palette = nullptr;
};

struct ObjectsContext : FilesContext {
    explicit ObjectsContext(ObjectsServices& s) : FilesContext(s), services(s) {}

    ObjectsState objects;
    ObjectsServices& services;
};

}  // namespace vp
