// The parameters an open dialog holds: the document's file, as every save
// writes it and as the changed flag compares it, is what the Cancels of the
// open dialogs would leave.
#include <gtest/gtest.h>

#include "store/changed_flag.h"
#include "store/context.h"
#include "store/held_params.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

constexpr int32_t first_dialog = 1, second_dialog = 2;

class HeldParamsTest : public test::ContextTest<StoreContext> {
protected:
    std::vector<PRec> put_back() {
        FactTable<PRec> params{FactKind::many, param_key};
        doc_params_as_put_back(prog(), params);
        return params.to_vector();
    }
    std::vector<PRec> params() { return prog().doc.p.to_vector(); }
    void set(int32_t key, int32_t value) { doc_set_param(prog(), key, value); }
};

// Each dialog's Cancel gives back the values it found, the newest dialog
// first, so that a key two dialogs hold comes back as the first found it,
// each record where it stood; until then the document's file holds those
// values, and the last Cancel leaves the document as the file had it.
TEST_F(HeldParamsTest, TheFileHoldsWhatTheCancelsWouldLeave) {
    set(param_pattern_colour, 7);
    set(param_background_colour, 5);
    set(param_zoom_percent, 80);
    const std::vector<PRec> found = params();
    doc_hold_params(prog(), first_dialog, std::array{param_zoom_percent, param_background_colour, param_pattern_colour});
    set(param_zoom_percent, 50);
    // Set to their defaults: the two records next to each other go.
    set(param_background_colour, doc_find_default_param(param_background_colour).value_or(0));
    set(param_pattern_colour, doc_find_default_param(param_pattern_colour).value_or(0));
    doc_hold_params(prog(), second_dialog, std::array{param_zoom_percent});
    set(param_zoom_percent, 30);
    EXPECT_EQ(put_back(), found);

    doc_put_back_params(prog(), second_dialog);
    EXPECT_EQ(params(), (std::vector<PRec>{{param_zoom_percent, 50}}));
    EXPECT_EQ(put_back(), found);
    doc_put_back_params(prog(), first_dialog);
    EXPECT_EQ(params(), found);
    EXPECT_EQ(put_back(), found);
}

// What a dialog sets while it holds the key is no change of the document;
// a change of another key is. Released by OK, the value set is the
// document's and counts.
TEST_F(HeldParamsTest, TheFlagComparesTheValuesFoundUntilTheDialogLetsThemGo) {
    file_clear_document_changed(prog());
    doc_hold_params(prog(), first_dialog, std::array{param_zoom_percent});
    set(param_zoom_percent, 50);
    doc_settle_changes(prog());
    EXPECT_FALSE(file_document_changed(prog()));
    set(param_snap_objects, 4);
    EXPECT_TRUE(file_document_changed(prog()));
    set(param_snap_objects, 0);
    EXPECT_FALSE(file_document_changed(prog()));

    doc_release_params(prog(), first_dialog);
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(doc_get_param(prog().doc, param_zoom_percent), 50);
}

}  // namespace
}  // namespace vp
