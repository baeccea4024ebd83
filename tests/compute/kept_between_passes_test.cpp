// What the evaluator keeps from one compute pass to the next: the parsed
// form of each object's formula, while the object stays as it is (an edit,
// an Undo, a Redo or a read of a document makes it parse the formula
// again), the memory of its steps, and, for Undo, the values only when the
// pass changed any.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/critical_path.h"
#include "compute/eval_state.h"
#include "compute/formula_eval.h"
#include "compute_support.h"
#include "store/access.h"
#include "store/edit.h"
#include "store/undo.h"

namespace vp {
namespace {

class KeptBetweenPasses : public test::ComputeTest {
protected:
    // A running total of that many rows by name: R1 = R2 + 1, ..., the last 1.
    void running_total(int rows) {
        for (int k = 1; k <= rows; ++k)
            object("R" + std::to_string(k), k < rows ? "=R" + std::to_string(k + 1) + " + 1" : "=1");
    }
    std::string value_of(uint16_t id) {
        const FRec* f = doc_first_formula(prog().doc, id);
        return f ? f->value : "none";
    }
    std::vector<FRec> values() { return prog().doc.f.to_vector(); }
    size_t parsed() { return prog().eval.parsed.parsed_count(); }
    // The object's text changed and the formulas computed, as one undo
    // step, as an edit computes them (with the object marked while the
    // step is taken).
    void edit(uint16_t id, const std::string& text) {
        prog().registry.marked_obj.append(MarkedIdRec{id});
        {
            UndoStep step(prog());
            JRec j = *doc_first_object(prog().doc, id);
            j.ext = text;
            doc_set_object(prog(), j);
            pert_compute(prog(), 1);
            step.commit("Edit");
        }
        prog().registry.marked_obj.clear();
    }
};

TEST_F(KeptBetweenPasses, AFormulaIsParsedAgainOnlyAfterItsObjectChanged) {
    running_total(200);
    pert_compute(prog(), 1);
    EXPECT_EQ(parsed(), 200u);
    EXPECT_EQ(value_of(1), "200");
    pert_compute(prog(), 1);
    EXPECT_EQ(parsed(), 200u);

    edit(5, "=R6 + 2");
    EXPECT_EQ(parsed(), 201u);
    EXPECT_EQ(value_of(1), "201");

    doc_undo(prog());
    pert_compute(prog(), 1);
    EXPECT_EQ(parsed(), 202u);
    EXPECT_EQ(value_of(1), "200");

    doc_redo(prog());
    pert_compute(prog(), 1);
    EXPECT_EQ(parsed(), 203u);
    EXPECT_EQ(value_of(1), "201");
    EXPECT_TRUE(texts().empty());
}

TEST_F(KeptBetweenPasses, ADocumentReadAfreshHasEachFormulaParsedAgain) {
    running_total(50);
    pert_compute(prog(), 1);
    EXPECT_EQ(parsed(), 50u);
    // The same ids and texts, read again: nothing kept of the forms before
    // answers for them.
    const std::string text = prog().doc.to_text();
    prog().doc.clear();
    prog().doc.read_text(text);
    pert_compute(prog(), 1);
    EXPECT_EQ(parsed(), 100u);
    EXPECT_EQ(value_of(1), "50");
}

TEST_F(KeptBetweenPasses, AnotherTextForAnObjectIsEvaluatedAsItsOwn) {
    const uint16_t t = object("T", "=1+1");
    EXPECT_EQ(value("=2+2", t), 4.0);
    EXPECT_EQ(value("=1+1", t), 2.0);
    EXPECT_EQ(value("=2+2", t), 4.0);
    pert_compute(prog(), 1);
    EXPECT_EQ(value_of(t), "2");
}

TEST_F(KeptBetweenPasses, FormsGivenBackLeaveRoomForTheNextOnes) {
    // Every formula edited between passes, forty times: the forms of the
    // texts before move out of the way, and what the blocks hold stays
    // near what the forms of one pass take.
    const int count = 3000;
    std::vector<uint16_t> ids;
    for (int k = 0; k < count; ++k)
        ids.push_back(object("F" + std::to_string(k), "=(1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10) * 0"));
    pert_compute(prog(), 1);
    const size_t after_one_pass = prog().eval.parsed.bytes_held();
    for (int round = 1; round <= 40; ++round) {
        for (uint16_t id : ids) {
            JRec j = *doc_first_object(prog().doc, id);
            j.ext = "=(1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10) * " + std::to_string(round);
            doc_set_object(prog(), j);
        }
        pert_compute(prog(), 1);
    }
    EXPECT_EQ(value_of(ids[0]), "2200");
    EXPECT_EQ(parsed(), size_t(41 * count));
    EXPECT_LE(prog().eval.parsed.bytes_held(), 2 * after_one_pass + 2 * big_block_bytes);
}

TEST_F(KeptBetweenPasses, ALaterPassTakesNoMoreStepMemory) {
    running_total(20000);
    pert_compute(prog(), 1);
    const size_t blocks = prog().eval.step_memory.blocks();
    EXPECT_GT(blocks, 1u);
    for (int i = 0; i < 3; ++i) pert_compute(prog(), 1);
    EXPECT_EQ(prog().eval.step_memory.blocks(), blocks);
    EXPECT_EQ(value_of(1), "20000");
    EXPECT_EQ(prog().eval.top_step, nullptr);
}

TEST(StepMemory, RoomsGoBackLastInFirstOutAcrossBlocksAndServeAgain) {
    StepMemory m;
    // Rooms of three sizes, so that rooms of each meet a block's end.
    const size_t sizes[] = {48, 80, 136};
    const auto fill = [&] {
        std::vector<std::pair<void*, size_t>> taken;
        for (size_t i = 0; i < 3 * big_block_bytes / 80; ++i) {
            const size_t room = sizes[i % 3];
            taken.emplace_back(m.take(room), room);
        }
        return taken;
    };
    std::vector<std::pair<void*, size_t>> first = fill();
    const size_t blocks = m.blocks();
    EXPECT_GE(blocks, 3u);
    for (size_t i = first.size(); i-- > 0;) m.give_back(first[i].first, first[i].second);
    const std::vector<std::pair<void*, size_t>> second = fill();
    EXPECT_EQ(m.blocks(), blocks);
    EXPECT_EQ(second, first);
    // Half given back and taken again: the same rooms.
    for (size_t i = second.size(); i-- > second.size() / 2;) m.give_back(second[i].first, second[i].second);
    for (size_t i = second.size() / 2; i < second.size(); ++i) EXPECT_EQ(m.take(second[i].second), second[i].first);
    EXPECT_EQ(m.blocks(), blocks);
}

TEST_F(KeptBetweenPasses, APassThatChangesNoValueLeavesTheStepBeforeToBeUndone) {
    const uint16_t a = object("A", "=1+1");
    const uint16_t b = object("B", "=A*2");
    pert_compute(prog(), 1);
    const std::vector<FRec> first = values();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(doc_undo_menu_state(prog().undo, edit_undo), std::optional<std::string>("Recompute"));
    // Nothing changes: no step, and Undo takes back the first pass.
    pert_compute(prog(), 1);
    EXPECT_EQ(values(), first);
    doc_undo(prog());
    EXPECT_TRUE(values().empty());
    doc_redo(prog());
    EXPECT_EQ(values(), first);

    // A value that changes: the step keeps every value as it stood, in its
    // order, and Redo gives back those of the pass.
    JRec j = *doc_first_object(prog().doc, a);
    j.ext = "=5";
    doc_set_object(prog(), j);
    pert_compute(prog(), 1);
    EXPECT_EQ(value_of(b), "10");
    const std::vector<FRec> second = values();
    doc_undo(prog());
    EXPECT_EQ(values(), first);
    doc_redo(prog());
    EXPECT_EQ(values(), second);
}

}  // namespace
}  // namespace vp
