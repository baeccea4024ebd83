// The message ticker: the message area of the status window, in which the
// queued texts scroll from right to left one pixel per tick, each character
// in its message's colour.
//
// Every tick that moves kills its timer and starts the next: 1000 ms while
// the queue is empty, 120 - 20 x speed ms while messages wait, 10 ms for the
// first tick after a resume. A tick does nothing while the ticker is
// paused, while the window is hidden, while a context menu or a menu is
// open over it, and while an open dialog reaches into the lowest 24 pixels
// of the main window. The
// strip that scrolls is the rectangle (H + 2, 1) - (2H - 2, 15) of the
// window, H the width of the message area; a new character enters at 15
// pixels left of the area's right end, its base line at 13.
#pragma once

#include <QPoint>

#include <cstdint>

#include "furniture/message_queue.h"

namespace vp {

struct FurnitureContext;
class StatusWindow;

// The "Hint" setting in force: the stored one, or the default when the
// stored one is malformed.
HintSetting status_hint_setting(const FurnitureContext& p);

// Starts the ticker's first timer (1000 ms) with fresh counters.
void status_ticker_start(FurnitureContext& p);
// One tick of the timer timer_id. False when the timer is not the ticker's
// or the stop marker paused the ticker.
bool status_ticker_tick(FurnitureContext& p, StatusWindow& w, int32_t timer_id);
bool status_ticker_paused(const FurnitureContext& p);
// Stops the ticker; 1 when it ran, 0 when it was paused already.
int32_t status_pause(FurnitureContext& p);
// Restarts a paused ticker (its first tick after 10 ms); nothing while it
// runs.
void status_resume(FurnitureContext& p);
// status_resume when was_running is 1, nothing when 0; false otherwise.
bool status_resume_if(FurnitureContext& p, int32_t was_running);
void status_toggle_pause(FurnitureContext& p);

// "Respond to Message" at distance pixels left of the right end of the
// message area: asks the advice engine to respond to that message. With
// resume_always the ticker runs afterwards (a click on the area); otherwise
// it is left as it was found (the context menu's command).
void status_respond(FurnitureContext& p, int32_t distance, bool resume_always);

// The strip kept over a new layout of the window, and drawn back by the
// next painting of the message area.
void status_save_strip(FurnitureContext& p, StatusWindow& w);
void status_restore_strip(FurnitureContext& p, StatusWindow& w);
// The window is going away: its timers go with it.
void status_ticker_forget_window(FurnitureContext& p);

}  // namespace vp
