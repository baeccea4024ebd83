// What the interaction receives: the view's context and the services its
// commands call.
#pragma once

#include "view/context.h"

namespace vp {

class ClusterLayoutService;  // interaction/cluster_layout_service.h
class MarkCommandsService;   // marking/mark_commands_service.h
class MarkingService;        // marking/marking_service.h

struct InteractionServices : ViewServices {
    ClusterLayoutService* cluster_layout = nullptr;
    MarkCommandsService* mark_commands = nullptr;
    MarkingService* marking = nullptr;
};

struct InteractionContext : ViewContext {
    explicit InteractionContext(InteractionServices& s) : ViewContext(s), services(s) {}

    InteractionServices& services;
};

}  // namespace vp
