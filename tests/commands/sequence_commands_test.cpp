/*
 * Sends the sequence commands and Save As to a document of three linked objects and compares the
 * resulting numbering or the written outline. The links decide the order, so a test changes them
 * by adding a link or re-sequencing a marked object and then reads the ids back from the sequence
 * records.
 */
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "files/file_io.h"
#include "formats/command_ids.h"
#include "store/access.h"
#include "store/menu_state.h"
#include "store/params.h"

namespace vp::test {
namespace {

class SequenceCommandsTest : public CommandsTest {
protected:
    // Links 1 to 2 and 2 to 3 and starts the numbering at 1, which gives the plain order 1, 2, 3.
    void SetUp() override {
        CommandsTest::SetUp();
        add_object(1, "Alpha");
        add_object(2, "Beta");
        add_object(3, "Gamma");
        BRec b;
        b.from = 1;
        b.to = 2;
        prog().doc.b.append(b);
        b.from = 2;
        b.to = 3;
        prog().doc.b.append(b);
        doc_set_param(prog(), param_seq_start_object, 1);
    }
    // Object 4 linked from 1 after 2: the order of the links from 1 decides
    // which of them comes first.
    void add_second_child() {
        add_object(4, "Delta");
        BRec b;
        b.from = 1;
        b.to = 4;
        prog().doc.b.append(b);
    }
    // Each id goes in at the front, so the result is the reverse of the record order: records met
    // as 3, 2, 1 give {1, 2, 3}. seq_no only filters out records without a number; its value is
    // not compared.
    std::vector<uint16_t> numbered() {
        std::vector<uint16_t> ids;
        for (const ObjSeqRec& e : prog().doc.obj_seq.each())
            if (e.seq_no > 0) ids.insert(ids.begin(), e.id);
        return ids;
    }
};

TEST_F(SequenceCommandsTest, SeqShowHideNumbersTheObjectsAndTakesTheNumbersAway) {
    send(mid_sequence_shown);
    EXPECT_EQ(menu_is_checked(prog(), mid_sequence_shown), 1);
    EXPECT_EQ(numbered(), (std::vector<uint16_t>{1, 2, 3}));
    send(mid_sequence_shown);
    EXPECT_EQ(menu_is_checked(prog(), mid_sequence_shown), 0);
    EXPECT_TRUE(prog().doc.obj_seq.empty());
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(SequenceCommandsTest, ResequenceMarkedPutsTheMarkedObjectLast) {
    add_second_child();
    send(mid_sequence_shown);
    // The first link from 1 is followed to its end, 2 and then 3, before the second link reaches
    // 4.
    EXPECT_EQ(numbered(), (std::vector<uint16_t>{1, 2, 3, 4}));
    mark(2);
    send(mid_resequence_marked);
    // Object 2 now comes after 4 among the children of 1, and 3 moves along because it hangs on 2.
    EXPECT_EQ(numbered(), (std::vector<uint16_t>{1, 4, 2, 3}));
}

// A shown sequence follows the records after Undo and Redo as after any
// edit: Undo of Re-sequence Marked numbers the objects as before it.
TEST_F(SequenceCommandsTest, AShownSequenceFollowsUndoAndRedoOfResequenceMarked) {
    add_second_child();
    send(mid_sequence_shown);
    // Lets queued work finish before the numbers are read, here and after each later command.
    QCoreApplication::processEvents();
    const std::vector<uint16_t> before = numbered();
    ASSERT_EQ(before, (std::vector<uint16_t>{1, 2, 3, 4}));
    mark(2);
    send(mid_resequence_marked);
    QCoreApplication::processEvents();
    const std::vector<uint16_t> resequenced = numbered();
    ASSERT_EQ(resequenced, (std::vector<uint16_t>{1, 4, 2, 3}));
    send(mid_undo);
    QCoreApplication::processEvents();
    EXPECT_EQ(numbered(), before);
    send(mid_redo);
    QCoreApplication::processEvents();
    EXPECT_EQ(numbered(), resequenced);
}

TEST_F(SequenceCommandsTest, SaveAsWithATxtNameWritesTheOutline) {
    doc_set_value(prog(), value_title, "Greek");
    // The chooser's answer must be ready before the command is sent, because the command asks for
    // the name while it runs.
    choosers_->files = {path("outline.txt")};
    send(mid_save_as);
    const std::string text = file_read_whole(path("outline.txt"));
    // Compares the head of the outline exactly, up to the first line of equals signs; the parts
    // below are only searched for.
    EXPECT_EQ(text.substr(0, text.find("\n===")),
              "TITLE: Greek\nCONTENTS:\n1 Alpha\n2 Beta\n3 Gamma\n");
    EXPECT_NE(text.find("\n1 [Alpha]\n\n2 [Beta]\n\n3 [Gamma]\n\n"), std::string::npos);
    EXPECT_NE(text.find("Vorn File: " + path("index.vrn") + "\n"), std::string::npos);
    // The document keeps its own name.
    EXPECT_EQ(current(), path("index.vrn"));
}

}  // namespace
}  // namespace vp::test
