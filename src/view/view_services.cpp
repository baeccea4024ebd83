/*
 * Lets other subsystems reach the view through the service table. One object implements five
 * service interfaces, and its methods pass each call on to the view's free functions or to the
 * current window. The window is looked up again in each call that needs it, so the object can be
 * installed before a window exists and can outlast one. The installer also supplies a diagram
 * renderer where the table has none.
 */
#include "view/view_services.h"

#include <memory>

#include "platform/draw_context.h"
#include "store/drawing_service.h"
#include "store/level_place_service.h"
#include "store/view_edit_service.h"
#include "store/view_service.h"
#include "store/view_window_service.h"
#include "view/context.h"
#include "view/diagram_renderer.h"
#include "view/level_memory.h"
#include "view/view_events.h"
#include "view/view_paint.h"
#include "view/view_position.h"
#include "view/view_redraw.h"
#include "view/view_window.h"

namespace vp {

namespace {

// The calls written with vp:: need it: inside the class the plain name finds the member of the
// same name first, which takes other arguments.
class ViewServiceObject final : public ViewService,
                                public ViewWindowService,
                                public ViewEditService,
                                public DrawingService,
                                public LevelPlaceService {
public:
    explicit ViewServiceObject(ViewContext& p) : p_(p) {}

    // ViewService
    ViewPosition view_get_position() override { return vp::view_get_position(p_); }
    // The result of the view's function is dropped, so the caller is not told when a position
    // outside the ranges changed nothing.
    void view_set_position(int32_t level, int32_t x, int32_t y) override { vp::view_set_position(p_, level, x, y); }
    void view_scroll_command(int32_t field, int32_t code, int32_t value) override {
        vp::view_scroll_command(p_, field, code, value);
    }
    bool view_set_focus() override {
        ViewWindow* w = view_get_view_inst(p_);
        if (!w) return false;
        w->set_focus();
        return true;
    }

    // ViewWindowService
    bool view_has_slideshow_effects() override { return vp::view_has_slideshow_effects(p_); }
    // 0 stands for no timer: it is the answer without a window, and Qt also gives it when it
    // cannot start one.
    int32_t view_start_timer(int32_t period_ms) override {
        ViewWindow* w = view_get_view_inst(p_);
        return w ? w->start_timer(period_ms) : 0;
    }
    void view_kill_timer(int32_t id) override {
        if (ViewWindow* w = view_get_view_inst(p_)) w->kill_timer(id);
    }

    // ViewEditService
    int32_t view_send(int32_t code, int32_t param) override { return vp::view_send(p_, code, param).value_or(0); }
    bool view_capture_with_cursor(int32_t cursor_no) override {
        ViewWindow* w = view_get_view_inst(p_);
        if (!w) return false;
        w->set_pointer(cursor_no);
        w->capture_mouse();
        return true;
    }

    // DrawingService: with the mapping the view's next paint sets, at its
    // place and zoom as they are now, also before it has painted there; a
    // view with no client area yet maps nothing apart, and its last paint's
    // mapping holds. Without a view window the point stays as it is.
    QPoint draw_point_to_device(QPoint diagram_point) override {
        ViewWindow* w = view_get_view_inst(p_);
        if (!w) return diagram_point;
        const QSize client = w->client_size();
        const Mapping m = client.isEmpty() ? w->draw_context().mapping() : view_window_mapping(p_, client);
        const Pnt d = m.to_device(Pnt{diagram_point.x(), diagram_point.y()});
        return QPoint(d.x, d.y);
    }

    // LevelPlaceService
    void view_remember_level_place(int32_t level) override { vp::view_remember_level_place(p_, level); }

private:
    ViewContext& p_;
};

}  // namespace

void view_install_services(ViewContext& p) {
    auto services = std::make_shared<ViewServiceObject>(p);
    p.services.view = services.get();
    p.services.view_window = services.get();
    p.services.view_edit = services.get();
    p.services.drawing = services.get();
    p.services.level_place = services.get();
    // Keeps the object alive behind the plain pointers above. On a second call they already point
    // to the new object when this assignment lets go of the old one.
    p.view.services_owner = services;
    // A renderer already in the table stays; only an empty slot gets a DiagramRenderer, which
    // renderer_owner keeps alive.
    if (!p.services.renderer) {
        auto renderer = std::make_shared<DiagramRenderer>(p);
        p.services.renderer = renderer.get();
        p.view.renderer_owner = renderer;
    }
}

}  // namespace vp
