// The store's announcements: what each kind of change announces, who hears
// it, and the level range that follows the steps.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "edit_fixture.h"
#include "store/changed_flag.h"
#include "store/level_range.h"
#include "store/notifier.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"

namespace vp::test {
namespace {

class NotifierTest : public EditTest {
protected:
    NotifierTest() {
        heard_ = StoreSubscription(prog().notifier, ~0u, [this](uint32_t what, int32_t value) {
            heard.emplace_back(what, value);
        });
    }
    // Moves object 1 to x as one undoable step.
    void move_object(int32_t x) {
        marks().marked_obj.clear();
        mark_object(1);
        UndoStep step(prog());
        JRec r = *doc_first_object(doc(), 1);
        r.x = x;
        doc_set_object(prog(), r);
        step.commit("Move Object");
        marks().marked_obj.clear();
    }

    std::vector<std::pair<uint32_t, int32_t>> heard;

private:
    StoreSubscription heard_;
};

using Heard = std::vector<std::pair<uint32_t, int32_t>>;

TEST_F(NotifierTest, EachChangeAnnouncesWhatChanged) {
    struct Case {
        const char* what;
        std::function<void()> change;
        Heard heard;
    };
    doc().j.append(make_object(1, 0, 0));
    const Case cases[] = {
        {"the changed flag marked", [&] { file_mark_document_changed(prog()); }, {{change_flag, 0}}},
        {"the changed flag set quietly", [&] { file_set_document_changed(prog()); }, {}},
        {"a parameter set", [&] { doc_set_param(prog(), 7, 3); }, {}},
        {"a step recorded",
         [&] { move_object(5); },
         {{change_flag, 0}, {change_undo | change_levels, 0}, {change_content, 0}}},
        {"Undo", [&] { doc_undo(prog()); }, {{change_undo | change_levels | change_content, 0}}},
        {"Redo", [&] { doc_redo(prog()); }, {{change_undo | change_levels | change_content, 0}}},
        {"every mark removed", [&] { mark_unmark_all(prog()); }, {{change_marks, 0}}},
    };
    for (const Case& c : cases) {
        heard.clear();
        c.change();
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

TEST_F(NotifierTest, ASubscriptionHearsOnlyItsKindsAndEndsWithItsObject) {
    Heard toolbar;
    {
        StoreSubscription follow(prog().notifier, change_command_state,
                                 [&](uint32_t what, int32_t value) { toolbar.emplace_back(what, value); });
        doc_announce(prog(), change_pointer, 12);
        doc_announce(prog(), change_items | change_flag);
        StoreSubscription moved = std::move(follow);
        doc_announce(prog(), change_history);
    }
    doc_announce(prog(), change_flag);
    EXPECT_EQ(toolbar, (Heard{{change_items | change_flag, 0}, {change_history, 0}}));
    // The test's own subscription heard everything, with its value.
    EXPECT_EQ(heard.front(), (std::pair<uint32_t, int32_t>{change_pointer, 12}));
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(NotifierTest, TheLevelRangeFollowsEveryStepUndoAndRedo) {
    std::shared_ptr<void> range = level_range_follow(prog());
    doc().j.append(make_object(1, 0, 0, 1));
    doc().j.append(make_object(2, 0, 0, 4));
    move_object(9);
    EXPECT_EQ(doc_get_param(doc(), param_highest_level), 4);
    EXPECT_NE(std::find(heard.begin(), heard.end(), std::pair<uint32_t, int32_t>{change_level_range, 0}), heard.end());
    // Undo takes the moved object back; the level range stays with the items.
    doc().j.remove_all([](const JRec& j) { return j.id == 2; });
    doc_undo(prog());
    EXPECT_EQ(doc_get_param(doc(), param_highest_level), 1);
    doc().j.append(make_object(3, 0, 0, -2));
    doc_redo(prog());
    EXPECT_EQ(doc_get_param(doc(), param_lowest_level), -2);
    // Without the follower nothing recomputes it.
    range.reset();
    doc().j.append(make_object(4, 0, 0, 7));
    move_object(11);
    EXPECT_EQ(doc_get_param(doc(), param_highest_level), 1);
}

}  // namespace
}  // namespace vp::test
