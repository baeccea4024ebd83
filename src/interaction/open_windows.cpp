/*
 * Runs the opening of a list of windows in slices. open_object_windows shortens the list if need
 * be, stores the run in p.windows_to_open and works the first slice at once. open_next_slice then
 * posts itself again until nothing is left and resets that pointer, which open_windows_pending
 * tests. The context owns the run and the timers hold only weak pointers, so storing a new run
 * ends the old one.
 */
#include "interaction/open_windows.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "interaction/context.h"
#include "objects/object_tables.h"
#include "formats/command_ids.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "store/shell_service.h"

namespace vp {

// The objects whose windows are still to open, and what ends the run.
class WindowsToOpen : public QObject {
public:
    WindowsToOpen(InteractionContext& p, std::vector<JRec> targets)
        : p_(p), targets_(std::move(targets)),
          other_document_(p.notifier, change_history, [this](uint32_t, int32_t) { targets_.clear(); }) {}

    // Opens windows until the slice's time is up, at least one; whether
    // any are left.
    bool open_slice() {
        // Zero in last_ means that no window has opened yet. Clearing the list ends the run, as
        // next_ is then never below its size.
        if (last_ && !window_open(last_)) targets_.clear();  // the user closed them
        QElapsedTimer slice;
        slice.start();
        // The second condition lets the first target of a slice through even when the time allowed
        // is zero, so each slice advances.
        while (next_ < targets_.size() && (slice.elapsed() < p_.open_windows_slice_ms || next_ == first_of_slice_)) {
            const JRec& o = targets_[next_++];
            p_.services.shell->act_perform_object_action(o.action, o.id, o.ext);
            if (window_open(o.id)) last_ = o.id;
        }
        first_of_slice_ = next_;
        return next_ < targets_.size();
    }

private:
    bool window_open(uint16_t id) const {
        return p_.registry.tw_inst.first([id](const TextWindowRec& r) { return r.object_id == id; }) != nullptr;
    }

    InteractionContext& p_;
    std::vector<JRec> targets_;
    size_t next_ = 0;
    size_t first_of_slice_ = 0;
    uint16_t last_ = 0;
    StoreSubscription other_document_;
};

namespace {

// Without Multi Windows: the picture objects' notes in their order, and the
// last window that opens.
void keep_last_window(std::vector<JRec>& targets) {
    const auto opens = [](const JRec& o) { return !(o.action == action_open_hypertext && o.shape == obj_shape_picture); };
    const auto last = std::find_if(targets.rbegin(), targets.rend(), opens);
    if (last == targets.rend()) return;
    // Turns the reverse position into a forward index: with three targets and the middle one
    // found, the distance to rend is 2 and keep is 1.
    const size_t keep = size_t(targets.rend() - last) - 1;
    std::vector<JRec> kept;
    for (size_t i = 0; i < targets.size(); ++i)
        if (i == keep || !opens(targets[i])) kept.push_back(std::move(targets[i]));
    targets = std::move(kept);
}

void open_next_slice(InteractionContext& p, const std::weak_ptr<WindowsToOpen>& run) {
    // The lock keeps the run alive through open_slice, even if the context's pointer changes
    // meanwhile.
    std::shared_ptr<WindowsToOpen> r = run.lock();
    if (!r || p.windows_to_open != r) return;
    // With the run as its context object, the timer call is dropped once the run is destroyed.
    if (r->open_slice()) QTimer::singleShot(0, r.get(), [&p, run] { open_next_slice(p, run); });
    else p.windows_to_open.reset();
}

}  // namespace

void open_object_windows(InteractionContext& p, std::vector<JRec> targets) {
    if (menu_is_checked(p, mid_multi_windows) != 1) keep_last_window(targets);
    p.windows_to_open = std::make_shared<WindowsToOpen>(p, std::move(targets));
    open_next_slice(p, p.windows_to_open);
}

bool open_windows_pending(const InteractionContext& p) { return p.windows_to_open != nullptr; }

}  // namespace vp
