// The toolbar window: a band of 28-pixel button cells along the top or the
// left edge of the main window's client area (or hidden: Tools > Toolbar
// "On Left", "On Top", "None"), followed by the boxes of the palette shown
// and a swatch of the current colour. A button runs its main-menu command
// (or hands it to the focused text window); a palette box makes its colour
// current and gives it to the marked items as one undo step. Save, Back and
// Forward follow the enabled state of their menu items.
// Its events go to win_toolbar_eh:
//     e_update        the band painted whole
//     e_mousedown     left: press a button or pick a colour
//     e_mouseup       left: run the pressed button; right: "Whats this?"
//     e_mousemove     the tool tip of the button or colour under the pointer
//     e_user 11       0: a document was loaded (its colour); 1: Invert
//     e_menu 10645    help on the toolbar or the palette
#pragma once

#include <QWidget>

#include <cstdint>

#include "platform/event_target.h"
#include "store/current_colour.h"
#include "store/notifier.h"

class QMainWindow;

namespace vp {

struct FurnitureContext;

class ToolbarWindow : public QWidget, public EventTarget {
public:
    ToolbarWindow(FurnitureContext& p, QWidget* parent);
    ~ToolbarWindow() override;
    bool deliver(const Event& e) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    FurnitureContext& p_;
    // Repaints when the current colour changes.
    StoreSubscription follow_tools_;
};

bool win_toolbar_eh(FurnitureContext& p, ToolbarWindow& w, const Event& e);

// The toolbar recorded in tbar_inst_; null when there is none.
ToolbarWindow* toolbar_window(const FurnitureContext& p);
// Reads the user styles from the settings and creates the toolbar in the
// main window's client area with the current style's buttons and Palette 1.
ToolbarWindow* tbar_create(FurnitureContext& p, QMainWindow* main);
void tbar_destroy(FurnitureContext& p);
// Places the band from the menu marks (on the left, on top, or hidden).
void tbar_layout(FurnitureContext& p);
// Checks tag (10885 On Left, 10886 On Top, 10887 None) alone, records the
// orientation, and fits the view, the toolbar and the status window.
void tbar_set_orientation(FurnitureContext& p, int32_t tag);
// Palette 1, Palette 2 or Six Hats (10889..10891).
void tbar_palette_menu(FurnitureContext& p, int32_t tag);
// Brings the Save, Back and Forward buttons in line with the menu.
void tbar_refresh_buttons(FurnitureContext& p);
// Marks the button with this bitmap enabled (1) or disabled (0).
void tbar_set_button_enabled(FurnitureContext& p, int32_t bitmap, int32_t enabled);
// The current colour the swatch shows (the store's, store/current_colour.h).
CurrentColour tbar_current(FurnitureContext& p);
// The toolbar's current colour becomes the document's again (after a
// document is opened or made).
void tbar_take_document_colour(FurnitureContext& p);
// Makes the style current and shows its band and orientation; false when
// there is no such style.
bool tbar_apply_style(FurnitureContext& p, int32_t style);
// Runs the Toolbar Editor (furniture/toolbar_editor.cpp).
void tbar_open_editor(FurnitureContext& p, QWidget* parent);

}  // namespace vp
