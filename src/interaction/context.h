// What the interaction receives: the item dialogs' context and the services
// its commands call.
#pragma once

#include "properties/context.h"

namespace vp {

class ClusterLayoutService;  // interaction/cluster_layout_service.h
class MarkCommandsService;   // marking/mark_commands_service.h
class MarkingService;        // marking/marking_service.h

struct InteractionServices : PropertiesServices {
    ClusterLayoutService* cluster_layout = nullptr;
    MarkCommandsService* mark_commands = nullptr;
    MarkingService* marking = nullptr;
};

struct InteractionContext : PropertiesContext {
    explicit InteractionContext(InteractionServices& s) : PropertiesContext(s), services(s) {}

    InteractionServices& services;
};

}  // namespace vp
