// What follows the store's announcements in the started program: the
// toolbar's Save button, the status window's counts, the level range and a
// shown sequence follow every edit, Undo and Redo without being told.
#include <gtest/gtest.h>

#include "furniture/toolbar_window.h"
#include "status_fixture.h"
#include "store/changed_flag.h"
#include "store/menu_state.h"
#include "store/notifier.h"
#include "store/params.h"

namespace vp::test {
namespace {

class StoreFollowersTest : public StatusTest {
protected:
    // The Save button is pressed in (disabled) exactly when Save is.
    bool save_disabled() {
        const std::optional<int32_t> at = tbar_band_position_of_bitmap(prog().toolbar, tbar_bitmap_save);
        EXPECT_TRUE(at);
        return at && tbar_button_sunken(prog().toolbar, *at);
    }
    int32_t param(int32_t key) { return doc_get_param(prog().doc, key); }
};

TEST_F(StoreFollowersTest, TheToolbarTheCountsAndTheLevelRangeFollowEveryEditUndoAndRedo) {
    add_object(prog(), 1, 1);
    add_object(prog(), 2, 5);
    file_clear_document_changed(prog());
    doc_announce(prog(), change_flag);
    EXPECT_TRUE(save_disabled());
    struct Case {
        const char* what;
        int32_t command;
        int32_t objects, highest;
    };
    prog().registry.marked_obj.append(MarkedIdRec{2});
    for (const Case& c : {Case{"Delete", mid_delete, 1, 1}, {"Undo", mid_undo, 2, 5}, {"Redo", mid_redo, 1, 1}}) {
        ASSERT_TRUE(app_send_menu_command(prog(), c.command)) << c.what;
        EXPECT_EQ(save_disabled(), menu_is_enabled(prog(), mid_save) == 0) << c.what;
        EXPECT_FALSE(save_disabled()) << c.what;
        EXPECT_EQ(param(param_object_count), c.objects) << c.what;
        EXPECT_EQ(param(param_highest_level), c.highest) << c.what;
    }
}

TEST_F(StoreFollowersTest, AShownSequenceIsRebuiltWhenTheLayoutIsAnnounced) {
    add_object(prog(), 1, 1);
    add_object(prog(), 2, 1);
    doc_set_param(prog(), param_seq_start_object, 1);
    doc_announce(prog(), change_layout);
    EXPECT_TRUE(prog().doc.obj_seq.empty());  // the sequence is not shown
    menu_check(prog(), mid_sequence_shown, 1);
    doc_announce(prog(), change_layout);
    EXPECT_FALSE(prog().doc.obj_seq.empty());
}

}  // namespace
}  // namespace vp::test
