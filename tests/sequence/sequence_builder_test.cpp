#include <gtest/gtest.h>

#include "objects/object_tables.h"
#include "formats/command_ids.h"
#include "sequence/sequence_builder.h"
#include "sequence_fixture.h"
#include "store/changed_flag.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/current_colour.h"
#include "view/view_events.h"

namespace vp {
namespace {

class RecordingShell : public ShellService {
public:
    bool app_send_menu_command(int32_t id) override {
        commands.push_back(id);
        return true;
    }
    bool act_perform_object_action(int32_t, uint16_t, const std::string&) override { return true; }
    std::vector<int32_t> commands;
};

class SequenceBuilderTest : public test::SequenceTest {
protected:
    SequenceBuilderTest() {
        doc_set_current_colour(prog(), CurrentColour{9, 0x00FF00});
        doc_set_param(prog(), param_seq_direction, 8);  // None: the table order counts
    }
    void start(uint16_t id) { doc_set_param(prog(), param_seq_start_object, id); }
    RecordingShell shell;
    test::ScopedSlot<ShellService> shell_slot{prog().services.shell, &shell};
};

TEST_F(SequenceBuilderTest, ALoneObjectBecomesTheStartObjectAndNumberOne) {
    object(4, 0, 0);
    file_clear_document_changed(prog());
    seq_start(prog());
    EXPECT_EQ(doc_get_param(prog().doc, param_seq_start_object), 4);
    EXPECT_TRUE(file_document_changed(prog()));
    const std::vector<ObjSeqRec> entries = prog().doc.obj_seq.to_vector();
    EXPECT_EQ(entries, (std::vector<ObjSeqRec>{{4, 1, " 1 "}, {0, 0, "0"}}));
    EXPECT_TRUE(shell.commands.empty());
}

TEST_F(SequenceBuilderTest, WithoutAStartObjectTheSettingsOpenAndEarlierEntriesStay) {
    object(1, 0, 0);
    object(2, 1000, 0);
    prog().doc.obj_seq.append(ObjSeqRec{2, 1, " 1 "});
    seq_start(prog());
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"Starting Object not defined"}));
    EXPECT_EQ(shell.commands, (std::vector<int32_t>{mid_sequence_settings}));
    EXPECT_EQ(prog().doc.obj_seq.size(), 1u);
    // A start id naming no object is no start object either.
    start(77);
    seq_start(prog());
    EXPECT_EQ(shell.commands.size(), 2u);
    // An empty document too.
    prog().doc.j.clear();
    seq_start(prog());
    EXPECT_EQ(shell.commands.size(), 3u);
}

TEST_F(SequenceBuilderTest, AChainEndIsJoinedToTheNextChainByATemporaryLink) {
    object(1, 0, 0);       // A
    object(2, 1000, 0);    // B
    object(3, 1100, 50);   // C, within B's window
    object(4, 2500, 0);    // D
    link(1, 2);
    link(3, 4);
    start(1);
    seq_start(prog());
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(temporary_links(), (std::vector<std::pair<uint16_t, uint16_t>>{{2, 3}}));
    const BRec* t = prog().doc.b.last();
    EXPECT_EQ(t->route_style, 4096);
    EXPECT_EQ(t->colour_label_pos, 9u);
    EXPECT_EQ(t->flags, 0);
    EXPECT_EQ(t->label, "");
    // The first entry holds the highest number, the seed stands last.
    EXPECT_EQ(prog().doc.obj_seq.first()->seq_no, 4);
    EXPECT_EQ(*prog().doc.obj_seq.last(), (ObjSeqRec{0, 0, "0"}));
    // A rebuild replaces the temporary links and entries.
    seq_start(prog());
    EXPECT_EQ(temporary_links().size(), 1u);
    EXPECT_EQ(prog().doc.obj_seq.size(), 5u);
}

TEST_F(SequenceBuilderTest, ADashedLinkIsNotFollowedAndGetsNoTemporaryLink) {
    object(1, 0, 0);
    object(2, 100, 0);
    object(3, 0, 100);
    link(1, 2, 1);
    start(1);
    seq_start(prog());
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{1}));
    EXPECT_EQ(temporary_links(), (std::vector<std::pair<uint16_t, uint16_t>>{{2, 3}}));
}

TEST_F(SequenceBuilderTest, DistanceZeroMakesNoTemporaryLinks) {
    object(1, 0, 0);
    object(2, 10, 10);
    doc_set_param(prog(), param_seq_min_distance, -6);
    start(1);
    seq_start(prog());
    EXPECT_TRUE(temporary_links().empty());
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{1}));
}

TEST_F(SequenceBuilderTest, EqualVerticalDistancesPickTheSmallerIdText) {
    object(1, 0, 0);
    object(23, 100, 50);
    object(117, -100, -50);
    start(1);
    seq_start(prog());
    ASSERT_FALSE(temporary_links().empty());
    EXPECT_EQ(temporary_links()[0], (std::pair<uint16_t, uint16_t>{1, 117}));
    // The smallest vertical distance wins over the id.
    prog().doc.b.clear();
    object(5, 250, 10);
    seq_start(prog());
    EXPECT_EQ(temporary_links()[0], (std::pair<uint16_t, uint16_t>{1, 5}));
}

TEST_F(SequenceBuilderTest, ATemporaryLinkNeverClosesACycle) {
    // C -> X -> O: O's only candidate C leads back to O.
    object(1, 5000, 5000);  // start, far away
    object(2, 0, 0);        // O
    object(3, 100, 0);      // C
    object(4, 2000, 2000);  // X
    link(3, 4);
    link(4, 2);
    start(1);
    seq_start(prog());
    for (const auto& [from, to] : temporary_links()) EXPECT_FALSE(from == 2 && to == 3);
}

TEST_F(SequenceBuilderTest, AStartObjectInsideALoopComesAfterTheHeadsAndTheLoopEnds) {
    object(1, 0, 0);        // S
    object(2, 2000, 0);     // T
    object(3, 0, 3000);     // H
    object(4, 2000, 3000);  // X
    link(1, 2);
    link(2, 1);
    link(3, 4);
    start(1);
    seq_start(prog());
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{3, 4, 1, 2}));
}

TEST_F(SequenceBuilderTest, AStartFlaggedNoPrintIsNumberedLast) {
    object(1, 0, 0).flags = obj_flag_no_print_seq;
    object(2, 0, 3000);
    object(3, 2000, 3000);
    object(5, 3000, 0);
    link(1, 5);
    link(2, 3);
    start(1);
    seq_start(prog());
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{2, 3, 1, 5}));
}

TEST_F(SequenceBuilderTest, OnlyTheStartObjectTakesPart) {
    object(1, 0, 0);
    object(2, 100, 0).flags = obj_flag_no_print_seq;
    object(3, 0, 100).colour = 4;
    doc_set_param(prog(), param_seq_selected_colour_only, 1);
    doc_set_param(prog(), param_seq_colour, 7);
    start(1);
    seq_start(prog());
    EXPECT_EQ(prog().doc.obj_seq.to_vector(), (std::vector<ObjSeqRec>{{1, 1, " 1 "}, {0, 0, "0"}}));
}

TEST_F(SequenceBuilderTest, TheFiltersChooseByColourAndLevel) {
    object(1, 0, 0);
    object(2, 2000, 0).colour = 7;
    object(3, 4000, 0, 2);
    link(1, 2);
    link(2, 3);
    start(1);
    doc_set_param(prog(), param_seq_current_level_only, 1);
    seq_start(prog());
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{1, 2}));
    doc_set_param(prog(), param_seq_current_level_only, 0);
    doc_set_param(prog(), param_seq_selected_colour_only, 1);
    doc_set_param(prog(), param_seq_colour, 7);
    seq_start(prog());
    // The start object is numbered whatever its colour; 3 is not reached.
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{1, 2}));
    doc_set_param(prog(), param_seq_selected_colour_only, 2);
    seq_start(prog());
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{1}));
}

TEST_F(SequenceBuilderTest, DirectionNoneKeepsTheOrderApartFromTheStartObject) {
    object(3, 500, 0);
    object(1, -500, 0);
    object(2, 0, 0);
    start(2);
    doc_set_param(prog(), param_seq_min_distance, -6);
    seq_start(prog());
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{2, 3, 1}));
}

TEST_F(SequenceBuilderTest, TheDirectionSortsTheObjectsFirst) {
    struct Case {
        int32_t direction;
        std::vector<uint16_t> order;
    };
    // 1 top left, 2 top right, 3 bottom left, 4 bottom right; start 9 far
    // below the others.
    const std::vector<Case> cases{
        {4, {9, 3, 1, 4, 2}},  // Left to Right; equal keys by id text, descending
        {6, {9, 2, 1, 4, 3}},  // Top to Bot
        {0, {9, 1, 3, 2, 4}},  // LT to RB
    };
    for (const Case& c : cases) {
        prog().doc.j.clear();
        object(4, 1000, -1000);
        object(3, -1000, -1000);
        object(2, 1000, 1000);
        object(1, -1000, 1000);
        object(9, 0, -9000);
        start(9);
        doc_set_param(prog(), param_seq_direction, c.direction);
        doc_set_param(prog(), param_seq_min_distance, -6);
        seq_start(prog());
        EXPECT_EQ(object_order(), c.order) << c.direction;
    }
}

TEST_F(SequenceBuilderTest, PresortKeysAreFiveCharactersAndTheId) {
    EXPECT_EQ(seq_direction_key(-1, 0, 300, 0, 7), " 97007");
    EXPECT_EQ(seq_direction_key(1, 1, 50, 60, 12), "1011012");
    EXPECT_EQ(seq_direction_key(0, 0, 50, 60, 3), "100003");
}

TEST_F(SequenceBuilderTest, AManyBranchedCycleEnds) {
    // Every object links to every other: one head-less knot with the start.
    for (uint16_t id = 1; id <= 30; ++id) object(id, id * 1000, 0);
    for (uint16_t a = 1; a <= 30; ++a)
        for (uint16_t b = 1; b <= 30; ++b)
            if (a != b) link(a, b);
    start(5);
    seq_start(prog());
    EXPECT_EQ(sequence().size(), 30u);
    EXPECT_EQ(sequence().front(), 5);
}

TEST_F(SequenceBuilderTest, TheViewEventShowsRebuildsAndRemoves) {
    object(1, 0, 0);
    object(2, 100, 0);
    start(1);
    // Shown: the temporary links stay.
    menu_check(prog(), mid_sequence_shown, 1);
    view_send(prog(), vev_sequence, 1);
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(temporary_links().size(), 1u);
    // Remove: the entries (the seed too) and the temporary links go.
    view_send(prog(), vev_sequence, 0);
    EXPECT_TRUE(prog().doc.obj_seq.empty());
    EXPECT_TRUE(temporary_links().empty());
    // Built while hidden (an export): the entries stay, the links go.
    menu_check(prog(), mid_sequence_shown, 0);
    view_send(prog(), vev_sequence, 1);
    EXPECT_EQ(sequence(), (std::vector<uint16_t>{1, 2}));
    EXPECT_TRUE(temporary_links().empty());
}

TEST_F(SequenceBuilderTest, BuildingAgainWithoutAChangeGivesTheSamePositionsAndOrder) {
    struct Case {
        int32_t code;
        int32_t direction;
    };
    const Case cases[] = {
        {cluster_ellipse, 8}, {cluster_circle, 8}, {cluster_star, 8}, {cluster_right_tree, 8},
        {cluster_bottom_tree, 8}, {cluster_ellipse, 1}, {cluster_circle, 6}, {cluster_star, 5},
    };
    // Where each object stands, in table order, the sequence entries and the
    // links, as one text.
    const auto state = [this] {
        std::string s = "places";
        for (const JRec& j : prog().doc.j.each())
            s += " " + std::to_string(j.id) + "@" + std::to_string(j.x) + "," + std::to_string(j.y);
        s += "; sequence";
        for (const ObjSeqRec& e : prog().doc.obj_seq.each()) s += " " + std::to_string(e.id) + ":" + std::to_string(e.seq_no);
        s += "; links";
        for (const BRec& b : prog().doc.b.each()) s += " " + std::to_string(b.from) + ">" + std::to_string(b.to);
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cluster " << c.code << ", direction " << c.direction);
        prog().doc.clear();
        prog().objects.objrect.clear();
        doc_set_param(prog(), param_seq_direction, c.direction);
        // A parent with four children around it, one of which has a lone
        // child of its own laid out as an ellipse, and a second cluster of a
        // lone child, as a document read from its file holds them.
        object(1, 1000, 1000);
        doc_set_cluster(prog().doc, 1, c.code);
        const std::pair<int32_t, int32_t> offsets[] = {{173, 100}, {-50, 310}, {-300, -13}, {41, -497}};
        uint16_t id = 10;
        for (auto [dx, dy] : offsets) {
            object(id, 1000 + dx, 1000 + dy);
            link(1, id);
            ++id;
        }
        object(20, 1000 + 41 + 120, 1000 - 497 + 77);
        link(11, 20);
        doc_set_cluster(prog().doc, 11, cluster_ellipse);
        object(2, 3000, 200);
        object(30, 3000 + 100, 200 + 100);
        link(2, 30);
        doc_set_cluster(prog().doc, 2, cluster_ellipse);
        for (const JRec& j : prog().doc.j.to_vector()) drawn(j.id);
        start(1);
        seq_start(prog());
        const std::string first = state();
        // The lone children stay where they were.
        EXPECT_EQ(at(30), (Pnt{3100, 300}));
        EXPECT_EQ(at(20), (Pnt{1161, 580}));
        seq_start(prog());
        EXPECT_EQ(state(), first);
        seq_start(prog());
        EXPECT_EQ(state(), first);
    }
}

}  // namespace
}  // namespace vp
