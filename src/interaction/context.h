// What the interaction receives: the view's context, the mouse handling's
// own state and the services its commands and gestures call.
#pragma once

#include "interaction/mouse_state.h"
#include "view/context.h"

namespace vp {

class ClusterLayoutService;  // interaction/cluster_layout_service.h
class ItemDialogsService;    // interaction/item_dialogs_service.h
class MarkCommandsService;   // marking/mark_commands_service.h
class MarkingService;        // marking/marking_service.h
class MenuPresenter;         // interaction/mouse_ports.h
class MouseClock;            // interaction/mouse_ports.h

struct InteractionServices : ViewServices {
    ClusterLayoutService* cluster_layout = nullptr;
    ItemDialogsService* item_dialogs = nullptr;
    MarkCommandsService* mark_commands = nullptr;
    MarkingService* marking = nullptr;
    MenuPresenter* menu_presenter = nullptr;
    MouseClock* mouse_clock = nullptr;
};

struct InteractionContext : ViewContext {
    explicit InteractionContext(InteractionServices& s) : ViewContext(s), services(s) {}

    MouseState mouse;
    InteractionServices& services;
};

}  // namespace vp
