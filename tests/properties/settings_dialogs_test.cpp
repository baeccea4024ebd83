// The settings dialogs of objects, links and shapes: Object Defaults,
// Cluster Settings, Sequence Settings, Link Defaults and Shape Defaults.
#include <gtest/gtest.h>

#include "files/menu_settings_service.h"
#include "links/links_state.h"
#include "links/shape_draw.h"
#include "properties/link_dialogs.h"
#include "properties/object_settings.h"
#include "properties/properties_fixture.h"
#include "properties/shape_dialogs.h"
#include "store/edit.h"
#include "store/params.h"
#include "store/undo.h"

namespace vp {
namespace {

using test::choose;
using test::choose_text;
using test::click;
using test::while_modal;

// The tests work each settings dialog through its controls: while_modal takes one callback that
// handles the open dialog and one that opens it, and returns what the opening call returned.
// Button 1 accepts the choices and button 2 leaves them. Afterwards the tests read the parameter
// records of the document, the tip settings or the shape styles to see what was kept. The tip
// settings are not in the document but behind a service, and the class here stands in for it by
// holding them in memory, so a test can set them before the dialog opens and compare them after.
class RecordingTips : public MenuSettingsService {
public:
    TipSettings tips{1, 0, 3, 0, 0};
    int32_t tbar_get_style() override { return 1; }
    void tbar_set_style(int32_t) override {}
    TipSettings tip_get_settings() override { return tips; }
    void tip_set_settings(const TipSettings& t) override { tips = t; }
};

class SettingsDialogsTest : public test::PropertiesTest {
protected:
    // Set before a test body runs, so a dialog reads and writes the tip settings of this test's
    // own tips_.
    SettingsDialogsTest() { prog().services.menu_settings = &tips_; }
    // Null means that the document holds no record for the key, which param cannot tell: it
    // answers with the default then. Tests use stored to check that a default value leaves no
    // record behind.
    const PRec* stored(int32_t key) { return prog().doc.p.first([&](const PRec& r) { return r.key == key; }); }
    int32_t param(int32_t key) { return doc_get_param(prog().doc, key); }

    RecordingTips tips_;
};

TEST_F(SettingsDialogsTest, ObjectDefaultsOpensAtTheBuiltInValuesAndStoresTheChoices) {
    prog().doc.p.append(PRec{param_bar_width, 3});  // 1..4 show "Variable"
    // The last value is the separator's position in its list. The other four have to come back
    // unchanged after OK, so most of them differ from the starting values of RecordingTips.
    tips_.tips = {1, 1, 5, 1, 2};
    bool ok = while_modal(
        [](Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Object Defaults");
            EXPECT_EQ(d.selected_index(objdef_ctl_bar), 0);
            EXPECT_EQ(d.selected_index(objdef_ctl_depth), 0);
            // The box says opaque but the parameter says transparent: checked stands for 0, and
            // the click that clears it below stores 1.
            EXPECT_TRUE(d.is_checked(objdef_ctl_opaque));
            EXPECT_TRUE(d.is_checked(objdef_ctl_protrude));
            EXPECT_TRUE(d.is_checked(objdef_ctl_symbol_shadow));
            EXPECT_FALSE(d.is_checked(objdef_ctl_black_id));
            EXPECT_EQ(d.selected_index(objdef_ctl_separator), 2);
            choose_text(d, objdef_ctl_symbol, "25");
            choose_text(d, objdef_ctl_icon, "2000");
            choose_text(d, objdef_ctl_depth, "100");
            click(d, objdef_ctl_opaque);
            click(d, objdef_ctl_black_id);
            choose_text(d, objdef_ctl_separator, "|");
            click(d, 1);
        },
        [&] { return obj_open_defaults(prog(), nullptr); });
    ASSERT_TRUE(ok);
    // The dialog showed its first choice in place of the 3, and OK stores what is shown. That
    // choice is the default, so the old record is removed rather than rewritten.
    EXPECT_EQ(stored(param_bar_width), nullptr);
    // Symbol and icon widths are stored as a fifth of the number shown: 25 / 5 = 5 and 2000 / 5 =
    // 400. The box depth is stored as shown.
    EXPECT_EQ(param(param_symbol_width), 5);
    EXPECT_EQ(param(param_icon_width), 400);
    EXPECT_EQ(param(param_box_depth), 100);
    EXPECT_EQ(param(param_transparent_objects), 1);
    EXPECT_EQ(param(param_black_id), 1);
    EXPECT_EQ(stored(param_no_protrude), nullptr);
    // Only the separator has moved, from position 2 to 5, where "|" stands.
    EXPECT_EQ(tips_.tips, (TipSettings{1, 1, 5, 1, 5}));
}

TEST_F(SettingsDialogsTest, ClusterSettingsStoresPositionsLessTwentyAndRearranges) {
    struct Case {
        const char* vert;
        const char* horz;
        int32_t vert_stored;
        int32_t horz_stored;
    };
    // The vertical list goes up in fives from 0 and the horizontal one in tens from 100. So "500"
    // is position 100, stored as 80, and "750" is position 65, stored as 45. The last pair is
    // position 20 in both lists, stored as 0; it must stay last, because the checks after the loop
    // build on it.
    for (Case c : {Case{"0", "750", -20, 45}, Case{"500", "100", 80, -20}, Case{"100", "300", 0, 0}}) {
        bool ok = while_modal(
            [&](Dialog& d) {
                choose_text(d, cluster_ctl_vert, c.vert);
                choose_text(d, cluster_ctl_horz, c.horz);
                click(d, 1);
            },
            [&] { return obj_open_cluster_settings(prog(), nullptr); });
        ASSERT_TRUE(ok);
        EXPECT_EQ(param(param_cluster_vert_spacing), c.vert_stored);
        EXPECT_EQ(param(param_cluster_horz_spacing), c.horz_stored);
    }
    // The earlier rounds stored -20 and 80. Going back to 0, the default, takes the record away.
    EXPECT_EQ(stored(param_cluster_vert_spacing), nullptr);
    while_modal(
        [](Dialog& d) {
            EXPECT_EQ(d.items(cluster_ctl_vert).at(size_t(*d.selected_index(cluster_ctl_vert))), "100");
            EXPECT_EQ(d.items(cluster_ctl_horz).at(size_t(*d.selected_index(cluster_ctl_horz))), "300");
            // "5" is position 1 and would be stored as -19, but button 2 closes the dialog without
            // storing it.
            choose_text(d, cluster_ctl_vert, "5");
            click(d, 2);
        },
        [&] { return obj_open_cluster_settings(prog(), nullptr); });
    EXPECT_EQ(stored(param_cluster_vert_spacing), nullptr);
}

TEST_F(SettingsDialogsTest, SequenceSettingsShowsObjectLinesAndStoresEveryValue) {
    add_object(4, "A label of more than twenty characters");
    // Two objects with the same label, so that only the id at the end of the line tells them
    // apart.
    add_object(5, "beta");
    add_object(6, "beta");
    prog().doc.p.append(PRec{param_seq_start_object, 99});  // no such object
    bool ok = while_modal(
        [](Dialog& d) {
            const std::vector<std::string> lines = d.items(seq_ctl_start);
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(lines[0], "(Undefined)");
            // The label is cut or padded to 20 characters and the id follows at once, with no
            // space where the label fills its columns.
            EXPECT_EQ(lines[1], "A label of more than4");
            EXPECT_EQ(lines[2], "beta                5");
            EXPECT_EQ(lines[3], "beta                6");
            EXPECT_EQ(d.selected_index(seq_ctl_start), 0);
            EXPECT_TRUE(d.is_checked(seq_ctl_all_colours));
            EXPECT_TRUE(d.is_checked(seq_ctl_clockwise));
            EXPECT_TRUE(d.is_checked(seq_ctl_side_r));
            EXPECT_EQ(d.items(seq_ctl_min_distance).at(size_t(*d.selected_index(seq_ctl_min_distance))), "300");
            choose(d, seq_ctl_start, 3);
            // The buttons of a group have consecutive control numbers, and what is stored is the
            // distance from the first: side_r + 3 gives 3, clockwise + 1 gives 1.
            click(d, seq_ctl_all_colours + 1);
            click(d, seq_ctl_side_r + 3);
            click(d, seq_ctl_clockwise + 1);
            choose_text(d, seq_ctl_direction, "None");
            choose_text(d, seq_ctl_min_distance, "1000");
            choose(d, seq_ctl_colour, 9);
            click(d, 1);
        },
        [&] { return obj_open_sequence_settings(prog(), nullptr); });
    ASSERT_TRUE(ok);
    // The object's id is stored, not the number of the chosen line, which was 3.
    EXPECT_EQ(param(param_seq_start_object), 6);
    EXPECT_EQ(param(param_seq_selected_colour_only), 1);
    EXPECT_EQ(param(param_seq_start_side), 3);
    EXPECT_EQ(param(param_seq_anticlockwise), 1);
    EXPECT_EQ(param(param_seq_direction), 8);
    EXPECT_EQ(param(param_seq_min_distance), 14);
    EXPECT_EQ(param(param_seq_colour), 9);
    EXPECT_EQ(param(param_seq_current_level_only), 0);
}

TEST_F(SettingsDialogsTest, LinkDefaultsTiltIsStoredInvertedAndTheLabelSettingGoesToTheTips) {
    // No record exists yet, so this is the default: long labels are not tilted, and the box in the
    // dialog opens unchecked.
    EXPECT_EQ(param(param_no_tilt_long_labels), 1);
    bool ok = while_modal(
        [](Dialog& d) {
            EXPECT_FALSE(d.is_checked(linkdef_ctl_tilt_long));
            click(d, linkdef_ctl_tilt_long);
            click(d, linkdef_ctl_opaque);
            click(d, linkdef_ctl_always_label);
            click(d, 1);
        },
        [&] { return link_open_defaults(prog(), nullptr); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(param(param_no_tilt_long_labels), 0);
    EXPECT_EQ(param(param_opaque_labels), 1);
    // Only the fourth value changes, from 0 to 1; the rest pass through the dialog as they were.
    EXPECT_EQ(tips_.tips, (TipSettings{1, 0, 3, 1, 0}));
    // The defaults of new links are not these settings.
    EXPECT_EQ(link_read_defaults(prog()), LinkDefaultsRec{});
}

TEST_F(SettingsDialogsTest, ShapeDefaultsStylesTheMarkedShapesLiveAndCancelPutsThemBack) {
    add_shape(1, 1);
    add_shape(2, 3, 0x0101);
    // Taken before the dialog opens, for comparing the whole document after the cancel.
    const std::string before = saved_bytes();
    mark_shape(1);
    mark_shape(2);
    bool ok = while_modal(
        [&](Dialog& d) {
            EXPECT_TRUE(d.is_checked(shapedef_ctl_solid));
            click(d, shapedef_ctl_dotted + 1);  // Dashed
            // The bits under 0xC hold the line style: 0 is solid, 0x4 dashed and 0x8 dotted. They
            // change at the click, while the dialog is still open.
            EXPECT_EQ(doc_get_shape(prog().doc, 1)->fill_pen & 0xC, 0x4);
            EXPECT_EQ(doc_get_shape(prog().doc, 2)->fill_pen & 0xC, 0x4);
            click(d, shapedef_ctl_dotted);
            EXPECT_EQ(doc_get_shape(prog().doc, 2)->fill_pen & 0xC, 0x8);
            click(d, 2);
        },
        [&] { return shape_open_defaults(prog(), nullptr); });
    EXPECT_FALSE(ok);
    // Comparing all the bytes also covers what the mask above leaves out, such as the 0x0101 of
    // shape 2.
    EXPECT_EQ(saved_bytes(), before);
    // The line style kept outside the document has to go back to solid too, or the cancelled
    // choice would live on there.
    EXPECT_EQ(prog().links.line_para.first()->radio_id, shapedef_ctl_solid);
}

TEST_F(SettingsDialogsTest, ShapeDefaultsOkSetsTheStyleOfNewShapesAndTheGlobalColour) {
    bool ok = while_modal(
        [](Dialog& d) {
            click(d, shapedef_ctl_dotted + 1);
            choose(d, shapedef_ctl_colour, 7);
            click(d, 1);
        },
        [&] { return shape_open_defaults(prog(), nullptr); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(param(param_shape_global_colour), 7);
    // With no shape marked, the choice shows only in the default: the middle value stands for
    // dashed.
    EXPECT_EQ(shape_default_dash_bits(prog()), (ShapeDashBits{0, 1, 0}));
}

}  // namespace
}  // namespace vp
