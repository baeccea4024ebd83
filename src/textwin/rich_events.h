// The handler of every rich text window, win_rich_eh: one list of rules
// tried in order (creation, focus, close request, destruction, size, the
// commands, the raw notifications, the requests). The first rule that
// handles the event answers it; when none does, the default processing
// runs (for a close request: the window closes).
//
// An object window edits the rich text (RTF) stored as the object's text;
// it goes back into the object, with the window's place, as one undo step
// "Change RichText" when the window closes, and only when the text was
// edited or the window stands elsewhere than the object's layout word says.
// A file window edits an .rtf file: closing it edited asks "File %s has
// been changed, save it?"; Cancel keeps it open, and so does a failed write.
#pragma once

#include "files/text_file_window_service.h"
#include "platform/event.h"
#include "platform/user_events.h"

namespace vp {

struct TextwinContext;
class RichWindow;

// The requests of a rich window (e_user codes), besides Promote
// (rich_ev_promote, platform/user_events.h).
inline constexpr int rich_ev_initmenu = 4;  // a menu of the window is about to open
inline constexpr int rich_ev_colour = 11;   // the selection takes palette index user_param

// True answers the event.
bool win_rich_eh(TextwinContext& p, RichWindow& w, const Event& e);

// The close sequence's steps for a rich window (files/close_sequence.h): a
// file window holding changes asks "File %s has been changed, save it?";
// an object's window asks nothing. The write of a window answered Yes
// leaves it unchanged; a failed write is reported.
TwCloseAnswer rich_close_question(TextwinContext& p, RichWindow& w);
TwCloseWrite rich_close_write(RichWindow& w);

}  // namespace vp
