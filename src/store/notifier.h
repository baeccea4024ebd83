// The store's one announcer of changes. An operation that changes the
// document or the tables kept beside it says what changed; whoever shows or
// follows that state (the toolbar buttons, the status window, the level
// range, the sequence display) subscribes to the kinds it follows, so that
// no operation calls a list of refreshes by hand.
//
// Announcements are delivered at once (or at the end of a batch, below), in
// the order the subscriptions were made, before announce returns: a
// subscriber sees the state the announcer left.
//
// What the tables hold is never announced by an operation: the document's
// tables and the marks signal every write through their change logs
// (below), and once the event that wrote them is over the store announces,
// at one place, what their followers need (store/changed_flag.h,
// doc_settle_changes): change_flag when the document-changed flag turned,
// change_content for any write of the document, change_items and
// change_layout when objects or links were written, change_levels when
// objects or shapes were, change_marks when the marks were, and
// change_drawing for the view. No operation marks the document, announces
// those kinds or repaints the view for what it wrote to the tables.
#pragma once

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

#include "formats/fact_table.h"

namespace vp {

struct StoreContext;

// What an announcement says changed; one announcement may name several.
// The view's level and zoom, the pointer, the focus and the current icon
// are not the document's: they are GuiEvents (store/gui_events.h).
enum StoreChange : uint32_t {
    change_content = 1u << 0,      // records or settings of the document were written
    change_flag = 1u << 1,         // the document-changed flag was set or cleared
    change_undo = 1u << 2,         // an undo step was recorded, undone or redone
    change_history = 1u << 3,      // another document is open, or the document history moved
    change_marks = 1u << 4,        // items were marked or unmarked
    change_tools = 1u << 5,        // the current drawing colour or a current tool changed
    change_levels = 1u << 6,       // the levels the items use may differ now
    change_level_range = 1u << 7,  // the level-range parameters were brought up to date
    change_items = 1u << 8,        // objects or links were written (made, removed or rewritten)
    change_layout = 1u << 9,       // the same: objects were placed, made, removed or linked anew
    change_drawing = 1u << 11,     // tables the diagram shows or the marks were written: the change logs tell which records
    change_clusters = 1u << 15,    // a cluster's layout begins (value: the parent's id)
};

// The changes the enabled state of Save, Back and Forward follows (and the
// focus, a GuiEvent).
inline constexpr uint32_t change_command_state = change_content | change_flag | change_undo | change_history;

class StoreNotifier : public QObject {
    Q_OBJECT

public:
    // Announces what changed; value carries the one number a kind needs
    // (a cluster's parent), else 0. While a batch is open, announcements
    // without a value are gathered and made once, when the batch ends.
    void announce(uint32_t what, int32_t value = 0);

    // Which records of the document's tables changed, by the key each table
    // finds its records by (object and shape ids, link keys, parameter
    // keys; for the points their levels as level_key (store/document.h)
    // gives them, and 0 for their packed runs), change by change as the
    // tables note them:
    // whoever keeps something built from those records (the view's layout
    // and its repaint) brings up to date only what these name. The
    // plain-text cache of rich-text objects has none.
    FactChangeLog objects_changed;
    FactChangeLog links_changed;
    FactChangeLog shapes_changed;
    FactChangeLog params_changed;
    FactChangeLog values_changed;
    FactChangeLog formulas_changed;
    FactChangeLog points_changed;  // the points and their packed runs
    FactChangeLog sequence_changed;
    FactChangeLog clusters_changed;
    // The marks (util/registry.h): marked objects by id, shapes by id, links
    // by their pair's key.
    FactChangeLog marked_objects_changed;
    FactChangeLog marked_shapes_changed;
    FactChangeLog marked_links_changed;
    // The generations of the followed tables (the document's, in the order
    // of Document::for_each_table, then the three marks) as the last
    // settling of their changes found them.
    std::array<uint64_t, 14> settled{};

signals:
    void changed(uint32_t what, int32_t value);

private:
    friend class StoreAnnounceBatch;
    int batches_ = 0;
    uint32_t gathered_ = 0;
};

// While it lasts (batches nest), the notifier gathers the kinds announced
// and announces them once at the end of the outermost batch: a computation
// that rewrites thousands of records (a compute pass, the critical path's
// labels) refreshes its followers once instead of once a record.
class StoreAnnounceBatch {
    StoreNotifier& notifier_;

public:
    explicit StoreAnnounceBatch(StoreContext& p);
    ~StoreAnnounceBatch();
    StoreAnnounceBatch(const StoreAnnounceBatch&) = delete;
    StoreAnnounceBatch& operator=(const StoreAnnounceBatch&) = delete;
};

class GuiEvents;

// A subscription to the announcements that name at least one kind of mask;
// it ends when the object goes.
class StoreSubscription {
public:
    using Follower = std::function<void(uint32_t what, int32_t value)>;

    StoreSubscription() = default;
    StoreSubscription(StoreNotifier& notifier, uint32_t mask, Follower follower);
    // Follows the events of the windows (store/gui_events.h) instead.
    StoreSubscription(GuiEvents& events, uint32_t mask, Follower follower);
    ~StoreSubscription();
    StoreSubscription(StoreSubscription&& other) noexcept;
    StoreSubscription& operator=(StoreSubscription&& other) noexcept;
    StoreSubscription(const StoreSubscription&) = delete;
    StoreSubscription& operator=(const StoreSubscription&) = delete;

private:
    QMetaObject::Connection connection_;
};

// A subscription to the events of the windows.
using GuiSubscription = StoreSubscription;

// Announces what changed through the context's notifier.
void doc_announce(StoreContext& p, uint32_t what, int32_t value = 0);

}  // namespace vp
