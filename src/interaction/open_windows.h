// Open Windows and Open Connected: the text windows of a list of objects,
// each opened through the object's own action, in the list's order.
//
// Without Multi Windows each action first closes the windows open before it,
// so that only the last object's window stays: the windows before it are not
// opened only to be closed again (a picture object among them still says
// that it has no text to open). With Multi Windows every window stays open,
// and a list that takes longer than a slice of time to open goes on from the
// event loop, a slice at a time, so that the program answers and shows the
// windows as they come: a level of thousands of objects with texts would
// otherwise hold it for minutes. The rest of such a list is dropped when
// another document is opened, when the user closes the window opened last
// (Esc closes them all), and when another Open Windows begins.
#pragma once

#include <cstdint>
#include <vector>

#include "store/records.h"

namespace vp {

struct InteractionContext;

void open_object_windows(InteractionContext& p, std::vector<JRec> targets);

// Whether windows of an Open Windows are still to open from the event loop.
bool open_windows_pending(const InteractionContext& p);

}  // namespace vp
