// What the links receive: the objects' context plus the links' own state
// (the label boxes and end points of the last paint).
#pragma once

#include "links/links_state.h"
#include "objects/context.h"

namespace vp {

struct LinksServices : virtual ObjectsServices {
    VP_EACH_SLOT(ObjectsServices::each_slot(f);)
};

struct LinksContext : virtual ObjectsContext {
    VP_BOUND_SERVICES(LinksContext, LinksServices)

    LinksState links;
};

}  // namespace vp
