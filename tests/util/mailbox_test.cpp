/*
 * Checks a first-in, first-out mailbox that belongs to the running program: util_throw leaves a
 * tag with a text, and util_catch takes out the oldest entry. Catching with nothing waiting
 * returns tag 0 and an empty text and shows an error box.
 */
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "test_support.h"
#include "util/context.h"
#include "util/mailbox.h"

namespace vp {
namespace {

class MailboxTest : public test::ContextTest<UtilContext> {};

TEST_F(MailboxTest, DeliversInOrderThenReportsEmpty) {
    RecordingMessageBoxes& boxes = install_recording_message_boxes();
    util_throw(1, "a");
    util_throw(2, "b");
    EXPECT_EQ(util_catch(), (MailboxCatch{1, "a"}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(util_catch(), (MailboxCatch{2, "b"}));
    EXPECT_TRUE(boxes.shown.empty());

    EXPECT_EQ(util_catch(), (MailboxCatch{0, ""}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Nothing to catch");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::stop);
    EXPECT_TRUE(prog().util.stone.empty());
}

TEST_F(MailboxTest, EntriesWaitUntilCaught) {
    install_recording_message_boxes();
    util_throw(10356, "");
    util_throw(7, "x");
    EXPECT_EQ(util_catch().tag, 10356);
    // Thrown between two catches, 8 must still queue behind 7, which was already waiting.
    util_throw(8, "y");
    EXPECT_EQ(util_catch(), (MailboxCatch{7, "x"}));
    EXPECT_EQ(util_catch(), (MailboxCatch{8, "y"}));
}

TEST(MailboxFreshProgram, StartsEmpty) {
    vp::test::FilledContext<UtilContext> scope;
    EXPECT_TRUE(scope.get().util.stone.empty());
}

}  // namespace
}  // namespace vp
