// Creating, fitting and destroying the diagram view inside the main window:
// what the application shell calls.
#pragma once

class QMainWindow;
class QWidget;

namespace vp {

struct ViewContext;

// Creates the view window as a child of the main window's client area (its
// central widget, made when it has none), normal or slide-show as the
// Start Slideshow check mark says, installs the view's services, fits it and
// shows it. The document is loaded by the view's creation (or kept, when
// the Scrollbars On/Off re-creation asked so). Answers the view widget.
QWidget* view_create(ViewContext& p, QMainWindow* main);

// Moves the view window into the main window's client area beside the
// toolbar and above the status bar. False when there is no view.
bool view_fit_window(ViewContext& p);

// Destroys the view window: removes its registration first, then the
// window (whose destruction stops the backup timer). The services stay
// installed and answer as without a view.
void view_destroy(ViewContext& p);

// Destroys the view and creates it again in the same main window, then
// fits it: Scrollbars On/Off, Start Slideshow and the end of a slide show.
QWidget* view_recreate(ViewContext& p);

}  // namespace vp
