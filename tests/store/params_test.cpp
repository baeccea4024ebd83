// Document parameters: defaults, storing rules and the changed flag.
#include <gtest/gtest.h>

#include "fakes/toolbar.h"
#include "store/changed_flag.h"
#include "store/context.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

using test::RecordingToolbar;

class ParamsTest : public test::ContextTest<StoreContext> {
protected:
    Document& doc() { return prog().doc; }
    bool changed() { return file_document_changed(prog()); }
    std::vector<PRec> params() { return doc().p.to_vector(); }
    std::vector<QRec> values() { return doc().q.to_vector(); }
};

TEST_F(ParamsTest, EmptyDocumentReadsTheBuiltInDefaults) {
    struct Case {
        int32_t key, value;
    };
    for (Case c : {Case{1, 2}, {5, 15}, {21, 100}, {23, 8}, {50, 1}, {51, 1}, {59, 1}, {74, 1}, {80, 1}, {218, 30},
                   {219, 50}, {310, 2}, {311, 161}, {352, 1}, {7, 0}, {87, 0}, {10002, 0}, {-5, 0}})
        EXPECT_EQ(doc_get_param(doc(), c.key), c.value) << "key " << c.key;
    struct VCase {
        int32_t key;
        const char* text;
    };
    for (VCase c : {VCase{2, "Arial"}, {12, "Times New Roman"}, {13, "Arial"}, {14, "Times New Roman"},
                    {15, "Arial"}, {25, "1.1.1.1.1"}, {22, ""}, {26, ""}, {1, ""}})
        EXPECT_EQ(doc_get_value(doc(), c.key), c.text) << "key " << c.key;
    // Integer and string keys are separate number spaces.
    EXPECT_EQ(doc_get_param(doc(), 2), 0);
    EXPECT_EQ(doc_get_value(doc(), 21), "");
}

TEST_F(ParamsTest, StoredRecordWinsOverTheDefault) {
    doc().p.append(PRec{1, 1});  // as the new-document template holds it
    doc().q.append(QRec{25, "A.a.1"});
    EXPECT_EQ(doc_get_param(doc(), 1), 1);
    EXPECT_EQ(doc_get_value(doc(), 25), "A.a.1");
}

TEST_F(ParamsTest, SettingTheDefaultRemovesTheStoredRecord) {
    doc().p.append(PRec{21, 150});
    file_clear_document_changed(prog());  // as opened
    doc_set_param(prog(), 21, 100);
    EXPECT_EQ(doc_get_param(doc(), 21), 100);
    EXPECT_TRUE(params().empty());
    EXPECT_TRUE(changed());
}

TEST_F(ParamsTest, SettingZeroOnAKeyWithoutDefaultRemovesEveryRecord) {
    doc().p.append(PRec{7, 3});
    doc().p.append(PRec{8, 1});
    doc().p.append(PRec{7, 4});
    doc_set_param(prog(), 7, 0);
    EXPECT_EQ(params(), (std::vector<PRec>{{8, 1}}));
    EXPECT_TRUE(changed());
}

TEST_F(ParamsTest, SettingTheSameValueTwiceMarksChangedOnce) {
    RecordingToolbar toolbar;
    toolbar.follow(prog());
    doc_set_param(prog(), 7, 3);
    EXPECT_TRUE(changed());
    EXPECT_EQ(params(), (std::vector<PRec>{{7, 3}}));
    file_clear_document_changed(prog());
    doc_set_param(prog(), 7, 3);
    EXPECT_FALSE(changed());
    EXPECT_EQ(params(), (std::vector<PRec>{{7, 3}}));
    // Setting a parameter never refreshes the toolbar.
    EXPECT_EQ(toolbar.refreshes, 0);
}

// A default set where none is stored writes nothing: the document is as
// it was.
TEST_F(ParamsTest, SettingTheDefaultWithoutRecordStoresNothingAndChangesNothing) {
    doc_set_param(prog(), 1, 2);
    EXPECT_TRUE(params().empty());
    EXPECT_FALSE(changed());
    doc_set_param(prog(), 9, 0);
    EXPECT_TRUE(params().empty());
    EXPECT_FALSE(changed());
}

// A value changed and changed back leaves the file as it was: a stored key
// keeps its place, a new one goes to the end.
TEST_F(ParamsTest, ChangedValueKeepsItsPlaceAndANewKeyGoesToTheEnd) {
    doc().p.append(PRec{3, 1});
    doc().p.append(PRec{7, 2});
    doc_set_param(prog(), 3, 5);
    EXPECT_EQ(params(), (std::vector<PRec>{{3, 5}, {7, 2}}));
    doc_set_param(prog(), 1, 1);
    EXPECT_EQ(params(), (std::vector<PRec>{{3, 5}, {7, 2}, {1, 1}}));
    doc_set_param(prog(), 3, 1);
    EXPECT_EQ(params(), (std::vector<PRec>{{3, 1}, {7, 2}, {1, 1}}));
}

TEST_F(ParamsTest, SettingAValueHeldOnlyByALaterDuplicateTakesEffect) {
    // A file may hold a key twice; the key reads its first record.
    doc().p.append(PRec{7, 5});
    doc().p.append(PRec{7, 3});
    doc_set_param(prog(), 7, 3);
    EXPECT_EQ(doc_get_param(doc(), 7), 3);
    EXPECT_EQ(params(), (std::vector<PRec>{{7, 3}}));
    EXPECT_TRUE(changed());
}

// A text is always stored; the document counts as changed when what a
// save writes differs: a font face at its default is dropped by the save.
TEST_F(ParamsTest, SetValueAlwaysStoresAndMarksWhatASaveWrites) {
    doc_set_value(prog(), 2, "Arial");
    EXPECT_EQ(values(), (std::vector<QRec>{{2, "Arial"}}));
    EXPECT_FALSE(changed());
    doc_set_value(prog(), 2, "Courier");
    EXPECT_TRUE(changed());
    file_clear_document_changed(prog());
    doc_set_value(prog(), 2, "Courier");
    EXPECT_FALSE(changed());
    doc_set_value(prog(), 2, "Arial");
    EXPECT_TRUE(changed());
    EXPECT_EQ(values(), (std::vector<QRec>{{2, "Arial"}}));
    // An empty text is stored and read, not replaced by the default.
    doc_set_value(prog(), 13, "");
    EXPECT_EQ(doc_get_value(doc(), 13), "");
    EXPECT_EQ(values(), (std::vector<QRec>{{2, "Arial"}, {13, ""}}));
}

TEST_F(ParamsTest, SetValueReplacesEveryRecordOfTheKey) {
    doc().q.append(QRec{22, "old one"});
    doc().q.append(QRec{30, "topic"});
    doc().q.append(QRec{22, "old two"});
    doc_set_value(prog(), 22, "new");
    EXPECT_EQ(doc_get_value(doc(), 22), "new");
    EXPECT_EQ(values(), (std::vector<QRec>{{30, "topic"}, {22, "new"}}));
}

TEST_F(ParamsTest, DefaultTableLookups) {
    EXPECT_EQ(doc_find_default_param(311), 161);
    EXPECT_EQ(doc_find_default_param(7), std::nullopt);
    EXPECT_TRUE(doc_is_default_param(21, 100));
    EXPECT_FALSE(doc_is_default_param(21, 101));
    EXPECT_FALSE(doc_is_default_param(7, 0));
    EXPECT_EQ(doc_find_default_value(14), "Times New Roman");
    EXPECT_EQ(doc_find_default_value(22), std::nullopt);
}

TEST_F(ParamsTest, SaveDropsTransientKeysAndDefaultFacesOnly) {
    for (int32_t key : {205, 218, 219}) EXPECT_TRUE(doc_param_removed_at_save(PRec{key, 1})) << key;
    for (int32_t key : {21, 350, 87}) EXPECT_FALSE(doc_param_removed_at_save(PRec{key, 1})) << key;
    EXPECT_TRUE(doc_value_removed_at_save(QRec{2, "Arial"}));
    EXPECT_TRUE(doc_value_removed_at_save(QRec{12, "Times New Roman"}));
    EXPECT_FALSE(doc_value_removed_at_save(QRec{12, "times new roman"}));
    EXPECT_FALSE(doc_value_removed_at_save(QRec{15, "Arial "}));
    EXPECT_FALSE(doc_value_removed_at_save(QRec{25, "1.1.1.1.1"}));
    EXPECT_FALSE(doc_value_removed_at_save(QRec{22, ""}));
}

TEST_F(ParamsTest, FontKindsAndComputedKeys) {
    EXPECT_EQ(font_kind_keys[2].name, "Link label");
    EXPECT_EQ(font_kind_keys[2].face_key, 14);
    EXPECT_EQ(font_kind_keys[2].base_key, 92);
    EXPECT_EQ(font_kind_keys[3].face_key, 13);
    EXPECT_EQ(font_kind_keys[3].base_key, 80);
    EXPECT_EQ(param_level_pattern_key(2), 10002);
    EXPECT_EQ(param_level_pattern_key(-250), 9750);
    EXPECT_EQ(param_richtext_colour_key(2), 1);
    EXPECT_EQ(param_richtext_colour_key(4), 5);
}

// A parameter written marks the document at once and refreshes the toolbar
// once the event is over; one set back to what the file holds leaves it
// unchanged. The toolbar hears each turn of the flag, and a write of the
// document once when the event is over, whether the flag turned or not (a
// parameter such as the lock enables Save without turning it).
TEST_F(ParamsTest, ChangedFlagFollowsTheParametersAndTheToolbarHearsWhenItTurns) {
    RecordingToolbar toolbar;
    toolbar.follow(prog());
    EXPECT_FALSE(changed());
    doc_set_param(prog(), 7, 3);
    EXPECT_TRUE(changed());
    EXPECT_EQ(toolbar.refreshes, 0);
    doc_settle_changes(prog());
    EXPECT_EQ(toolbar.refreshes, 1);
    file_clear_document_changed(prog());  // saved
    EXPECT_FALSE(changed());
    EXPECT_EQ(toolbar.refreshes, 2);
    doc_set_param(prog(), 7, 0);
    doc_set_param(prog(), 7, 3);
    EXPECT_EQ(toolbar.refreshes, 2);
    doc_settle_changes(prog());
    EXPECT_FALSE(changed());
    EXPECT_EQ(toolbar.refreshes, 3);
    doc_settle_changes(prog());  // nothing written since
    EXPECT_EQ(toolbar.refreshes, 3);
    file_mark_document_changed(prog());
    EXPECT_TRUE(changed());
    EXPECT_EQ(toolbar.refreshes, 4);
}

TEST_F(ParamsTest, StoredValuesOutsideTheirRangeReadAsTheNearestEnd) {
    struct Case {
        int32_t key, stored, reads;
    };
    const Case cases[] = {
        {param_lower_levels_count, 2147483647, 500}, {param_lower_levels_count, -3, 0},
        {param_lower_levels_reduce, 2147483600, 15}, {param_lower_levels_reduce, INT32_MIN, -5},
        {param_zoom_percent, 0, 1},                  {param_zoom_percent, 90000, 275},
        {param_display_from_level, 5, 750},          {param_display_from_level, INT32_MIN, 750},
        {param_display_from_level, 999999, 1250},    {param_display_from_level, 1100, 1100},
        {param_lower_levels_offset_x, 30000, 200},   {param_lower_levels_offset_y, -30000, -200},
        {param_snap_points, 70, 50},                 {param_subwindow_after_level, -400, -250},
        {param_richtext_colour, 2147483647, 4},      {param_font_object_size, 1 << 30, 490},
        {param_convert_a, 70000, 255},               {param_level_pattern_percent, 40, 17},
        {param_background_pattern, 123456, 123456},  // no range: as stored
    };
    for (const Case& c : cases) {
        doc().p.clear();
        doc().p.append(PRec{c.key, c.stored});
        EXPECT_EQ(doc_get_param(doc(), c.key), c.reads) << "key " << c.key << " stored " << c.stored;
        // The record keeps what was read, so a save writes it back unchanged.
        EXPECT_EQ(doc().p.first()->value, c.stored);
    }
}

}  // namespace
}  // namespace vp
