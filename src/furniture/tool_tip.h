// Tool tips: a small bordered window with one line of text beside the
// pointer, opened when the pointer has rested 400 ms on an item with a tip
// (an object of the view, a toolbar button or palette box, a toolbox tool,
// an area of the status window). When the delay runs out the item's status
// text goes to the status window's description. The tip window never takes
// the keyboard focus or the mouse.
//
// Areas and the pointer are in screen coordinates. A key that reads as a
// decimal number is an object id: the tip shows the start of that object's
// text (or, with "Auto open window", a long text opens the object's text
// window instead), every character of a rich text; any other key is shown
// as it is. The texts a tip shows are UTF-8.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

struct FurnitureContext;

// What the tips need of the screen and the timers; the program uses the Qt
// ones, tests install their own.
class TipPorts {
public:
    virtual ~TipPorts() = default;
    // Starts a one-off delay; its id (0 or less: none could be started).
    virtual int32_t start_timer(int32_t ms) = 0;
    virtual void kill_timer(int32_t id) = 0;
    // The pointer on the screen and the screen's size.
    virtual QPoint pointer() = 0;
    virtual QSize screen_size() = 0;
    // The size of the text (UTF-8) on one line in the tip font.
    virtual QSize text_extent(const std::string& text) = 0;
    // Opens the tip window with its client area at rect (screen), showing
    // the text (UTF-8).
    virtual QWidget* open_window(const QRect& rect, const std::string& text, bool object_tip) = 0;
};

struct PendingTip {
    int32_t timer_id = 0;
    QRect area;
    std::string key;
    std::string status;
};

struct ShownTip {
    QRect rect;
    std::string key;
    std::string text;  // UTF-8
};

struct TipState {
    std::optional<PendingTip> pending;  // tip_timer_
    std::optional<ShownTip> shown;      // tip_rect_
    QPointer<QWidget> window;           // tip_inst_
    bool suspended = false;             // suspend_
};

inline constexpr int32_t tip_delay_ms = 400;

// Arms the delay for an item (nothing during a slide show or with tips
// off; an open modal dialog cancels a pending tip and arms nothing).
void tip_start(FurnitureContext& p, const QRect& area, const std::string& key, const std::string& status);
// The delay timer ran out: the status text, then the tip when the pointer
// is still on the item. A tick of another timer does nothing.
void tip_tick(FurnitureContext& p, int32_t timer_id);
// Cancels a pending tip and closes the tip window.
void tip_hide(FurnitureContext& p);
void tip_suspend(FurnitureContext& p);
void tip_resume(FurnitureContext& p);

// The text an object tip shows: "(empty)" for no text, line feeds as "|"
// and carriage returns as blanks.
std::string tip_display_text(std::string text);
// The tip's rectangle for a text of the size with the pointer at pointer on
// a screen of the size: beside the pointer, to its left or higher when
// there is no room.
QRect tip_place(QPoint pointer, QSize text, QSize screen);

// The Qt ports, over the main window recorded in the registry.
std::unique_ptr<TipPorts> tip_make_qt_ports(FurnitureContext& p);

}  // namespace vp
