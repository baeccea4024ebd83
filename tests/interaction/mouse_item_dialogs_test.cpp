// A double click of the left button on an item opens that item's property
// dialog in the running program's mouse handling.
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "dialogs/dialog_services.h"
#include "interaction/mouse_handling.h"
#include "interaction/mouse_harness.h"
#include "objects/object_cache.h"
#include "store/unmark.h"

#include <functional>

namespace vp {
namespace {

class MouseItemDialogs : public test::MouseHarness {
protected:
    DialogsWiring wiring_{prog()};

    // The caption of the dialog a double click at p opens; empty when none.
    // The marks while it is open go to `marks`.
    std::string caption_after_double_click(QPoint p, std::string* marks = nullptr) {
        click(p);
        std::string caption;
        // The answer is bound to this call: when no dialog opens, it must not
        // fire later, in another test, on locals that are gone.
        QObject call;
        QTimer::singleShot(0, &call, [&] {
            if (Dialog* d = test::running_modal()) {
                caption = d->windowTitle().toStdString();
                if (marks) *marks = marks_text();
                test::click(*d, 2);  // Cancel
            }
        });
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, {});
        release(p);
        return caption;
    }
    // The point by which the label of the link from 1 to 2 is picked.
    QPoint label_point() {
        const std::optional<LabelPtRec> l = mouse_drawn_link(prog(), 1, 2);
        return l ? at(l->lx, l->ly) : QPoint();
    }
    // The marks as "o1 s5 l1-2".
    std::string marks_text() {
        std::string out;
        for (uint16_t id : marked_objects()) out += " o" + std::to_string(id);
        for (uint16_t id : marked_shapes()) out += " s" + std::to_string(id);
        for (auto [from, to] : marked_links()) out += " l" + std::to_string(from) + "-" + std::to_string(to);
        return out;
    }
};

TEST_F(MouseItemDialogs, TheItemDoubleClickedBecomesTheOnlyMarkedOneAndItsDialogOpens) {
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<QPoint()> where;
        const char* caption;
        const char* marks;
    };
    const Case cases[] = {
        {"object B while A is marked", [&] { click(grab(1)); }, [&] { return middle(2); }, "Object Properties [#2]",
         " o2"},
        {"the grab band at the left middle, where the first click's handle sits", [] {},
         [&] {
             const Rct r = obj_get_rect(prog(), 2).value();
             return at(r.left + 2, (r.top + r.bottom) / 2);
         },
         "Object Properties [#2]", " o2"},
        {"a link's label", [] {}, [&] { return label_point(); }, "Link Properties", " l1-2"},
        {"a shape's corner, where the first click's handle sits", [] {}, [&] { return at(-296, -204); },
         "Shape Properties [#5]", " s5"},
    };
    object(1, -300, 0);
    object(2, 300, 0);
    link(1, 2, "label");
    shape(5, 1, Rct{-300, -200, -100, -350});
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mark_unmark_all(prog());
        paint();
        c.before();
        std::string marks;
        EXPECT_EQ(caption_after_double_click(c.where(), &marks), c.caption);
        EXPECT_EQ(marks, c.marks);
    }
}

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
