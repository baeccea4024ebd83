// A double click of the left button on an item opens that item's property
// dialog in the running program's mouse handling.
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "dialogs/dialog_services.h"
#include "interaction/mouse_harness.h"

namespace vp {
namespace {

class MouseItemDialogs : public test::MouseHarness {
protected:
    DialogsWiring wiring_{prog()};

    // The caption of the dialog a double click at p opens; empty when none.
    std::string caption_after_double_click(QPoint p) {
        click(p);
        std::string caption;
        QTimer::singleShot(0, [&] {
            if (Dialog* d = test::running_modal()) {
                caption = d->windowTitle().toStdString();
                test::click(*d, 2);  // Cancel
            }
        });
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, {});
        release(p);
        return caption;
    }
};

TEST_F(MouseItemDialogs, ADoubleClickOnAnObjectOpensItsPropertiesDialog) {
    object(1, -200, 0);
    object(2, 200, 0);
    show();
    EXPECT_EQ(caption_after_double_click(grab(2)), "Object Properties [#2]");
}

TEST_F(MouseItemDialogs, ADoubleClickOnEmptySpaceOpensNoDialog) {
    object(1, -200, 0);
    show();
    EXPECT_EQ(caption_after_double_click(at(0, -300)), "");
}

}  // namespace
}  // namespace vp
