// What the interaction receives: the item dialogs' context, the sequence
// subsystem's (the cluster layout and the sequence its commands and gestures
// run), the mouse handling's own state and the services its commands and
// gestures call.
#pragma once

#include <memory>

#include "interaction/hit_grid.h"
#include "interaction/mouse_state.h"
#include "properties/context.h"
#include "sequence/context.h"
#include "store/records.h"

namespace vp {

class ItemDialogsService;    // interaction/item_dialogs_service.h
class ListPrompter;          // interaction/mouse_ports.h
class MenuPresenter;         // interaction/mouse_ports.h
class MouseClock;            // interaction/mouse_ports.h
class WindowsToOpen;         // interaction/open_windows.h

#define VP_SLOTS_INTERACTION(X) \
    X(ItemDialogsService, item_dialogs) \
    X(ListPrompter, list_prompter) \
    X(MenuPresenter, menu_presenter) \
    X(MouseClock, mouse_clock)

struct InteractionServices : virtual PropertiesServices, virtual SequenceServices {
    VP_OWN_SLOTS(VP_SLOTS_INTERACTION, PropertiesServices::each_slot(f); SequenceServices::each_slot(f);)
};

// The grids that narrow the hit test, built from the caches of the last
// paint and from the document's points and shapes when the test first runs
// after one of them has changed; each remembers what it was built from.
// The grids of many records of the last paint are laid out in turns while
// the program is at rest (mouse_prepare_hit_test); a test that comes before
// they are tests those records without them.
// What a grid was last brought up to date with: the generation and epoch
// of its record table and how much of the table's log of changed slots it
// has taken in.
struct GridMark {
    static constexpr uint64_t never = ~uint64_t(0);
    uint64_t generation = never, epoch = never;
    size_t log = 0;
    // The generation of the device centres its places read (objrect_dp_;
    // 0 for a grid that reads none): a change of them lays it out anew.
    uint64_t centres = 0;
};

// Where laying a grid out in turns has come to: the generations of the
// tables it is laid out from (a change of either begins it anew) and the
// next record slot to enter; once all are entered, the grid's own turns.
struct GridTurns {
    static constexpr uint64_t never = ~uint64_t(0);
    uint64_t generation = never, centres = never;
    uint32_t next_slot = 0;
    bool entered = false;
};

struct HitGrids {
    static constexpr uint64_t never = ~uint64_t(0);
    GridMark objects_built;  // objrect_ (handles and insides)
    GridTurns objects_turns;
    HitGrid objects;
    GridMark behind_built;  // objrect_
    GridTurns behind_turns;
    HitGrid behind;  // device pixels
    GridMark links_built;  // label_pt_
    GridTurns links_turns;
    HitGrid links;
    uint64_t shapes_built = never;
    int32_t shapes_level = 0;
    std::vector<const SRec*> shapes_of_level;
    HitGrid shapes;
    uint64_t points_built = never;
    int32_t points_level = 0;
    std::vector<const XYRec*> points_of_level;
    HitGrid points;
    std::vector<uint32_t> candidates;  // reused by every test
};

struct InteractionState {
    HitGrids hit_grids;
};

struct InteractionContext : virtual PropertiesContext, virtual SequenceContext {
    VP_BOUND_SERVICES(InteractionContext, InteractionServices)

    MouseState mouse;
    // A cache of the hit test, which is a query on a const context.
    mutable InteractionState interaction;
    // The windows an Open Windows still opens from the event loop, and the
    // time one turn of it takes before it lets events run (a test sets 0:
    // one window a turn).
    std::shared_ptr<WindowsToOpen> windows_to_open;
    int open_windows_slice_ms = 50;
};

}  // namespace vp
