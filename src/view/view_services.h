// The services the view gives the other subsystems, installed in the
// program's service table: the position and scroll commands, the redraw
// of the marked items, the view's timers, the user-event channel, the
// conversion of diagram points with the view's mapping and the memory of
// the place each level was left at. The commands behind the view's user
// events are installed by the interaction
// (interaction/view_command_handlers.h).
#pragma once

namespace vp {

struct ViewContext;

// Installs the view's services in p.services (they stay valid for the
// program's life; without a view window they answer as the view's
// operations do without one).
void view_install_services(ViewContext& p);

}  // namespace vp
