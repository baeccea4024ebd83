// The Toolbar Editor: a chosen style and its buttons show on the toolbar at
// once, Accept keeps them in the user style and the settings (so a restart
// finds them), Cancel puts back the style the editor found.
#include <gtest/gtest.h>

#include <QListWidget>

#include "dialog_driver.h"
#include "files/settings.h"
#include "furniture/toolbar_window.h"
#include "store/menu_state.h"
#include "tools_fixture.h"

namespace vp::test {
namespace {

constexpr int ctl_buttons = 10435;
constexpr int ctl_styles = 10437;
constexpr int ctl_on_left = 10441;

class ToolbarEditorTest : public ToolsTest {
protected:
    void edit(std::function<void(Dialog&)> act) {
        while_modal(std::move(act), [&] { return app_send_menu_command(prog(), mid_toolbar_editor); });
    }
    std::vector<int32_t> band_bitmaps() {
        std::vector<int32_t> out;
        for (const BandEntry& e : prog().toolbar.band) out.push_back(e.bitmap);
        return out;
    }
    // The user selects exactly these rows of the Buttons list.
    static void select_buttons(Dialog& d, const std::vector<int>& rows) {
        auto* list = qobject_cast<QListWidget*>(d.control(ctl_buttons));
        ASSERT_NE(list, nullptr);
        list->clearSelection();
        for (int r : rows) list->item(r)->setSelected(true);
    }
};

TEST_F(ToolbarEditorTest, AcceptKeepsTheButtonsAndThePlaceInTheUserStyleAndTheSettings) {
    edit([&](Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Toolbar Editor");
        ASSERT_EQ(d.items(ctl_styles).size(), 8u);
        EXPECT_EQ(d.items(ctl_styles)[4], "User defined 1");
        EXPECT_EQ(d.selected_index(ctl_styles), 1);  // Standard Horz
        choose(d, ctl_styles, 4);
        // The default user style shows at once.
        EXPECT_EQ(prog().toolbar.style, 4);
        EXPECT_EQ(prog().toolbar.band.size(), 6u);
        select_buttons(d, {19, 0, 10});
        EXPECT_EQ(band_bitmaps(), (std::vector<int32_t>{11075, 10981, 11067}));
        click(d, ctl_on_left);
        EXPECT_EQ(menu_is_checked(prog(), mid_toolbar_left), 1);
        click(d, 1);
    });
    EXPECT_EQ(prog().toolbar.style, 4);
    EXPECT_EQ(band_bitmaps(), (std::vector<int32_t>{11075, 10981, 11067}));
    EXPECT_EQ(file_get_setting_list(prog(), "Toolbar1", {}), (std::vector<int32_t>{1, 1, 0, 10, 19}));
    // The style number goes to the settings' menu state with the rest.
    EXPECT_EQ(file_current_menu_state(prog())[0], 4);

    // A restart reads the user style and the current style back.
    ASSERT_TRUE(window_->close());
    window_.reset();
    prog().toolbar = ToolbarState();
    window_ = start();
    ASSERT_TRUE(toolbar_window(prog()));
    EXPECT_EQ(prog().toolbar.style, 4);
    EXPECT_EQ(band_bitmaps(), (std::vector<int32_t>{11075, 10981, 11067}));
    EXPECT_EQ(menu_is_checked(prog(), mid_toolbar_left), 1);
}

TEST_F(ToolbarEditorTest, CancelPutsBackTheStyleAndButtonsItFound) {
    ASSERT_EQ(prog().toolbar.style, 1);
    const std::vector<int32_t> before = band_bitmaps();
    edit([&](Dialog& d) {
        choose(d, ctl_styles, 2);  // Extended Horz: every button
        EXPECT_EQ(prog().toolbar.band.size(), 20u);
        select_buttons(d, {3});
        EXPECT_EQ(prog().toolbar.band.size(), 1u);
        click(d, 2);
    });
    EXPECT_EQ(prog().toolbar.style, 1);
    EXPECT_EQ(band_bitmaps(), before);
    EXPECT_EQ(file_get_setting_list(prog(), "Toolbar1", tbar_default_user_style), tbar_default_user_style);
}

}  // namespace
}  // namespace vp::test
