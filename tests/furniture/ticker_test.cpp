// The message ticker on recorded timers: its periods, pausing and resuming,
// the context menu's commands, and the strip moving pixel by pixel.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>

#include "fakes/stand_ins/furniture.h"
#include "files/furniture_service.h"
#include "files/settings.h"
#include "furniture/message_queue.h"
#include "furniture/status_events.h"
#include "furniture/ticker.h"
#include "textwin/textwin_state.h"
#include "status_fixture.h"

namespace vp::test {
namespace {

using TickerTest = StatusTest;

const ColourValue red = rgb_value(255, 0, 0);

bool post(Program& p, const std::string& text, ColourValue colour = red, int32_t ref = 0) {
    return p.services.furniture->status_post_message(0, colour, text, ref);
}

TEST_F(TickerTest, TheTickerTicksOnceASecondUntilAMessageIsQueued) {
    // Without the advice engine, whose steps would queue messages of their own.
    QuietAdvice advice;
    ScopedSlot<AdviceService> in_slot(prog().services.advice, &advice);
    ASSERT_EQ(ports.live.size(), 1u);
    EXPECT_EQ(period(), 1000);
    ASSERT_TRUE(tick());
    EXPECT_EQ(period(), 1000);
    ASSERT_TRUE(post(prog(), "Hello"));
    // The tick in force still comes after its period; then the speed's.
    EXPECT_EQ(period(), 1000);
    ASSERT_TRUE(tick());
    EXPECT_EQ(period(), 100);  // speed "Slow"
    file_set_setting_list(prog(), "Hint", {0, 3, 0, 0, 0, 0});
    ASSERT_TRUE(tick());
    EXPECT_EQ(period(), 60);  // "Fast"
    // A tick of a timer that is not the ticker's does nothing.
    EXPECT_FALSE(status->deliver(Event::timer(ticker_timer() + 100)));
}

TEST_F(TickerTest, PauseStopsTheTimerAndResumeComesBackAfterTenMilliseconds) {
    ASSERT_TRUE(post(prog(), "Hello"));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(tick());
    const TickerTimerRec before = *prog().status.timer.first();
    click_area(status_area_pause);
    EXPECT_TRUE(ports.live.empty());
    EXPECT_TRUE(status_ticker_paused(prog()));
    EXPECT_EQ(prog().status.timer.first()->newer, before.newer);
    click_area(status_area_pause);
    ASSERT_EQ(ports.live.size(), 1u);
    EXPECT_EQ(period(), 10);
    const TickerTimerRec after = *prog().status.timer.first();
    EXPECT_EQ(after.older, before.older);
    EXPECT_EQ(after.step, before.step);
    ASSERT_TRUE(tick());
    EXPECT_EQ(period(), 100);
}

TEST_F(TickerTest, TheContextMenuPausesARunningTickerWhileItIsOpen) {
    bool paused_during = false;
    ports.during_menu = [&] { paused_during = status_ticker_paused(prog()); };
    ASSERT_TRUE(status->deliver(right_click(QPoint(400, 8))));
    ASSERT_EQ(ports.menus.size(), 1u);
    EXPECT_EQ(ports.menus[0], menu_status_context);
    EXPECT_TRUE(paused_during);
    EXPECT_FALSE(status_ticker_paused(prog()));
    // A menu closed without a choice leaves no open menu behind, so the
    // ticker moves on.
    EXPECT_TRUE(prog().registry.popup_menu_inst.empty());
    ASSERT_TRUE(tick());
    // A paused ticker stays paused.
    status_pause(prog());
    ASSERT_TRUE(status->deliver(right_click(QPoint(400, 8))));
    EXPECT_TRUE(status_ticker_paused(prog()));
}

TEST_F(TickerTest, NextMessageWithAnEmptyQueueSaysSoAndForgetsTheStandingFile) {
    ASSERT_TRUE(prog().services.furniture->status_post_message(-2, 0, "list.l", 0));
    prog().status.messg_q.clear();
    ports.choice = mid_status_next_message;
    ASSERT_TRUE(status->deliver(right_click(QPoint(400, 8))));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text, "No more message");
    EXPECT_TRUE(prog().status.standing_file.empty());
}

TEST_F(TickerTest, MessageHistoryWritesTheRunsMessagesAndLeavesTheTickerPaused) {
    ASSERT_TRUE(post(prog(), "first"));
    ASSERT_TRUE(post(prog(), "second"));
    ASSERT_TRUE(status->deliver(Event::menu(mid_status_history)));
    QFile f(to_qstring(path("message.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "first\r\nsecond\r\n");
    EXPECT_TRUE(status_ticker_paused(prog()));
}

TEST_F(TickerTest, MessageHistoryFromTheContextMenuPausesTheTickerAndShowsTheNewestMessages) {
    // The editor of the first text-file window, the history's.
    auto history_editor = [&]() -> QPlainTextEdit* {
        for (const TextWindowRec& r : prog().registry.tw_inst.each())
            if (r.kind == tw_kind_text_file) return r.window->findChild<QPlainTextEdit*>();
        return nullptr;
    };
    for (int i = 1; i <= 60; ++i) ASSERT_TRUE(post(prog(), "message " + std::to_string(i)));
    for (bool running_before : {true, false}) {
        SCOPED_TRACE(running_before);
        if (QPlainTextEdit* open = history_editor()) open->moveCursor(QTextCursor::Start);
        if (running_before)
            status_resume_if(prog(), 1);
        else
            status_pause(prog());
        ports.choice = mid_status_history;
        ASSERT_TRUE(status->deliver(right_click(QPoint(400, 8))));
        // The menu's own pause ends before the command runs, and the
        // command's pause stays.
        EXPECT_TRUE(status_ticker_paused(prog()));
        EXPECT_TRUE(ports.live.empty());
        // The history's window shows the end of its text, the caret there.
        QPlainTextEdit* editor = history_editor();
        ASSERT_TRUE(editor);
        EXPECT_NE(editor->toPlainText().indexOf(QStringLiteral("message 60")), -1);
        EXPECT_TRUE(editor->textCursor().atEnd());
    }
}

TEST_F(TickerTest, AnEmptyHistoryWritesAnEmptyFile) {
    ASSERT_TRUE(status->deliver(Event::menu(mid_status_history)));
    QFile f(to_qstring(path("message.txt")));
    ASSERT_TRUE(f.exists());
    EXPECT_EQ(f.size(), 0);
}

TEST_F(TickerTest, ATickerClickRespondsAndLeavesTheTickerRunning) {
    status_pause(prog());
    click_area(status_area_message);
    EXPECT_FALSE(status_ticker_paused(prog()));
    // The menu's Respond to Message leaves a paused ticker paused.
    status_pause(prog());
    ASSERT_TRUE(status->deliver(Event::menu(mid_status_respond)));
    EXPECT_TRUE(status_ticker_paused(prog()));
}

// The strip of the message area: rows 1 to 14 from x = H + 2 to 2H - 3.
struct Strip {
    int left, right;  // inclusive
};

Strip strip_of(Program& p) {
    const int h = status_area(p.status, status_area_message)->width;
    return {h + 2, 2 * h - 3};
}

bool is_red(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

TEST_F(TickerTest, TheStripMovesOnePixelLeftPerTickAndTheNewCharacterEntersInItsColour) {
    ASSERT_EQ(status->picture().devicePixelRatio(), 1.0);
    ASSERT_TRUE(post(prog(), "W", red));
    const Strip s = strip_of(prog());
    const int entry = status->width() - 254 - 15;
    // The first tick draws the character where characters enter.
    ASSERT_TRUE(tick());
    int red_left = 10000;
    for (int y = 1; y <= 14; ++y)
        for (int x = s.left; x <= s.right; ++x)
            if (is_red(status->picture().pixel(x, y))) red_left = std::min(red_left, x);
    EXPECT_GE(red_left, entry);
    EXPECT_LT(red_left, entry + 4);
    ASSERT_TRUE(tick());  // a second draw on the tick after it was taken
    // From now on every tick only moves the strip.
    for (int n = 0; n < 5; ++n) {
        const QImage before = status->picture().copy();
        ASSERT_TRUE(tick());
        const QImage after = status->picture();
        for (int y = 1; y <= 14; ++y)
            for (int x = s.left - 1; x < s.right; ++x)
                ASSERT_EQ(after.pixel(x, y), before.pixel(x + 1, y)) << "tick " << n << " at " << x << "," << y;
        // The bottom row and the top edge stay in place.
        for (int x = s.left - 1; x <= s.right; ++x) {
            ASSERT_EQ(after.pixel(x, 15), before.pixel(x, 15)) << x;
            ASSERT_EQ(after.pixel(x, 0), before.pixel(x, 0)) << x;
        }
    }
    int moved_left = 10000;
    for (int y = 1; y <= 14; ++y)
        for (int x = s.left; x <= s.right; ++x)
            if (is_red(status->picture().pixel(x, y))) moved_left = std::min(moved_left, x);
    EXPECT_EQ(moved_left, red_left - 6);
}

TEST_F(TickerTest, NoTickMovesTheStripWhileAContextMenuIsOpen) {
    ASSERT_TRUE(post(prog(), "W", red));
    ASSERT_TRUE(tick());
    prog().registry.popup_menu_inst.append(PopupMenuRec{1, 2});
    const QImage before = status->picture().copy();
    const int32_t timer = ticker_timer();
    ASSERT_TRUE(tick());
    EXPECT_EQ(ticker_timer(), timer);  // the same timer fires again
    EXPECT_EQ(status->picture(), before);
}

TEST_F(TickerTest, AHiddenStatusBarKeepsItsMessagesUntilItIsShownAgain) {
    ASSERT_TRUE(post(prog(), "kept"));
    ASSERT_TRUE(app_send_menu_command(prog(), mid_statusbar));
    ASSERT_FALSE(status->isVisible());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(tick());
    EXPECT_EQ(prog().status.messg_q.first()->text.substr(0, 4), "kept");
    ASSERT_TRUE(app_send_menu_command(prog(), mid_statusbar));
    ASSERT_TRUE(tick());
    EXPECT_EQ(prog().status.messg_q.first()->text.substr(0, 4), "ept ");
}

}  // namespace
}  // namespace vp::test
