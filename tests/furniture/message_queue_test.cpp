// The message queue: what posting records, and how the feed hands the
// ticker one character per character width.
#include <gtest/gtest.h>

#include <map>

#include "furniture/message_queue.h"
#include "furniture/status_table.h"

namespace vp {
namespace {

const ColourValue yellow = rgb_value(255, 255, 0);
const ColourValue red = rgb_value(255, 0, 0);

class MessageQueueTest : public ::testing::Test {
protected:
    MessageQueueTest() { status_reset(s); }
    std::vector<MessageRec> queue() const { return s.messg_q.to_vector(); }

    StatusState s;
    HintSetting hint = hint_setting_default;
};

TEST_F(MessageQueueTest, AMessageIsQueuedWithTheGapOfTheSpeedAndRecorded) {
    ASSERT_TRUE(status_post_message(s, hint, 0, yellow, "Hello", 7));
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0].text, "Hello" + std::string(9, ' '));
    EXPECT_EQ(queue()[0].colour, yellow);
    EXPECT_EQ(queue()[0].ref, 7);
    EXPECT_EQ(s.last3, (std::array<int32_t, 3>{-1, -1, 7}));
    EXPECT_EQ(s.log, "Hello\n");
    // The same text again is queued again.
    ASSERT_TRUE(status_post_message(s, hint, 0, yellow, "Hello", 7));
    EXPECT_EQ(queue().size(), 2u);
}

TEST_F(MessageQueueTest, TheGapShrinksAsTheSpeedGrows) {
    const int32_t gaps[] = {12, 9, 6, 3};
    for (int32_t speed = 0; speed < 4; ++speed) {
        status_reset(s);
        hint[hint_speed] = speed;
        ASSERT_TRUE(status_post_message(s, hint, 0, yellow, "ab", 0));
        EXPECT_EQ(queue()[0].text.size(), size_t(2 + gaps[speed])) << speed;
    }
}

TEST_F(MessageQueueTest, TheColourSettingOverridesThePostersColour) {
    hint[hint_colour] = 3;
    ASSERT_TRUE(status_post_message(s, hint, 0, yellow, "Proverb", 0));
    EXPECT_EQ(queue()[0].colour, red);
}

TEST_F(MessageQueueTest, AStandingFileEmptiesTheQueueDownToOneBlank) {
    ASSERT_TRUE(status_post_message(s, hint, 0, yellow, "old", 3));
    ASSERT_TRUE(status_post_message(s, hint, -2, 0, "first.l", 0));
    ASSERT_TRUE(status_post_message(s, hint, -2, 0, "question.kba", 0));
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0].text, " ");
    EXPECT_EQ(queue()[0].colour, colour_black);
    ASSERT_EQ(s.standing_file.size(), 1u);
    EXPECT_EQ(s.standing_file.first()->name, "question.kba");
    // The history and the references keep what came before.
    EXPECT_EQ(s.log, "old\n");
    EXPECT_EQ(s.last3[2], 3);
}

TEST_F(MessageQueueTest, TheHistoryKeepsItsLast5000Characters) {
    ASSERT_TRUE(status_post_message(s, hint, 0, 0, std::string(4999, 'a'), 0));
    EXPECT_EQ(s.log.size(), 5000u);
    ASSERT_TRUE(status_post_message(s, hint, 0, 0, "bc", 0));
    ASSERT_EQ(s.log.size(), 5000u);
    EXPECT_EQ(s.log.substr(4995), "a\nbc\n");
    EXPECT_EQ(s.log.substr(0, 3), "aaa");
    // Kind -1 only adds to the history, without the limit.
    ASSERT_TRUE(status_post_message(s, hint, -1, 0, "xyz", 0));
    EXPECT_EQ(s.log.size(), 5004u);
    EXPECT_EQ(queue().size(), 2u);
}

TEST_F(MessageQueueTest, TheThreeNewestReferencesShiftWithEveryMessage) {
    for (int32_t ref : {4, 5, 6}) ASSERT_TRUE(status_post_message(s, hint, 0, 0, "m", ref));
    EXPECT_EQ(s.last3, (std::array<int32_t, 3>{4, 5, 6}));
    ASSERT_TRUE(status_post_message(s, hint, 0, 0, "m", 0));
    EXPECT_EQ(s.last3, (std::array<int32_t, 3>{5, 6, 0}));
}

TEST_F(MessageQueueTest, AMalformedHintSettingReadsAsTheDefault) {
    EXPECT_EQ(hint_setting_from_list({0, 1, 0, 0, 0}), hint_setting_default);
    EXPECT_EQ(hint_setting_from_list({0, 7, 0, 0, 0, 0}), hint_setting_default);  // a speed the dialog never writes
    EXPECT_EQ(hint_setting_from_list({9, 1, 0, 0, 0, 0}), hint_setting_default);
    EXPECT_EQ(hint_setting_from_list({-1, 1, 0, 0, 0, 0}), hint_setting_default);
    EXPECT_EQ(hint_setting_from_list({6, 3, 2, 1, 0, 0}), (HintSetting{6, 3, 2, 1, 0, 0}));
    // The two reserved elements are read as they are; OK writes them as 0.
    EXPECT_EQ(hint_setting_from_list({1, 1, 0, 0, 5, 7}), (HintSetting{1, 1, 0, 0, 5, 7}));
}

TEST_F(MessageQueueTest, NextMessageSkipsTheFrontEntryAndForgetsTheStandingFile) {
    ASSERT_TRUE(status_post_message(s, hint, -2, 0, "list.l", 0));
    ASSERT_TRUE(status_post_message(s, hint, 0, yellow, "later", 0));
    ASSERT_TRUE(status_next_message(s));
    EXPECT_TRUE(s.standing_file.empty());
    ASSERT_EQ(queue().size(), 2u);
    EXPECT_EQ(queue()[1].text, ".   ");
    EXPECT_EQ(queue()[1].colour, colour_black);
    s.messg_q.clear();
    ASSERT_TRUE(status_post_message(s, hint, -2, 0, "list.l", 0));
    s.messg_q.clear();
    EXPECT_FALSE(status_next_message(s));
    EXPECT_TRUE(s.standing_file.empty());
}

// The feed, driven tick by tick as the ticker drives it.
class FeedTest : public MessageQueueTest {
protected:
    FeedTest() {
        hooks.char_width = [this](char c) { return widths.count(c) ? widths[c] : 3; };
        hooks.standing_line = [this](const std::string& name) {
            lines_asked.push_back(name);
            return std::string("line");
        };
        hooks.hint_step = [this] { ++hint_steps; };
    }
    // One tick: the character the tick hands out and the new counters.
    FeedResult tick() {
        FeedResult r = status_feed_step(s, hooks, older, newer, step);
        if (!r.stopped) {
            older = r.older;
            newer = r.newer;
            step = r.step;
        }
        return r;
    }
    // The characters taken, in order, over n ticks (a character counts once,
    // on the tick that takes it).
    std::string taken(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            const bool takes = s.next_char.width == step;
            const FeedResult r = tick();
            if (r.stopped) break;
            if (takes) out += r.ch;
        }
        return out;
    }

    FeedHooks hooks;
    std::map<char, int32_t> widths;
    std::vector<std::string> lines_asked;
    int hint_steps = 0;
    int32_t older = 1, newer = 1, step = 1;
};

TEST_F(FeedTest, EachCharacterIsTakenWhenThePreviousOneHasMovedItsWidth) {
    widths = {{'a', 2}, {'b', 4}, {' ', 1}};
    hint[hint_speed] = 3;  // three blanks after the text
    ASSERT_TRUE(status_post_message(s, hint, 0, red, "ab", 9));
    // The first tick takes 'a' at once (the blank before it is 1 wide).
    FeedResult r = tick();
    EXPECT_EQ(r.ch, 'a');
    EXPECT_EQ(r.colour, red);
    EXPECT_EQ(s.next_char.width, 2);
    r = tick();  // 'a' moves its second pixel
    EXPECT_EQ(r.ch, 'a');
    EXPECT_EQ(r.step, 2);
    r = tick();
    EXPECT_EQ(r.ch, 'b');
    EXPECT_EQ(r.step, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tick().ch, 'b');
    // The blanks, one a tick; taking the last one ends the entry.
    const int32_t newer_before = newer;
    EXPECT_EQ(tick().ch, ' ');
    EXPECT_EQ(tick().ch, ' ');
    r = tick();
    EXPECT_EQ(r.ch, ' ');
    EXPECT_EQ(r.newer, 1);
    EXPECT_EQ(r.older, newer_before + 2);
    EXPECT_TRUE(s.messg_q.empty());
    EXPECT_EQ(hint_steps, 0);
    // With the queue empty, a blank and a step of the advice engine per take.
    r = tick();
    EXPECT_EQ(r.ch, ' ');
    EXPECT_EQ(hint_steps, 1);
}

TEST_F(FeedTest, TwoMessagesFollowEachOtherInTheirOwnColours) {
    widths = {{' ', 1}};
    hint[hint_speed] = 3;
    ASSERT_TRUE(status_post_message(s, hint, 0, red, "x", 0));
    ASSERT_TRUE(status_post_message(s, hint, 0, yellow, "y", 0));
    std::string seen;
    std::vector<ColourValue> colours;
    for (int i = 0; i < 40 && seen.size() < 8; ++i) {
        const bool takes = s.next_char.width == step;
        const FeedResult r = tick();
        if (takes) {
            seen += r.ch;
            colours.push_back(r.colour);
        }
    }
    EXPECT_EQ(seen, "x   y   ");
    EXPECT_EQ(colours[0], red);
    EXPECT_EQ(colours[4], yellow);
}

TEST_F(FeedTest, AStandingFileKeepsTheQueueFlowingWithRedLines) {
    widths = {{' ', 1}, {'l', 1}, {'i', 1}, {'n', 1}, {'e', 1}};
    ASSERT_TRUE(status_post_message(s, hint, -2, 0, "question.kba", 0));
    EXPECT_EQ(taken(1), " ");
    ASSERT_EQ(lines_asked.size(), 1u);
    EXPECT_EQ(lines_asked[0], "question.kba");
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0].text, "line    ");
    EXPECT_EQ(queue()[0].colour, red);
    EXPECT_EQ(taken(30).substr(0, 16), "line    line    ");
    EXPECT_EQ(hint_steps, 0);
}

TEST_F(FeedTest, AnEntryThatIsExactlyPausedStopsTheTickerAfterShowingIt) {
    widths = {{' ', 1}};
    s.messg_q.append(MessageRec{"Paused.", red, 0});
    s.messg_q.append(MessageRec{"after", red, 0});
    EXPECT_EQ(taken(50), "Paused.");
    // The stop marker is gone and the next entry waits.
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0].text, "after");
}

TEST_F(FeedTest, TheFirstStopMarkerRemovesThemAll) {
    const MessageRec marker{"9999", ColourValue(9999), 9999};
    s.messg_q.append(marker);
    s.messg_q.append(MessageRec{"z", red, 0});
    s.messg_q.append(marker);
    EXPECT_TRUE(tick().stopped);
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0].text, "z");
}

TEST_F(FeedTest, ACharacterWithoutWidthStillMovesOn) {
    widths = {{'\t', 0}, {' ', 1}};
    s.messg_q.append(MessageRec{"\tq", red, 0});
    EXPECT_EQ(taken(10).substr(0, 2), "\tq");
}

}  // namespace
}  // namespace vp
