// Seeded random sequences of presses, moves, releases and double clicks
// over a small document, with an Undo now and then; after every event the
// gesture state and the document must still hold together. A property
// dialog that a double click opens is cancelled at once, as a user might,
// so that the sequence goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "dialog_driver.h"

#include "interaction/gesture.h"
#include "mouse_harness.h"
#include "platform/draw_context.h"
#include "store/undo.h"

namespace vp::test {
namespace {

class MouseRandom : public MouseHarness {
protected:
    // Cancels every modal dialog as soon as the event loop that runs it
    // turns, recording its caption and whether the document stayed as it
    // was; bound to the test, so it fires in no other.
    void answer_dialogs_with_cancel() {
        answerer_.setInterval(0);
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            const size_t objects = prog().doc.j.size(), links = prog().doc.b.size(), shapes = prog().doc.s.size();
            if (Dialog* d = test::running_modal()) {
                dialogs_.push_back(d->windowTitle().toStdString());
                test::click(*d, 2);
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                dialogs_.push_back(other->windowTitle().toStdString());
                other->reject();
            } else {
                ADD_FAILURE() << "a modal window that is no dialog";
                modal->close();
            }
            EXPECT_EQ(prog().doc.j.size(), objects);
            EXPECT_EQ(prog().doc.b.size(), links);
            EXPECT_EQ(prog().doc.s.size(), shapes);
        });
        answerer_.start();
    }

    void check_invariants(const std::string& step, bool button_held) {
        SCOPED_TRACE(step);
        ASSERT_LE(prog().view_state.drag.size(), 1u);
        for (const DragRec& d : prog().view_state.drag.each()) EXPECT_NE(d.kind, 2);
        if (!button_held) {
            EXPECT_TRUE(prog().view_state.drag.empty());
            EXPECT_NE(view->draw_context().raster_op(), RasterOp::invert);
        }
        std::set<uint16_t> ids;
        for (const JRec& j : prog().doc.j.each()) EXPECT_TRUE(ids.insert(j.id).second) << "object " << j.id;
        for (const BRec& b : prog().doc.b.each()) {
            EXPECT_TRUE(ids.count(b.from)) << "link from " << b.from;
            EXPECT_TRUE(ids.count(b.to)) << "link to " << b.to;
        }
        const int32_t c = cursor();
        EXPECT_TRUE((c >= 0 && c <= 11) || (c >= 11114 && c <= 11127)) << c;
    }

    QTimer answerer_;
    std::vector<std::string> dialogs_;
};

TEST_F(MouseRandom, RandomGesturesKeepOneRecordAtMostAndAWholeDocument) {
    object(1, -300, 150);
    object(2, 0, 150, 12);
    object(3, 300, 150);
    object(4, 0, -200);
    link(1, 4, "one");
    link(2, 3);
    shape(7, 1, Rct{-400, -50, -200, -300});
    shape(8, 3, Rct{150, -100, 350, -300}, 0x20);
    shape(8, 1, Rct{200, -150, 300, -250}, 0x20);
    prog().doc.xy.append(XYRec{1, 1, 100, 0, 0});
    show();
    answer_dialogs_with_cancel();
    const QSize size = view->client_size();
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton};
    const Qt::KeyboardModifiers keys[] = {{}, {}, {}, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                          Qt::ShiftModifier | Qt::ControlModifier};
    const int32_t tools[] = {0, 0, 0, 1, 3, 16, 24};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % uint32_t(n)); };
        auto somewhere = [&] {
            // Mostly inside the window, now and then in its margin. One
            // statement each, so that every compiler draws x first and both
            // run the same sequence.
            const int x = pick(size.width() + 10) - 5;
            const int y = pick(size.height() + 10) - 5;
            return QPoint(x, y);
        };
        Qt::MouseButton held = Qt::NoButton;
        for (int step = 0; step < 60; ++step) {
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            const QPoint p = somewhere();
            point_at(p);
            const Qt::KeyboardModifiers m = keys[pick(7)];
            switch (pick(held == Qt::NoButton ? 4 : 3)) {
            case 0:
            case 1:
                drag_to(p, held, m);
                break;
            case 2:
                if (held != Qt::NoButton) {
                    release(p, held, m);
                    held = Qt::NoButton;
                } else {
                    send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, m);
                    send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, m);
                }
                break;
            default:
                drawing_tool(tools[pick(7)]);
                held = buttons[pick(5)];
                press(p, held, m);
                break;
            }
            check_invariants(where, held != Qt::NoButton);
            if (held == Qt::NoButton && pick(10) == 0) {
                doc_undo(prog());
                paint();
                check_invariants(where + " undo", false);
            }
        }
        if (held != Qt::NoButton) release(somewhere(), held);
        check_invariants("seed " + std::to_string(seed) + " end", false);
    }
    // The sequences reach the property dialogs of the items double-clicked.
    EXPECT_FALSE(dialogs_.empty());
}

}  // namespace
}  // namespace vp::test
