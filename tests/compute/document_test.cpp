// A document read from a file: its formula objects, references,
// aggregates over drawn links and one formula that refers to itself.
#include <gtest/gtest.h>

#include <string>

#include "compute/formula_eval.h"
#include "compute_support.h"
#include "files/load.h"
#include "store/access.h"

namespace vp {
namespace {

using FormulaDocument = test::ComputeTest;

TEST_F(FormulaDocument, TheComputePassGivesEveryValueAndReportsTheCycleOnce) {
    ASSERT_TRUE(doc_consult_file(prog(), VORNPAD_FIXTURES "/documents/formulas.vrn"));
    // The links drawn by a paint of level 1.
    for (const BRec& b : prog().doc.b.each()) {
        LabelPtRec d;
        d.from = b.from;
        d.to = b.to;
        prog().links.label_pt.append(d);
    }
    doc_rebuild_formulas(prog());
    auto cached = [&](uint16_t id) -> std::string {
        const FRec* f = doc_first_formula(prog().doc, id);
        return f ? f->value : "none";
    };
    EXPECT_EQ(cached(4), "6");  // A + B, C without value
    EXPECT_EQ(cached(5), "7");  // Total / 2 + B
    EXPECT_EQ(cached(6), "3");  // (2 + 4) / 2
    EXPECT_EQ(cached(7), "none");
    EXPECT_EQ(texts(), std::vector<std::string>{"In Variable Self, circular reference to Self"});
    EXPECT_FALSE(eval_current_object(prog()));
}

}  // namespace
}  // namespace vp
