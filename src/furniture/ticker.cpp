/*
 * Scrolls the queued messages through the message area of the status window, one pixel per timer
 * tick. The ticker's state is one record: the id of the running timer, with 0 meaning paused, and
 * three counters that tell the message feed where to go on. A tick kills its timer, asks the feed
 * for the next step, shifts the strip inside the window's picture, draws a character that starts
 * to enter and starts the next timer. Pausing and resuming change the id and carry the counters
 * over, so the text goes on where it stopped.
 */
#include "furniture/ticker.h"

#include <QApplication>
#include <QPainter>

#include "files/file_io.h"
#include "files/settings.h"
#include "furniture/advice_service.h"
#include "furniture/context.h"
#include "furniture/message_queue.h"
#include "furniture/status_ports.h"
#include "furniture/status_table.h"
#include "furniture/status_window.h"
#include "formats/codec.h"
#include "formats/facts.h"

namespace vp {

namespace {

constexpr int32_t first_period = 1000;
constexpr int32_t resume_period = 10;
// A dialog whose bottom edge lies less than this above the main window's
// bottom edge may cover the strip.
constexpr int32_t dialog_margin = 24;
constexpr int32_t char_inset = 15;
constexpr int32_t char_baseline = 13;
constexpr std::string_view char_eraser = "    ";

// Without ports the id is 0, so a record made from it reads as paused.
int32_t start_timer(FurnitureContext& p, int32_t ms) {
    StatusPorts* ports = p.services.status_ports;
    return ports ? ports->start_timer(ms) : 0;
}

void kill_timer(FurnitureContext& p, int32_t id) {
    if (id != 0) p.services.status_ports->kill_timer(id);
}

// The old record goes with the clear, so callers must build rec from it beforehand and leave their
// pointer to it alone afterwards.
TickerTimerRec replace_timer(FurnitureContext& p, TickerTimerRec rec) {
    p.status.timer.clear();
    p.status.timer.append(rec);
    return rec;
}

int32_t message_right(const StatusWindow& w) { return w.width() - status_message_offset; }

int32_t message_width(const FurnitureContext& p) {
    const StatusButtonRec* g = status_area(p.status, status_area_message);
    return g ? g->width : 0;
}

// The strip that scrolls, in the window's pixels (logical).
QRect strip_rect(const FurnitureContext& p) {
    // Both corner points belong to the rectangle: an area 100 wide gives x 102 to 197 and y 1 to
    // 14, which is 96 by 14 pixels. A missing area counts as 0 wide and gives a negative width,
    // which the tick and the saving test for.
    const int32_t h = message_width(p);
    return QRect(QPoint(h + 2, 1), QPoint(h + h - 3, 14));
}

// Whether the strip cannot be seen: the window is hidden (the status bar
// is switched off), or a context menu, a menu of the bar or an open dialog
// reaching down to the status window lies over it.
bool strip_covered(const FurnitureContext& p, const StatusWindow& w) {
    if (!w.isVisible()) return true;
    if (!p.registry.popup_menu_inst.empty() || QApplication::activePopupWidget()) return true;
    const DialogInstRec* d = p.registry.modelessdlg_inst.first();
    if (!d) d = p.registry.modaldlg_inst.first();
    const MainInstRec* main = p.registry.main_inst.first();
    if (!d || !d->window || !main || !main->window || !d->window->isVisible()) return false;
    // With the main window's bottom edge at 800, a dialog ending at 777 covers the strip and one
    // ending at 776 does not.
    return d->window->frameGeometry().bottom() > main->window->frameGeometry().bottom() - dialog_margin;
}

QImage device_copy(const QImage& picture, const QRect& logical) {
    const qreal r = picture.devicePixelRatio();
    // QImage::copy counts in device pixels: at ratio 2 a strip at (102, 1) of 96 by 14 is cut at
    // (204, 2) with 192 by 28. The ratio set on the copy makes it draw at its logical size again.
    QImage part = picture.copy(QRect(QPoint(int(logical.left() * r), int(logical.top() * r)), logical.size() * r));
    part.setDevicePixelRatio(r);
    return part;
}

// The character entering the strip, drawn once when it starts to enter,
// over four blanks that erase what stood there.
void draw_ticker_char(StatusWindow& w, int32_t x, char ch, ColourValue colour) {
    DrawContext& dc = w.draw_context();
    dc.set_text_colour(colour);
    dc.text_out(x, char_baseline, char_eraser);
    dc.text_out(x, char_baseline, std::string_view(&ch, 1));
    dc.set_text_colour(colour_black);
}

// The hooks hold references to p and w, so they must not be kept beyond the tick that made them.
FeedHooks feed_hooks(FurnitureContext& p, StatusWindow& w) {
    FeedHooks hooks;
    hooks.char_width = [&w](char ch) { return w.draw_context().text_extent(std::string_view(&ch, 1)).x; };
    hooks.standing_line = [&p](const std::string& name) -> std::string {
        if (name == standing_questions) {
            AdviceService* advice = p.services.advice;
            return advice ? advice->quest_random_question() : std::string();
        }
        // The standing file is named as a checklist index stores it.
        try {
            return file_random_line(p, path_from_stored(name));
        } catch (const FactError&) {
            // The tick has killed its timer before this runs, so an exception passing through
            // would leave no timer to go on with. An empty line stands in for the text instead.
            return std::string();
        }
    };
    hooks.hint_step = [&p] {
        p.services.advice->hint_step();
    };
    return hooks;
}

}  // namespace

HintSetting status_hint_setting(const FurnitureContext& p) {
    return hint_setting_from_list(
        file_get_setting_list(p, "Hint", std::vector<int32_t>(hint_setting_default.begin(), hint_setting_default.end())));
}

// Step 1 makes the first tick that moves draw a character.
void status_ticker_start(FurnitureContext& p) {
    replace_timer(p, TickerTimerRec{start_timer(p, first_period), 1, 1, 1});
}

bool status_ticker_paused(const FurnitureContext& p) {
    const TickerTimerRec* t = p.status.timer.first();
    return !t || t->timer_id == 0;
}

bool status_ticker_tick(FurnitureContext& p, StatusWindow& w, int32_t timer_id) {
    const TickerTimerRec* t = p.status.timer.first();
    if (!t || t->timer_id == 0 || t->timer_id != timer_id) return false;
    if (strip_covered(p, w)) return true;  // the timer fires again after its period
    // A copy, because the record is replaced further down while its counters are still needed.
    const TickerTimerRec counters = *t;
    kill_timer(p, timer_id);
    const FeedResult f = status_feed_step(p.status, feed_hooks(p, w), counters.older, counters.newer, counters.step);
    if (f.stopped) {
        // The counters from before this step are kept, and the id of the killed timer gives way to
        // 0. The whole window is then updated, because the paused state shows outside the strip
        // too.
        replace_timer(p, TickerTimerRec{0, counters.older, counters.newer, counters.step});
        w.deliver(Event::update(w.rect()));
        return false;
    }
    // The strip moves one pixel to the left; the bottom row stays.
    const QRect strip = strip_rect(p);
    if (strip.width() > 1) {
        // Source and target overlap in the same picture, so the strip is copied out before it is
        // drawn one pixel further left.
        const QImage moved = device_copy(w.picture(), strip);
        w.draw_context().painter().drawImage(QPoint(strip.left() - 1, strip.top()), moved);
    }
    // Drawn after the shift, so the new character stands at its entry place in this tick and
    // starts to move with the next.
    if (counters.step == 1) draw_ticker_char(w, message_right(w) - char_inset, f.ch, f.colour);
    // One column more on the left, where the strip's first column has just moved.
    w.show_drawn(strip.adjusted(-1, 0, 0, 0));
    // The setting is read again in each tick that moves, so a changed speed counts from the next
    // timer on.
    const int32_t period = status_ticker_period(p.status.messg_q.empty(), status_hint_setting(p)[hint_speed]);
    replace_timer(p, TickerTimerRec{start_timer(p, period), f.older, f.newer, f.step});
    return true;
}

int32_t status_pause(FurnitureContext& p) {
    const TickerTimerRec* t = p.status.timer.first();
    if (!t || t->timer_id == 0) return 0;
    const TickerTimerRec paused{0, t->older, t->newer, t->step};
    kill_timer(p, t->timer_id);
    replace_timer(p, paused);
    status_paint_button(p, status_area_pause);
    return 1;
}

void status_resume(FurnitureContext& p) {
    const TickerTimerRec* t = p.status.timer.first();
    // A running ticker is left alone: a second timer would overwrite the id of the first, which
    // could then no longer be killed.
    if (!t || t->timer_id != 0) return;
    replace_timer(p, TickerTimerRec{start_timer(p, resume_period), t->older, t->newer, t->step});
    status_paint_button(p, status_area_pause);
}

bool status_resume_if(FurnitureContext& p, int32_t was_running) {
    if (was_running == 1) status_resume(p);
    return was_running == 0 || was_running == 1;
}

void status_toggle_pause(FurnitureContext& p) {
    if (status_ticker_paused(p))
        status_resume(p);
    else
        status_pause(p);
}

void status_respond(FurnitureContext& p, int32_t distance, bool resume_always) {
    const TickerTimerRec* t = p.status.timer.first();
    if (!t) return;
    // Taken before status_pause, which replaces the record t points to. The distance is matched
    // against these counters, the position at the moment of the call.
    const int32_t older = t->older, newer = t->newer;
    const int32_t was_running = status_pause(p);
    const int32_t ref = status_message_ref(status_which_message(distance, newer, older), p.status.last3);
    AdviceService* advice = p.services.advice;
    // A response that fails leaves the ticker paused.
    if (advice && !advice->hint_respond(ref)) return;
    if (resume_always)
        status_resume(p);
    else
        status_resume_if(p, was_running);
}

// Has to run while the message area still has its old width, since strip_rect reads the current
// one.
void status_save_strip(FurnitureContext& p, StatusWindow& w) {
    const QRect strip = strip_rect(p);
    if (strip.width() <= 1 || !w.picture().rect().contains(strip)) return;
    w.saved_strip = device_copy(w.picture(), strip);
}

void status_restore_strip(FurnitureContext& p, StatusWindow& w) {
    if (!w.saved_strip) return;
    const QRect strip = strip_rect(p);
    QPainter& qp = w.draw_context().painter();
    qp.save();
    // The saved strip may be wider than the new one; the clip keeps it off the neighbouring areas.
    qp.setClipRect(strip);
    qp.drawImage(strip.topLeft(), *w.saved_strip);
    qp.restore();
    w.saved_strip.reset();
}

void status_ticker_forget_window(FurnitureContext& p) {
    // No timer is killed here; the id becomes 0, so later calls find a paused ticker with its
    // counters kept.
    if (const TickerTimerRec* t = p.status.timer.first()) replace_timer(p, TickerTimerRec{0, t->older, t->newer, t->step});
}

}  // namespace vp
