// The status window's state: its area table, the description texts, the
// values its areas show, the pressed area, the ticker's timer and counters,
// and the message queue with the standing file, the history and the
// references of the three newest messages. Nothing of it is saved; every
// run starts from the contents status_reset gives.
#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/colours.h"
#include "formats/fact_table.h"

namespace vp {

// but_: one area of the status window. Offset is the distance in pixels of
// the area's right edge from the right edge of the window's client area;
// Label is the tool tip's text, Tip the longer text the description shows
// while the tip is up.
struct StatusButtonRec {
    int32_t id = 0;
    int32_t offset = 0;
    int32_t width = 0;
    std::string label;
    std::string tip;
    friend bool operator==(const StatusButtonRec&, const StatusButtonRec&) = default;
};

// text_: a description text by the code of the pointer's situation; code 0
// is the free text of status_show_text.
struct StatusTextRec {
    int32_t code = 0;
    std::string text;
    friend bool operator==(const StatusTextRec&, const StatusTextRec&) = default;
};

// last_depressed_: the area pressed with the mouse and its rectangle.
struct PressedAreaRec {
    int32_t id = 0;
    QRect rect;
    friend bool operator==(const PressedAreaRec&, const PressedAreaRec&) = default;
};

// timer_: the ticker's timer (0 while the ticker is paused) and its
// counters. Newer counts the steps since the end of the newest entry that
// finished entering the strip, Older those since the end of the one before;
// Step the steps spent on the character now entering.
struct TickerTimerRec {
    int32_t timer_id = 0;
    int32_t older = 1;
    int32_t newer = 1;
    int32_t step = 1;
    friend bool operator==(const TickerTimerRec&, const TickerTimerRec&) = default;
};

// messg_q_: a message still to be shown, its colour and the poster's
// reference (an advice rule's number, else 0).
struct MessageRec {
    std::string text;
    ColourValue colour = colour_black;
    int32_t ref = 0;
    friend bool operator==(const MessageRec&, const MessageRec&) = default;
};

// standing_file_: the file the ticker draws a line from whenever an entry
// has run out.
struct StandingFileRec {
    std::string name;
    friend bool operator==(const StandingFileRec&, const StandingFileRec&) = default;
};

// next_char_: the character entering the strip, its width in pixels and
// its colour.
struct NextCharRec {
    char ch = ' ';
    int32_t width = 1;
    ColourValue colour = colour_black;
};

struct StatusState {
    FactTable<StatusButtonRec> but;
    FactTable<StatusTextRec> text;
    // txt_, mag_, lev_: the description code, magnification and level shown
    // (set when the window is made).
    std::optional<int32_t> txt, mag, lev;
    // The window whose free text (code 0) is the description, or nothing
    // for the main window's own.
    const void* text_owner = nullptr;
    FactTable<int32_t> but_depressed;
    FactTable<PressedAreaRec> last_depressed;
    FactTable<TickerTimerRec> timer;
    FactTable<MessageRec> messg_q;
    FactTable<StandingFileRec> standing_file{FactKind::single};
    // log_: the messages of the run, at most status_log_limit characters.
    std::string log;
    // last3_: the references of the three newest messages, oldest first; -1
    // where there is none.
    std::array<int32_t, 3> last3{-1, -1, -1};
    NextCharRec next_char;
    bool tables_made = false;
};

}  // namespace vp
