// The target grammar of the jump actions, and the jumps with the Gosub
// stack in a running program.
#include "app/jumps.h"
#include "app/object_actions.h"
#include "commands/commands_fixture.h"
#include "files/history.h"
#include "objects/object_tables.h"
#include "store/access.h"
#include "view/view_position.h"

namespace vp::test {

// Each case pairs a target with its expected split, and a missing level reads as 1. Quotes let a
// file name hold spaces, and an unclosed quote gives nullopt. Without a dot there is no split, so
// "nodot name" is all file name, while in "my.dir/doc.vrn 2" the dot in the directory does not end
// the name early. A number too large for the level, such as 99999999999, stays in the id.
TEST(JumpTargets, SplitIntoFileLevelAndId) {
    struct Case {
        std::string text;
        std::optional<JumpTarget> want;
    };
    const std::vector<Case> cases = {
        {"doc.vrn", JumpTarget{"doc.vrn", 1, ""}},
        {"doc.vrn 3", JumpTarget{"doc.vrn", 3, ""}},
        {"doc.vrn 3  ", JumpTarget{"doc.vrn", 3, ""}},
        {"doc.vrn 3 Blue Sky", JumpTarget{"doc.vrn", 3, "Blue Sky"}},
        {"doc.vrn Blue Sky", JumpTarget{"doc.vrn", 1, "Blue Sky"}},
        {"doc.vrn 7 Wonders", JumpTarget{"doc.vrn", 7, "Wonders"}},
        {"doc.vrn -2 Down", JumpTarget{"doc.vrn", -2, "Down"}},
        {"\"my doc.vrn\"", JumpTarget{"my doc.vrn", 1, ""}},
        {"\"my doc.vrn\" 2 Idea", JumpTarget{"my doc.vrn", 2, "Idea"}},
        {"dir.d/doc.vrn 2", JumpTarget{"dir.d/doc.vrn", 2, ""}},
        {"my.dir/doc.vrn 2", JumpTarget{"my.dir/doc.vrn", 2, ""}},
        {"nodot name", JumpTarget{"nodot name", 1, ""}},
        {"", JumpTarget{"", 1, ""}},
        {"doc.vrn 99999999999 x", JumpTarget{"doc.vrn", 1, "99999999999 x"}},
        {"\"unclosed.vrn 2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(act_parse_target(c.text), c.want);
    }
}

class JumpsTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        add_object(1, "Start");
        add_object(2, "Blue Sky", 3);
        add_object(3, "Wonders", 7);
        add_object(4, "Only2", 2);
        // Must come after the add_object calls, so that the objects added here do not count as
        // unsaved edits when a test jumps to another document.
        file_clear_document_changed(prog());  // the document as opened
    }
    ViewPosition where() { return view_get_position(prog()); }
    bool act(int32_t code, uint16_t obj, const std::string& target) {
        return act_perform_object_action(prog(), code, obj, target);
    }
};

// A refused target returns false and leaves the view where it was. "Only2" fails because the
// object sits on level 2 while the search starts from level 1; 300 and -251 are refused as levels.
TEST_F(JumpsTest, GotoLevelIdGoesToTheLevelAndTheObject) {
    struct Case {
        std::string target;
        bool ok;
        int32_t level;
    };
    const std::vector<Case> cases = {
        {"", true, 1}, {"5", true, 5}, {"3 Blue Sky", true, 3}, {"7 Wonders", true, 7},
        {"Start", true, 1}, {"Only2", false, 1}, {"300", false, 1}, {"-251", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Back to level 1 before each case, otherwise the level reached by the previous jump would
        // decide the result of a bare id or an empty target.
        prog().services.view->view_set_position(1, 0, 0);
        EXPECT_EQ(act(action_goto_level_id, 1, c.target), c.ok);
        EXPECT_EQ(where().level, c.level);
    }
}

TEST_F(JumpsTest, TwoGosubsStackWithDepthsAndEscapeReturnsOneAtATime) {
    // The offsets 7 and 9 differ from zero, so the check of x at the end shows that the return
    // restores the position and not just the level.
    prog().services.view->view_set_position(1, 7, 9);
    EXPECT_TRUE(act(action_gosub_level_id, 1, "3 Blue Sky"));
    EXPECT_EQ(where().level, 3);
    EXPECT_TRUE(act(action_gosub_level_id, 2, "7"));
    ASSERT_EQ(prog().registry.gosub.size(), 2u);
    // The newest record is first: depth 2, labelled with the id of object 2, from which the second
    // jump was made.
    EXPECT_EQ(prog().registry.gosub.first()->depth, 2);
    EXPECT_EQ(prog().registry.gosub.first()->label, "Blue Sky");
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(window_->windowTitle().toStdString().rfind("Subwindow of: ", 0), 0u);
    send(mid_close_windows);
    EXPECT_EQ(prog().registry.gosub.size(), 1u);
    EXPECT_EQ(where().level, 3);
    send(mid_close_windows);
    EXPECT_TRUE(prog().registry.gosub.empty());
    EXPECT_EQ(where().level, 1);
    EXPECT_EQ(where().x, 7);
}

TEST_F(JumpsTest, OpenSubGoesIntoAnotherDocumentAndEscapeComesBack) {
    const std::string home = current();
    // The appended line puts "Inner" on level 4, which the target "4 Inner" needs to succeed.
    file_write_whole_text(path("sub.vrn"), util_format(new_document_template, {format_release_current}) +
                                               "\nj_(9,\"Inner\",4,30,40,0,12,161,40,1,0,0,\"\")");
    EXPECT_TRUE(act(action_opensub_vornfile, 1, path("sub.vrn") + " 4 Inner"));
    EXPECT_EQ(current(), path("sub.vrn"));
    EXPECT_EQ(where().level, 4);
    ASSERT_EQ(prog().registry.gosub.size(), 1u);
    // The record holds the path of the document left behind, which the return uses to reopen it.
    EXPECT_EQ(prog().registry.gosub.first()->document, home);
    send(mid_close_windows);
    EXPECT_EQ(current(), home);
    EXPECT_EQ(where().level, 1);
    EXPECT_TRUE(prog().registry.gosub.empty());
}

TEST_F(JumpsTest, AReturnWhoseDocumentCannotBeOpenedKeepsItsRecord) {
    prog().registry.gosub.prepend(GosubRec{1, "Start", 1, path("gone.vrn"), 0, 0});
    // The answer is queued before the command, because the question comes up while the return is
    // running.
    boxes().answers.push_back(2);  // "does not exist, create it?" No
    send(mid_close_windows);
    EXPECT_EQ(prog().registry.gosub.size(), 1u);
    EXPECT_NE(current(), path("gone.vrn"));
}

TEST_F(JumpsTest, OpenVornFileWithABadTargetChangesNothing) {
    const std::string home = current();
    // Both calls return true although nothing opens, so the result says nothing about success;
    // only the current document and the empty stack do.
    EXPECT_TRUE(act(action_open_vornfile, 1, "\"unclosed.vrn 2"));
    EXPECT_TRUE(act(action_open_vornfile, 1, "missing-file"));
    EXPECT_EQ(current(), home);
    EXPECT_TRUE(prog().registry.gosub.empty());
}

}  // namespace vp::test
