// The platform services the status window uses besides its own widget:
// timers for the ticker and the context menu. The Qt ones start timers on
// the status window and show the menu at a screen point; recording ones
// let tests fire ticks by hand and choose menu commands.
#pragma once

#include <QPoint>

#include <cstdint>

namespace vp {

class StatusPorts {
public:
    virtual ~StatusPorts() = default;
    // Starts a timer of ms milliseconds on the status window; answers its
    // id (never 0). Its ticks arrive as e_timer with that id.
    virtual int32_t start_timer(int32_t ms) = 0;
    virtual void kill_timer(int32_t id) = 0;
    // Shows context menu menu_id horizontally centred on the screen point,
    // its top at the point; answers the command chosen, 0 for none.
    virtual int32_t popup_menu(int32_t menu_id, QPoint screen_point) = 0;
};

}  // namespace vp
