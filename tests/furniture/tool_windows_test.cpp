// The toolbar and the toolbox in the started program: the toolbar's buttons
// run their commands and follow the menu, the palette colours the marked
// items, the toolbox opens from its menu item, sets the current tools that
// mouse creation reads, moves, rotates and closes, and the settings keep
// its place.
#include <gtest/gtest.h>

#include <functional>

#include "files/file_io.h"
#include "files/furniture_service.h"
#include "files/load.h"
#include "files/settings.h"
#include "platform/clipboard.h"
#include "store/changed_flag.h"
#include "store/lookups.h"
#include "store/unmark.h"
#include "furniture/toolbar_window.h"
#include "furniture/toolbox_window.h"
#include "objects/object_labels.h"
#include "store/current_colour.h"
#include "store/current_tools.h"
#include "store/notifier.h"
#include "store/menu_state.h"
#include "store/access.h"
#include "store/undo.h"
#include "tools_fixture.h"

namespace vp::test {
namespace {

// Works the toolbar and the toolbox as a user does, with menu commands and with mouse presses and
// releases delivered to the windows, and reads the outcome from the store's current tools, the
// menu's check marks, the settings and the undo state. A few cases call the furniture service or
// set the current icon directly, to show that the store follows those ways too. The click helpers
// work out where a button lies from the present layout, so the window must exist before a click,
// and an ASSERT that fails in them ends only the helper and not the test.
class ToolWindowsTest : public ToolsTest {
protected:
    void click_toolbox(int32_t slot) {
        ToolboxWindow* box = toolbox_window(prog());
        ASSERT_TRUE(box);
        // Read at each click, because Rotate changes it and the cells then lie elsewhere: 1 is the
        // lying bar, 0 the standing one.
        const int32_t o = prog().toolbox.position->orientation;
        const QPoint at = toolbox_cell_rect(slot, o).center();
        ASSERT_TRUE(box->deliver(mouse_at(e_mousedown, at)));
        ASSERT_TRUE(box->deliver(mouse_at(e_mouseup, at)));
    }
    void click_toolbar(QPoint at) {
        ToolbarWindow* bar = toolbar_window(prog());
        ASSERT_TRUE(bar);
        ASSERT_TRUE(bar->deliver(mouse_at(e_mousedown, at)));
        ASSERT_TRUE(bar->deliver(mouse_at(e_mouseup, at)));
    }
    int32_t tool(int32_t group) { return doc_current_tool(prog(), group); }
};

TEST_F(ToolWindowsTest, TheToolboxOpensLyingAtTheViewsCornerAndSetsTheDrawingTool) {
    EXPECT_EQ(tool(1), 0);
    ASSERT_TRUE(app_send_menu_command(prog(), mid_toolbox));
    ToolboxWindow* box = toolbox_window(prog());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->geometry(), QRect(0, 0, 450, 44));
    EXPECT_EQ(menu_is_checked(prog(), mid_toolbox), 1);
    click_toolbox(1);  // Toggle: the Shapes set
    EXPECT_EQ(toolbox_shown_at(prog().toolbox, 7)->label, "Rectangle");
    struct Case {
        int32_t slot, value;
    };
    // The same toolbox stays open throughout, so each value replaces the one before: 1, then 3,
    // then slot 5 sets the drawing tool back to 0.
    for (const Case c : {Case{7, 1}, Case{9, 3}, Case{5, 0}}) {
        click_toolbox(c.slot);
        EXPECT_EQ(tool(1), c.value) << c.slot;
    }
    click_toolbox(1);  // back to the Objects set: a drag marks again
    click_toolbox(24);  // the Double route: the link tool of a new link
    EXPECT_EQ(tool(5), 8);
    EXPECT_EQ(tool(1), 0);
}

// Whatever the toolbox does, the store's current tools are what the toolbox
// shows, and change_tools is announced once for each tool that changed.
TEST_F(ToolWindowsTest, TheStoresToolsFollowEveryToolboxActionAndEachChangeIsAnnounced) {
    // Works out the six tools afresh from the toolbox's own state, from whether its window is open
    // and from the current icon. The store must agree with this after every case.
    auto shown = [&] {
        return toolbox_current_tools(prog().toolbox, toolbox_window(prog()) != nullptr, icon_current(prog()));
    };
    EXPECT_EQ(doc_current_tools(prog()), shown());  // from the start
    EXPECT_EQ(shown(), (CurrentTools{{0, 1, 1, 161, 0, 0}}));
    // A slot holds different buttons in the two sets, so the label is looked up at the moment of
    // the click, among the buttons then shown. A label of the other set fails the test here.
    auto slot_of = [&](const char* label) {
        for (int32_t slot = 1; slot <= 36; ++slot)
            if (const ToolboxButtonRec* b = toolbox_shown_at(prog().toolbox, slot); b && b->label == label) return slot;
        ADD_FAILURE() << label << " is not shown";
        return 0;
    };
    FurnitureService* furniture = prog().services.furniture;
    const std::string document = path("tools.vrn");
    file_write_whole_text(document, "p_(350,20010)\r\np_(311,163)\r\np_(312,2)\r\np_(314,4)\r\n");
    struct Case {
        const char* what;
        std::function<void()> run;
        int32_t group, value;  // the tool the case leaves
    };
    // The order matters, as each case starts from what the last one left. The drawing tool counts
    // only while the toolbox is open on the Shapes set: Point gives 16, closing gives 0, opening
    // again brings 16 back, and the Objects set gives 0. Group 4 follows the current icon only
    // while the Icon button is down, so 205 arrives but 207 leaves the Box button's 161. The first
    // icon_current here is read while the table is built, which holds because no earlier case
    // changes the icon.
    const Case cases[] = {
        {"open the toolbox", [&] { app_send_menu_command(prog(), mid_toolbox); }, 1, 0},
        {"switch to the Shapes set", [&] { click_toolbox(1); }, 1, 0},
        {"press Rectangle", [&] { click_toolbox(slot_of("Rectangle")); }, 1, 1},
        {"press Solid", [&] { click_toolbox(slot_of("Solid")); }, 2, 2},
        {"press Point", [&] { click_toolbox(slot_of("Point")); }, 1, 16},
        {"press the Cross(+) marker", [&] { click_toolbox(slot_of("Cross(+)")); }, 3, 2},
        {"close the toolbox", [&] { click_toolbox(2); }, 1, 0},
        {"open it again", [&] { app_send_menu_command(prog(), mid_toolbox); }, 1, 16},
        {"switch back to the Objects set", [&] { click_toolbox(1); }, 1, 0},
        {"press the Double route", [&] { click_toolbox(slot_of("Double")); }, 5, 8},
        {"press Thick", [&] { click_toolbox(slot_of("Thick")); }, 6, 1},
        {"select the Icon button", [&] { furniture->toolbox_select(4, 168); }, 4, icon_current(prog())},
        {"another current icon", [&] { icon_set_current(prog(), 205); }, 4, 205},
        {"select the Box button", [&] { furniture->toolbox_select(4, 161); }, 4, 161},
        {"another icon, the Icon button up", [&] { icon_set_current(prog(), 207); }, 4, 161},
        {"select an icon number", [&] { furniture->toolbox_select(4, 209); }, 4, 209},
        {"read a document", [&] { doc_open_document(prog(), document); }, 5, 2},
    };
    for (const Case& c : cases) {
        // The snapshots and the subscription are made anew for each case and before it runs, so
        // the count covers that case alone.
        const std::optional<CurrentTools> before = doc_current_tools(prog());
        const CurrentColour colour_before = doc_current_colour(prog());
        int announced = 0;
        StoreSubscription heard(prog().notifier, change_tools, [&](uint32_t, int32_t) { ++announced; });
        c.run();
        EXPECT_EQ(doc_current_tools(prog()), shown()) << c.what;
        EXPECT_EQ(doc_current_tool(prog(), c.group), c.value) << c.what;
        // Each toolbox action sets one tool (reading a document selects three,
        // one after the other, and takes the document's colour): one
        // announcement per tool that changed, and one for a new colour.
        int changed = doc_current_colour(prog()) != colour_before ? 1 : 0;
        // Groups count from 1 and the values from 0, hence group - 1. Without a snapshot a tool
        // counts as having been 0.
        for (int32_t group = 1; group <= toolbox_tool_groups; ++group)
            changed += doc_current_tool(prog(), group) != (before ? before->values[size_t(group - 1)] : 0) ? 1 : 0;
        // Too many announcements fail as well as too few. Setting icon 207 with the Icon button up
        // changes no tool and must stay silent, while the document moves group 3 from 2 to 5,
        // group 4 from 209 to 163 and group 5 from 8 to 2, which makes three, and one more if the
        // colour changed.
        EXPECT_EQ(announced, changed) << c.what;
    }
    EXPECT_EQ(shown(), (CurrentTools{{0, 2, 5, 163, 2, 1}}));  // the document's outline, route and marker
}

TEST_F(ToolWindowsTest, CloseStoresThePlaceAndRotateTurnsTheBarAtItsCorner) {
    ASSERT_TRUE(app_send_menu_command(prog(), mid_toolbox));
    // The stored place and the window are moved together. Rotate has to keep the corner, and the
    // check of the settings below expects this very place.
    prog().toolbox.position = ToolboxPosition{100, 20, 1};
    toolbox_window(prog())->move(100, 20);
    click_toolbox(4);  // Rotate
    QCoreApplication::processEvents();
    // Asked for again after the events have run, so that no pointer from before the rotation is
    // used.
    ToolboxWindow* box = toolbox_window(prog());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->geometry(), QRect(100, 20, 50, 396));
    // Left, top and orientation. Rotating writes them at once, with the 1 turned to 0, and closing
    // later leaves them as they are.
    EXPECT_EQ(file_get_setting_list(prog(), "Toolbox", {}), (std::vector<int32_t>{100, 20, 0}));
    EXPECT_EQ(menu_is_checked(prog(), mid_toolbox), 1);
    click_toolbox(2);  // Close
    EXPECT_FALSE(toolbox_window(prog()));
    EXPECT_EQ(menu_is_checked(prog(), mid_toolbox), 0);
    EXPECT_EQ(file_get_setting_list(prog(), "Toolbox", {}), (std::vector<int32_t>{100, 20, 0}));
}

TEST_F(ToolWindowsTest, AMalformedToolboxSettingGivesTheDefaultPlaceAndIsRewritten) {
    // Two numbers where three are needed. The whole list is dropped, so not even the 5, 5 is used
    // as a corner, and opening writes the default 0, 0, 1 back.
    file_set_setting_list(prog(), "Toolbox", {5, 5});
    ASSERT_TRUE(app_send_menu_command(prog(), mid_toolbox));
    ASSERT_TRUE(toolbox_window(prog()));
    EXPECT_EQ(toolbox_window(prog())->geometry(), QRect(0, 0, 450, 44));
    EXPECT_EQ(file_get_setting_list(prog(), "Toolbox", {}), (std::vector<int32_t>{0, 0, 1}));
}

TEST_F(ToolWindowsTest, TheToolbarsToolboxButtonRunsItsMenuCommand) {
    ToolbarWindow* bar = toolbar_window(prog());
    ASSERT_TRUE(bar);
    // The button is found by its bitmap number, because its position depends on which buttons the
    // current style shows.
    const auto pos = tbar_band_position_of_bitmap(prog().toolbar, 10981);
    ASSERT_TRUE(pos);
    // The toolbar may stand at the left or at the top, and the rectangles of its buttons differ
    // between the two.
    const bool left = menu_is_checked(prog(), mid_toolbar_left) != 0;
    click_toolbar(tbar_button_rect(left, *pos).center());
    EXPECT_TRUE(toolbox_window(prog()));
    EXPECT_EQ(menu_is_checked(prog(), mid_toolbox), 1);
    // Pressing and releasing on the neighbour runs nothing.
    ASSERT_TRUE(bar->deliver(mouse_at(e_mousedown, tbar_button_rect(left, *pos).center())));
    ASSERT_TRUE(bar->deliver(mouse_at(e_mouseup, tbar_button_rect(left, *pos + 1).center())));
    EXPECT_TRUE(toolbox_window(prog()));
}

TEST_F(ToolWindowsTest, SaveFollowsTheMenuAndAPaletteBoxColoursTheMarkedItemsAsOneStep) {
    const auto save = tbar_band_position_of_bitmap(prog().toolbar, tbar_bitmap_save);
    ASSERT_TRUE(save);
    tbar_refresh_buttons(prog());
    // A button counts as sunken when its menu item is disabled, so Save is sunken exactly while
    // there is nothing the menu would let it save.
    EXPECT_EQ(tbar_button_sunken(prog().toolbar, *save), menu_is_enabled(prog(), mid_save) == 0);
    JRec o;
    o.id = 3;
    o.level = 1;
    o.colour = 0;
    prog().doc.j.append(o);
    // A palette box colours the objects listed here, so the mark has to be in place before the
    // click.
    prog().registry.marked_obj.append(MarkedIdRec{3});
    const bool left = menu_is_checked(prog(), mid_toolbar_left) != 0;
    app_send_menu_command(prog(), mid_palette_1 + 1);  // Palette 2
    click_toolbar(tbar_box_rect(prog().toolbar, left, 1).center());
    EXPECT_EQ(tbar_current(prog()).index, 17);
    // One click does two things: it makes 17 the current colour and gives it to the marked object.
    EXPECT_EQ(doc_get_object(prog().doc, 3)->colour, 17);
    EXPECT_TRUE(doc_undo_menu_state(prog().undo, 9).has_value());
    // Six Hats "Factual" is white: index 15.
    app_send_menu_command(prog(), mid_six_hats);
    click_toolbar(tbar_hat_rect(prog().toolbar, left, 4).center());
    EXPECT_EQ(tbar_current(prog()).index, 15);
    EXPECT_EQ(doc_get_object(prog().doc, 3)->colour, 15);
    // No tbar_refresh_buttons comes between the clicks and this check, so the button has to have
    // followed the menu by itself.
    EXPECT_TRUE(tbar_button_sunken(prog().toolbar, *save) == (menu_is_enabled(prog(), mid_save) == 0));
}

TEST_F(ToolWindowsTest, WhatChangesNothingKeepsTheLastStepTheClipboardAndTheUnchangedDocument) {
    JRec o;
    o.id = 3;
    o.level = 1;
    prog().doc.j.append(o);
    // The user's last real step: the object moved.
    prog().registry.marked_obj.append(MarkedIdRec{3});
    {
        UndoStep step(prog());
        // A copy, taken before the record is removed, since the pointer is of no use afterwards.
        // The step is opened before the change and committed after it, so that undo can go back to
        // the object's old place.
        JRec moved = *doc_first_object(prog().doc, 3);
        prog().doc.j.remove_this(doc_first_object(prog().doc, 3));
        moved.x = 400;
        prog().doc.j.append(moved);
        step.commit("Move Object");
    }
    // With nothing marked, Cut, Copy and Delete below have nothing to work on.
    mark_unmark_all(prog());
    ASSERT_TRUE(app_send_menu_command(prog(), mid_toolbox));
    click_toolbox(1);  // the Shapes set
    auto slot_of = [&](const char* label) {
        for (int32_t slot = 1; slot <= 36; ++slot)
            if (const ToolboxButtonRec* b = toolbox_shown_at(prog().toolbox, slot); b && b->label == label) return slot;
        return 0;
    };
    const bool left = menu_is_checked(prog(), mid_toolbar_left) != 0;
    const std::optional<int32_t> cut_button = tbar_band_position_of_bitmap(prog().toolbar, 11073);
    ASSERT_TRUE(cut_button);
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"shape tool", [&] { click_toolbox(slot_of("Rectangle")); }},
        {"fill style", [&] { click_toolbox(slot_of("Solid")); }},
        {"toolbar Cut", [&] { click_toolbar(tbar_button_rect(left, *cut_button).center()); }},
        {"Cut", [&] { app_send_menu_command(prog(), mid_cut); }},
        {"Copy", [&] { app_send_menu_command(prog(), mid_copy); }},
        {"Delete", [&] { app_send_menu_command(prog(), mid_delete); }},
    };
    for (const Case& c : cases) {
        // Set again before each case, together with the changed flag, so that a case which spoils
        // one of them cannot hide behind the next.
        clip_set_text("the user's text");
        file_clear_document_changed(prog());
        c.run();
        // The menu still offers the move, which shows that no empty step was put on top of it.
        EXPECT_EQ(doc_undo_menu_items(prog().undo).undo_text, "Undo Move Object\tCtr+Z") << c.what;
        EXPECT_FALSE(file_document_changed(prog())) << c.what;
        EXPECT_EQ(clip_get_text(), "the user's text") << c.what;
    }
    // Paste with nothing to paste: nothing staged, an empty clipboard.
    clip_clear();
    app_send_menu_command(prog(), mid_paste);
    EXPECT_EQ(doc_undo_menu_items(prog().undo).undo_text, "Undo Move Object\tCtr+Z");
    EXPECT_FALSE(file_document_changed(prog()));
    app_send_menu_command(prog(), mid_undo);
    // Undo takes x from 400 back to 0, so the step itself survived and not just its name in the
    // menu.
    EXPECT_EQ(doc_first_object(prog().doc, 3)->x, 0);
}

TEST_F(ToolWindowsTest, TheToolbarStandsWhereTheMenuSaysAndTheViewBesideIt) {
    ToolbarWindow* bar = toolbar_window(prog());
    ASSERT_TRUE(bar);
    app_send_menu_command(prog(), mid_toolbar_left);
    // The bar is 28 thick: that is its width at the left and its height at the top.
    EXPECT_EQ(bar->geometry().width(), 28);
    EXPECT_TRUE(bar->isVisible());
    app_send_menu_command(prog(), mid_toolbar_top);
    EXPECT_EQ(bar->geometry().height(), 28);
    app_send_menu_command(prog(), mid_toolbar_none);
    // The window is hidden and not destroyed; the pointer taken at the start serves for all three
    // places. Orientation 2 stands for no toolbar.
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(prog().toolbar.orientation, 2);
}

}  // namespace
}  // namespace vp::test
