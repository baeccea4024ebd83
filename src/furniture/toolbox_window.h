// The toolbox window: a bar of 36 button cells floating over the diagram
// view as a child of the view, created and destroyed by Tools > Toolbox
// (10893). Pressing a button makes it the current tool of its group at
// once; releasing runs its action (the control buttons switch sets, close,
// move and rotate the bar; the tools are applied to the marked items).
// Its events go to win_shapebar_eh:
//     e_mousemove     the tool tip of the button under the pointer
//     e_mousedown     left: press a button, or start a Grabber drag
//     e_mouseup       left: run the button or end the drag; right: "Whats this?"
//     e_keydown       passed on to the view
//     e_menu 10645    help on the toolbox
#pragma once

#include <QWidget>

#include <cstdint>

#include "platform/event_target.h"

namespace vp {

struct FurnitureContext;
struct ToolboxPosition;

class ToolboxWindow : public QWidget, public EventTarget {
public:
    ToolboxWindow(FurnitureContext& p, QWidget* view);
    ~ToolboxWindow() override;
    bool deliver(const Event& e) override;
    // Closing has been done (the position saved, the registry record and
    // the menu mark removed); the widget only waits for its deletion.
    bool closed = false;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    FurnitureContext& p_;
};

bool win_shapebar_eh(FurnitureContext& p, ToolboxWindow& w, const Event& e);

// The toolbox recorded in toolbox_inst_; null when it is closed.
ToolboxWindow* toolbox_window(const FurnitureContext& p);
// Opens the toolbox on the view at its remembered place; the first opening
// in a run reads the "Toolbox" setting (a setting of the wrong form gives
// the default place, written back at exit).
ToolboxWindow* toolbox_create(FurnitureContext& p, QWidget* view);
// Saves the position and orientation, closes the window and clears the
// menu mark of Tools > Toolbox.
void toolbox_close(FurnitureContext& p);
// Records the position and stores it as the "Toolbox" setting.
void toolbox_save_position(FurnitureContext& p, const ToolboxPosition& at);
// Repaints the whole toolbox; false when it is closed.
bool toolbox_repaint(FurnitureContext& p);
// The action of a button released: control buttons, tools applied to the
// marked items.
void toolbox_run_button(FurnitureContext& p, int32_t group, int32_t slot, int32_t value);

// Records the current tools the toolbox shows as the store's
// (store/current_tools.h), which the rest of the program reads: called
// whenever they may change (a button pressed or selected, the set switched,
// the window opened or closed, the current icon changed), so that the two
// never differ.
void toolbox_publish_tools(FurnitureContext& p);
// Selects a tool (an icon number in group 4 also becomes the current icon).
bool toolbox_choose(FurnitureContext& p, int32_t group, int32_t value);

}  // namespace vp
