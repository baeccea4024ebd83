// What the diagram view receives: the links' context (and through it the
// objects', the appearance's and the document) plus the view's own state (its position and window) and the services the view calls,
// and its following of the store's drawing announcements.
#pragma once

#include "links/context.h"
#include "view/view_facts.h"

namespace vp {

class LabelBoxService;      // view/label_box_service.h
class LevelRenderer;        // view/level_renderer.h
class PrintSetupService;    // view/print_setup_service.h
class TextWindowService;    // view/text_window_service.h
class ViewCommandService;   // view/view_command_service.h

#define VP_SLOTS_VIEW(X) \
    X(LabelBoxService, label_box) \
    X(LevelRenderer, renderer) \
    X(PrintSetupService, print_setup) \
    X(TextWindowService, text_windows) \
    X(ViewCommandService, view_commands)

struct ViewServices : virtual LinksServices {
    VP_OWN_SLOTS(VP_SLOTS_VIEW, LinksServices::each_slot(f);)
};

struct ViewContext;
void view_follow_tables(ViewContext& p);  // view/view_redraw.h

struct ViewContext : virtual LinksContext {
    VP_BOUND_SERVICES(ViewContext, ViewServices)

    ViewFacts view;
    // The view repaints what the document's tables say changed
    // (change_drawing), whoever changed them.
    StoreSubscription repaint{notifier, change_drawing, [this](uint32_t, int32_t) { view_follow_tables(*this); }};
};

}  // namespace vp
