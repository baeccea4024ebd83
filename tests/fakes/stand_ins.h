// Stand-ins for every service slot a test's context holds, so that a layer
// runs in its tests as in the program: with every slot filled. The program
// fills each slot with the part above that implements it; a test fills the
// slots it did not fill itself with a stand-in that does nothing visible and
// claims nothing done (fakes/stand_ins/<library>.h), and installs its
// recording fakes over them as before.
//
// The stand-ins of a library are included when the test's include path
// holds that library, which it does exactly when the test links it.
//
// A slot whose type has no stand-in here is left as the test finds it:
// - filled by its library's own install function (the renderer; the mouse's
//   clock, menus, lists and item dialogs), the real ones unless a test put
//   its own there first;
// - the view's commands, the fonts, the menu settings, the picture browser,
//   the label evaluator and the drawing's mapping, whose empty slots the
//   layers below still answer in their own way (see the places that test
//   them);
// - the slots of the window libraries, which their tests find filled by the
//   program.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "fakes/stand_ins/tag.h"
#include "fakes/stand_ins/util.h"
#include "util/context.h"
#if __has_include("store/shell_service.h")
#include "fakes/stand_ins/store.h"
#endif
#if __has_include("files/export_service.h")
#include "fakes/stand_ins/files.h"
#endif
#if __has_include("objects/palette_service.h")
#include "fakes/stand_ins/objects.h"
#endif
#if __has_include("view/label_box_service.h")
#include "fakes/stand_ins/view.h"
#endif
#if __has_include("properties/outside_services.h")
#include "fakes/stand_ins/properties.h"
#endif
#if __has_include("sequence/rich_export_service.h")
#include "fakes/stand_ins/sequence.h"
#endif
#if __has_include("furniture/advice_service.h")
#include "fakes/stand_ins/furniture.h"
#endif
#if __has_include("commands/command_dispatch_service.h")
#include "fakes/stand_ins/commands.h"
#endif

namespace vp::test {

// The stand-ins made for one context, kept for its life.
class StandIns {
public:
    // Fills every empty slot of the context's table that has a stand-in.
    template <class Context>
    void fill(Context& c) {
        c.services.each_slot([&](const char*, auto*& slot) {
            using T = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
            if constexpr (requires { make_stand_in(StandInTag<T>{}, c); }) {
                if (slot) return;
                std::shared_ptr<T> made = make_stand_in(StandInTag<T>{}, c);
                slot = made.get();
                kept_.push_back(std::move(made));
            }
        });
    }

private:
    std::vector<std::shared_ptr<void>> kept_;
};

// A standalone context with every slot filled that is the running one for
// its life: what a test, a benchmark or a fuzz target runs a layer on.
template <class Context>
class FilledContext {
public:
    FilledContext() : running_(context_) { stand_ins_.fill(context_); }
    Context& get() { return context_; }

private:
    // Made before the context and gone after it: the context's own parts
    // may still call a slot while they go.
    StandIns stand_ins_;
    StandaloneContext<Context> context_;
    UtilContextScope running_;
};

}  // namespace vp::test
