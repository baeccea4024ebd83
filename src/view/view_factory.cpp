/*
 * Builds the diagram view inside the main window's central widget, sizes it around the bars and
 * tears it down. Creation stores the new widget in the context, which owns it, and sends it
 * e_create before the first fit and show. Fitting and destroying find the view through its
 * registration instead, so both do nothing when none is registered.
 */
#include "view/view_factory.h"

#include <QEvent>
#include <QMainWindow>

#include "store/menu_state.h"
#include "view/context.h"
#include "view/view_events.h"
#include "view/view_services.h"
#include "view/view_widget.h"

namespace vp {

namespace {

ViewWidget* view_widget(ViewContext& p) { return dynamic_cast<ViewWidget*>(view_get_view_inst(p)); }

// The client area of the main window, in which the view is placed.
QWidget* client_area(QMainWindow* main) {
    if (!main->centralWidget()) main->setCentralWidget(new QWidget(main));
    return main->centralWidget();
}

// Fits the view again whenever the client area changes its size.
class FitOnResize : public QObject {
public:
    FitOnResize(ViewContext& p, QObject* parent) : QObject(parent), p_(p) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) view_fit_window(p_);
        // The base filter returns false, so the resize still reaches the client area itself.
        return QObject::eventFilter(watched, event);
    }

private:
    ViewContext& p_;
};

// The view window, normal or slide show, as a child of parent; its e_create
// runs before it is returned.
ViewWidget* view_create_window(ViewContext& p, QWidget* parent) {
    const bool slideshow = menu_is_checked(p, mid_start_slideshow) != 0;
    const bool bars = menu_is_checked(p, mid_scrollbars) != 0;
    auto* w = new ViewWidget(p, parent, slideshow, bars);
    p.view.window.reset(w);
    // The corners are inclusive, giving 340 by 160 pixels until the first fit.
    w->setGeometry(QRect(QPoint(100, 10), QPoint(439, 169)));
    win_view_eh(p, *w, Event::of(e_create));
    return w;
}

}  // namespace

QWidget* view_create(ViewContext& p, QMainWindow* main) {
    view_install_services(p);
    p.view.main_window = main;
    QWidget* area = client_area(main);
    // The property marks an area that already has its filter: re-creation comes back to the same
    // area, and a second filter would fit twice per resize.
    if (!area->property("vornpad_view_fit").toBool()) {
        area->installEventFilter(new FitOnResize(p, area));
        area->setProperty("vornpad_view_fit", true);
    }
    ViewWidget* w = view_create_window(p, area);
    view_fit_window(p);
    w->show();
    w->set_focus();
    return w;
}

bool view_fit_window(ViewContext& p) {
    ViewWidget* w = view_widget(p);
    if (!w || !w->parentWidget()) return false;
    const QRect client = w->parentWidget()->rect();
    const int r = client.width(), b = client.height();
    if (w->slideshow()) {
        w->setGeometry(0, 0, r, b);
        return true;
    }
    const int a = menu_is_checked(p, mid_toolbar_left);
    const int t = menu_is_checked(p, mid_toolbar_top);
    const int s = menu_is_checked(p, mid_statusbar);
    // With all three marks at 1, a 1000 by 700 client gives left 29, top 29 and bottom 682, so the
    // view is 971 by 653.
    const int left = 28 * a + 1, top = 28 * t + 1, bottom = b - 17 * s - 1;
    w->setGeometry(left, top, std::max(r - left, 0), std::max(bottom - top, 0));
    return true;
}

void view_destroy(ViewContext& p) {
    ViewWidget* w = view_widget(p);
    if (!w) return;
    view_unregister(p);
    // The widget must still exist here, as the handler takes it by reference.
    win_view_eh(p, *w, Event::of(e_destroy));
    p.view.window.reset();
}

QWidget* view_recreate(ViewContext& p) {
    QMainWindow* main = p.view.main_window;
    view_destroy(p);
    if (!main) return nullptr;
    return view_create(p, main);
}

}  // namespace vp
