// What the links receive: the objects' context plus the links' own state
// (the label boxes and end points of the last paint).
#pragma once

#include "links/links_state.h"
#include "objects/context.h"

namespace vp {

struct LinksServices : ObjectsServices {};

struct LinksContext : ObjectsContext {
    explicit LinksContext(LinksServices& s) : ObjectsContext(s), services(s) {}

    LinksState links;
    LinksServices& services;
};

}  // namespace vp
