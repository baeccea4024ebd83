// The context menus of a right release without keys: the slide-show menu
// while a slide show runs, then by what is marked, and only then by what
// lies under the pointer. The menu's record (popup_menu_inst_) names the
// item its commands act on.
#include "interaction/context_menus.h"

#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "interaction/mouse_handling.h"
#include "interaction/mouse_ports.h"
#include "platform/draw_context.h"
#include "store/lookups.h"
#include "store/unmark.h"
#include "view/view_events.h"
#include "view/view_window.h"

namespace vp {

namespace {

// What the menu does to the marking before it opens: keeps it or ends it.
enum class Before { nothing, unmark };

struct MenuChoice {
    int32_t menu = 0;
    int32_t x = 0, y = 0;
    uint16_t first = 0, second = 0;
    Before before = Before::nothing;
};

// The rubber band and group frames are no marked items here.
bool only(const InteractionContext& p, bool objects, bool shapes, bool links) {
    const Registry& g = p.registry;
    const bool no_shape = doc_first_marked_item_shape(g, p.doc) == nullptr;
    return g.marked_obj.empty() != objects && no_shape != shapes && g.marked_link.empty() != links;
}

std::optional<MenuChoice> choose(const InteractionContext& p, int32_t hit, int32_t id1, int32_t id2, int32_t x,
                                 int32_t y) {
    const uint16_t a = uint16_t(id1), b = uint16_t(id2);
    const Registry& g = p.registry;
    if (mouse_slideshow_running(p)) return MenuChoice{menu_slideshow_context, x, y, 0, 0, Before::nothing};
    if (only(p, true, false, false))
        return MenuChoice{menu_object_context, x, y, g.marked_obj.first()->id, 0, Before::nothing};
    if (hit == hit_object || hit == hit_object_action || hit == hit_object_no_action)
        return MenuChoice{menu_object_context, x, y, a, 0, Before::nothing};
    if (only(p, false, true, false))
        return MenuChoice{menu_shape_context, x, y, doc_first_marked_item_shape(g, p.doc)->id, 0, Before::unmark};
    if (hit == hit_shape) return MenuChoice{menu_shape_context, x, y, a, 0, Before::unmark};
    // A point's menu opens at the point itself, which its record names.
    if (hit == hit_point) return MenuChoice{menu_point_context, id1, id2, uint16_t(id1), uint16_t(id2), Before::nothing};
    if (only(p, false, false, true)) {
        const MarkedLinkRec* m = g.marked_link.first();
        return MenuChoice{menu_link_context, x, y, m->from, m->to, Before::unmark};
    }
    if (hit == hit_link || hit == hit_label) return MenuChoice{menu_link_context, x, y, a, b, Before::unmark};
    if (hit == hit_nothing) return MenuChoice{menu_background_context, x, y, 0, 0, Before::unmark};
    return std::nullopt;
}

}  // namespace

bool mouse_context_menu(InteractionContext& p, int32_t hit, int32_t keys, int32_t button, int32_t id1, int32_t id2,
                        int32_t x, int32_t y) {
    if (keys != 0 || button != mouse_button_right) return false;
    const std::optional<MenuChoice> c = choose(p, hit, id1, id2, x, y);
    if (!c) return false;
    if (c->before == Before::unmark) mark_unmark_all(p);
    view_popup_menu(p, c->menu, c->x, c->y, c->first, c->second);
    return true;
}

void view_popup_menu(InteractionContext& p, int32_t menu, int32_t x, int32_t y, uint16_t first, uint16_t second) {
    ViewWindow* w = view_get_view_inst(p);
    const Pnt d = w ? w->draw_context().mapping().to_device(Pnt{x, y}) : Pnt{x, y};
    p.registry.popup_menu_inst.append(PopupMenuRec{first, second});
    MenuPresenter* presenter = p.services.menu_presenter;
    if (!presenter) return;
    const int32_t command = presenter->popup_menu(menu, QPoint(d.x, d.y));
    // Another document loaded while the menu was up forgets the record: the
    // command then acts on nothing rather than on an item of the new one.
    if (command && !p.registry.popup_menu_inst.empty()) mouse_send_command(p, command);
}

}  // namespace vp
