// The message Preference dialog: what it shows and what OK and Cancel
// store.
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "files/furniture_service.h"
#include "files/menu_settings_service.h"
#include "files/settings.h"
#include "furniture/preference_dialog.h"
#include "status_fixture.h"

namespace vp::test {
namespace {

using PreferenceTest = StatusTest;

// Yields {-1} while nothing is stored under Hint, so that result tells that the dialog wrote no
// list.
std::vector<int32_t> hint(Program& p) { return file_get_setting_list(p, "Hint", {-1}); }

// Runs act on the Preference dialog while status_open_preference waits for it. Act has to close
// the dialog, with button 1 for OK or 2 for Cancel, so what was stored is checked after open
// returns.
void open(Program& p, std::function<void(Dialog&)> act) {
    while_modal(std::move(act), [&] {
        status_open_preference(p, nullptr);
        return 0;
    });
}

TEST_F(PreferenceTest, TheDefaultsShowDefaultSlowBeginnerAndTheStoredSeconds) {
    prog().services.menu_settings->tip_set_settings({1, 0, 60, 1, 2});
    open(prog(), [](Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Preference");
        EXPECT_EQ(d.selected_index(pref_colour), 0);
        EXPECT_EQ(d.items(pref_colour)[0], "Default");
        EXPECT_EQ(d.selected_index(pref_speed), 1);
        EXPECT_EQ(d.items(pref_speed)[1], "Slow");
        EXPECT_EQ(d.selected_index(pref_skill), 0);
        EXPECT_EQ(d.items(pref_skill)[0], "Beginner");
        EXPECT_FALSE(d.is_checked(pref_no_repeat));
        EXPECT_TRUE(d.is_checked(pref_tooltip));
        EXPECT_FALSE(d.is_checked(pref_auto_open));
        ASSERT_EQ(d.items(pref_seconds).size(), 58u);
        // The 58 entries have indexes 0 to 57, so 60 cannot be found at its own number; the
        // entry's text is compared.
        EXPECT_EQ(d.items(pref_seconds)[*d.selected_index(pref_seconds)], "60");
        click(d, 2);
    });
    EXPECT_EQ(hint(prog()), std::vector<int32_t>{-1});  // Cancel stores nothing
    EXPECT_EQ(prog().services.menu_settings->tip_get_settings(), (TipSettings{1, 0, 60, 1, 2}));
}

TEST_F(PreferenceTest, OkStoresTheHintListAndTheFirstThreeToolTipSettings) {
    file_set_setting_list(prog(), "Hint", {2, 1, 1, 0, 5, 7});
    prog().services.menu_settings->tip_set_settings({1, 0, 3, 1, 4});
    open(prog(), [](Dialog& d) {
        EXPECT_EQ(d.selected_index(pref_colour), 2);
        choose_text(d, pref_speed, "Fast");
        choose_text(d, pref_colour, "Red");
        choose_text(d, pref_skill, "Advanced");
        choose_text(d, pref_seconds, "10");
        d.check(pref_no_repeat, true);
        d.check(pref_tooltip, false);
        d.check(pref_auto_open, true);
        click(d, 1);
    });
    // The order is colour, speed, skill, no-repeat: Red is 3, Fast 3, Advanced 2 and the ticked
    // box 1. The last two entries, 5 and 7 before, are written as 0.
    EXPECT_EQ(hint(prog()), (std::vector<int32_t>{3, 3, 2, 1, 0, 0}));
    // The dialog supplies 0, 1 and 10; the 1 and 4 behind them must survive OK.
    EXPECT_EQ(prog().services.menu_settings->tip_get_settings(), (TipSettings{0, 1, 10, 1, 4}));
    // The ticker goes at the new speed, new messages come in the new colour.
    ASSERT_TRUE(prog().services.furniture->status_post_message(0, rgb_value(255, 255, 0), "m", 0));
    // The post asks for yellow, but the stored colour choice 3 overrides it with red.
    EXPECT_EQ(prog().status.messg_q.first()->colour, rgb_value(255, 0, 0));
    EXPECT_EQ(prog().status.messg_q.first()->text, "m   ");
}

TEST_F(PreferenceTest, AMalformedHintSettingOpensAsTheDefaultAndOkRepairsIt) {
    // Two entries stand where OK writes six, and 9 lies outside the colour choices 0 to 6, so the
    // dialog falls back to colour 0.
    file_set_setting_list(prog(), "Hint", {9, 1});
    open(prog(), [](Dialog& d) {
        EXPECT_EQ(d.selected_index(pref_colour), 0);
        EXPECT_EQ(d.selected_index(pref_speed), 1);
        click(d, 1);
    });
    EXPECT_EQ(hint(prog()), (std::vector<int32_t>{0, 1, 0, 0, 0, 0}));
}

TEST_F(PreferenceTest, TheStatusWindowsMenuOpensTheDialog) {
    // Stays false if no dialog comes up, so the check after the modal run also catches a menu
    // command without effect.
    bool opened = false;
    while_modal(
        [&](Dialog& d) {
            opened = d.resource_id() == dlg_message_preference;
            click(d, 2);
        },
        [&] { return status->deliver(Event::menu(mid_status_preference)); });
    EXPECT_TRUE(opened);
}

TEST_F(PreferenceTest, OptionPreferenceOpensTheDialogOverTheMainWindow) {
    QWidget* parent = nullptr;
    while_modal(
        [&](Dialog& d) {
            EXPECT_EQ(d.resource_id(), dlg_message_preference);
            parent = d.parentWidget();
            click(d, 2);
        },
        [&] { return app_send_menu_command(prog(), mid_preference); });
    EXPECT_EQ(parent, window_.get());
}

TEST_F(PreferenceTest, TheChoiceSurvivesARestart) {
    open(prog(), [](Dialog& d) {
        choose_text(d, pref_speed, "Average");
        click(d, 1);
    });
    window_->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFile::exists(to_qstring(path("vornmind.ini"))));
    // What is held in memory has to go first, so that the list checked below can come from the
    // file alone.
    prog().settings.i1.clear();
    prog().settings.i2.clear();
    file_read_settings(prog(), path("vornmind.ini"));
    // Average is speed 2; the choices left alone are stored as 0.
    EXPECT_EQ(hint(prog()), (std::vector<int32_t>{0, 2, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace vp::test
