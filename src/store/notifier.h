// The store's one announcer of changes. An operation that changes the
// document or the tables kept beside it says what changed; whoever shows or
// follows that state (the toolbar buttons, the status window, the level
// range, the sequence display) subscribes to the kinds it follows, so that
// no operation calls a list of refreshes by hand.
//
// Announcements are delivered at once, in the order the subscriptions were
// made, before announce returns: a subscriber sees the state the announcer
// left.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "formats/fact_table.h"

namespace vp {

struct StoreContext;

// What an announcement says changed; one announcement may name several.
enum StoreChange : uint32_t {
    change_content = 1u << 0,      // records or settings of the document were edited
    change_flag = 1u << 1,         // the document-changed flag was set or cleared
    change_undo = 1u << 2,         // an undo step was recorded, undone or redone
    change_history = 1u << 3,      // another document is open, or the document history moved
    change_marks = 1u << 4,        // items were marked or unmarked
    change_tools = 1u << 5,        // the current drawing colour or a current tool changed
    change_levels = 1u << 6,       // the levels the items use may differ now
    change_level_range = 1u << 7,  // the level-range parameters were brought up to date
    change_items = 1u << 8,        // objects or links were made or removed
    change_layout = 1u << 9,       // objects were placed, made, removed or linked anew
    change_view_level = 1u << 10,  // the view shows another level
    change_zoom = 1u << 11,        // the view's zoom changed
    change_pointer = 1u << 12,     // the pointer's description changed (value: its code)
    change_focus = 1u << 13,       // another window became the one that edits
    change_current_icon = 1u << 14,  // another icon is the current one (value: its number)
    change_clusters = 1u << 15,      // a cluster's layout begins (value: the parent's id)
};

// The changes the enabled state of Save, Back and Forward follows.
inline constexpr uint32_t change_command_state =
    change_content | change_flag | change_undo | change_history | change_focus;

class StoreNotifier : public QObject {
    Q_OBJECT

public:
    // Announces what changed; value carries the one number a kind needs
    // (the pointer's description code), else 0.
    void announce(uint32_t what, int32_t value = 0) { emit changed(what, value); }

    // Which object and link records changed, by object id and by link key,
    // change by change as the document's tables note them: whoever keeps
    // something built from those records (the view's layout) brings up to
    // date only what these name.
    FactChangeLog objects_changed;
    FactChangeLog links_changed;
    // The parameters changed, by key.
    FactChangeLog params_changed;

signals:
    void changed(uint32_t what, int32_t value);
};

// A subscription to the announcements that name at least one kind of mask;
// it ends when the object goes.
class StoreSubscription {
public:
    using Follower = std::function<void(uint32_t what, int32_t value)>;

    StoreSubscription() = default;
    StoreSubscription(StoreNotifier& notifier, uint32_t mask, Follower follower);
    ~StoreSubscription();
    StoreSubscription(StoreSubscription&& other) noexcept;
    StoreSubscription& operator=(StoreSubscription&& other) noexcept;
    StoreSubscription(const StoreSubscription&) = delete;
    StoreSubscription& operator=(const StoreSubscription&) = delete;

private:
    QMetaObject::Connection connection_;
};

// Announces what changed through the context's notifier.
void doc_announce(StoreContext& p, uint32_t what, int32_t value = 0);

}  // namespace vp
