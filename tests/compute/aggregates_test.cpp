// The aggregates over the inputs of an object: the objects whose drawn
// links end at it, their values, and the weights written on the links.
#include <gtest/gtest.h>

#include <string>

#include "compute/formula_eval.h"
#include "compute_support.h"
#include "formula_tables.h"

namespace vp {
namespace {

class Aggregates : public test::ComputeTest {
protected:
    // Target T with inputs of the given texts, each on a link with the
    // given label.
    uint16_t target_with(const std::vector<std::pair<std::string, std::string>>& inputs) {
        // The inputs are named I1, I2 and so on in list order. An empty label stands for a link
        // without a weight.
        const uint16_t t = object("T", "");
        int n = 0;
        for (const auto& [text, label] : inputs) link(object("I" + std::to_string(++n), text), t, label);
        return t;
    }
};

using test::AggregateCase;

TEST_F(Aggregates, FoldsOverValuedInputs) {
    const uint16_t t = target_with({{"2", ""}, {"4", ""}, {"6", ""}});
    for (const AggregateCase& c : test::aggregates_over_numbers) EXPECT_EQ(value(c.formula, t), c.value) << c.formula;
    EXPECT_TRUE(texts().empty());
}

TEST_F(Aggregates, AnInputWithoutValueCountsButAddsNothing) {
    const uint16_t t = target_with({{"2", ""}, {"4", ""}, {"words", ""}});
    for (const AggregateCase& c : test::aggregates_over_a_word) EXPECT_EQ(value(c.formula, t), c.value) << c.formula;
}

TEST_F(Aggregates, LogicThresholds) {
    // The same 0.5 is too little for and() but enough for or(), so the two do not share a
    // threshold.
    const uint16_t t = target_with({{"0.5", ""}});
    EXPECT_EQ(value("=and()", t), 0.0);
    EXPECT_EQ(value("=or()", t), 1.0);
}

TEST_F(Aggregates, InverseNeedsExactlyOneValuedInput) {
    // The inverse is 1 minus the input: 1 - 0.25 = 0.75.
    const uint16_t one = target_with({{"0.25", ""}});
    EXPECT_EQ(value("=inv()", one), 0.75);
    EXPECT_TRUE(texts().empty());

    // With two inputs the result is still a value, 0, and the box names the object the formula was
    // evaluated for.
    const uint16_t two = object("Two", "");
    link(object("X", "1"), two);
    link(object("Y", "0"), two);
    EXPECT_EQ(value("=inv()", two), 0.0);
    EXPECT_EQ(texts(), std::vector<std::string>{"In Variable Two, must have exactly one input link"});
}

TEST_F(Aggregates, WeightsFromLinkLabels) {
    // A missing label has a different default in each aggregate: wtsum takes 1, giving 3*2 + 5*1 =
    // 11, while sumwt takes 0, giving 2 + 0 = 2.
    const uint16_t t = target_with({{"3", "2"}, {"5", ""}});
    EXPECT_EQ(value("=wtsum()", t), 11.0);
    EXPECT_EQ(value("=sumwt()", t), 2.0);

    const uint16_t u = object("U", "");
    // Blanks and the line break around a number are ignored, and a label may be a formula: 4*2.5 +
    // 1*6 = 16, and the weights add up to 2.5 + 6 = 8.5.
    link(object("P", "4"), u, "  2.5\n");
    link(object("Q", "1"), u, "=2*3");
    EXPECT_EQ(value("=wtsum()", u), 16.0);
    EXPECT_EQ(value("=sumwt()", u), 8.5);
    EXPECT_TRUE(texts().empty());
}

TEST_F(Aggregates, ALabelThatIsNoNumberWeighsTheDefaultWithABoxOnEveryRead) {
    const uint16_t t = target_with({{"3", "abc"}});
    // The label falls back to 1 in wtsum and to 0 in sumwt, so the result is 3*1 + 0 = 3. Each
    // aggregate reads the label itself, hence two boxes.
    EXPECT_EQ(value("=wtsum() + sumwt()", t), 3.0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Label (abc) not numeric", "Label (abc) not numeric"}));
    // Also while the pass is suspended by an earlier error.
    boxes().shown.clear();
    eval_label(prog(), "Reset~", 0);
    eval_label(prog(), "=1/0", t);
    ComputeContext& p = prog();
    // The last argument is the default weight, which comes back for a label that is no number.
    EXPECT_EQ(eval_link_weight(p, "abc", 1.0), 1.0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"In Variable T, div by zero", "Label (abc) not numeric"}));
}

TEST_F(Aggregates, AnErrorInALinkLabelFormulaIsShownAndTheLabelHasNoValue) {
    const uint16_t t = target_with({{"3", "=1/0"}});
    EXPECT_FALSE(value("=wtsum()", t));
    // A label has no object name, so the message carries "(link label)" in its place.
    EXPECT_EQ(texts(), std::vector<std::string>{"In Variable (link label), div by zero"});
    boxes().shown.clear();
    const uint16_t u = object("U", "");
    // An incomplete formula also leaves the label without a value, but unlike the division by zero
    // it shows no box.
    link(object("P", "4"), u, "=2+");
    EXPECT_FALSE(value("=sumwt()", u));
    EXPECT_TRUE(texts().empty());
}

TEST_F(Aggregates, WithoutInputsEachAggregateShowsTheBoxAndGivesItsEmptyValue) {
    const uint16_t t = object("T", "");
    // The empty values are neutral for their folds: any ordinary input is above -1e300 and below
    // 1e300.
    EXPECT_EQ(value("=max()", t), -1e300);
    EXPECT_EQ(value("=min()", t), 1e300);
    EXPECT_EQ(value("=and()", t), 1.0);
    EXPECT_EQ(value("=var()", t), 0.0);
    EXPECT_EQ(texts(), std::vector<std::string>(4, "No links to object"));
    boxes().shown.clear();
    // Both aggregates give 0 and show their own box, then 0/0 adds the division error. The result
    // is 0 here, not a missing value as with a failing label.
    EXPECT_EQ(value("=sum()/count()", t), 0.0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"No links to object", "No links to object",
                                                 "In Variable T, div by zero"}));
    EXPECT_EQ(run_time_error("=ave()", t), rt_err_invalid);
}

TEST_F(Aggregates, OnlyLinksDrawnByTheLastPaintAreInputs) {
    const uint16_t t = object("T", "");
    link(object("Shown", "2"), t);
    // The final false marks the link as not drawn. Were it counted, the sum would be 42 and the
    // count 2.
    link(object("Hidden", "40"), t, "", false);
    EXPECT_EQ(value("=sum()", t), 2.0);
    EXPECT_EQ(value("=count()", t), 1.0);
}

TEST_F(Aggregates, InputFormulasAreComputedOnDemandAndCached) {
    const uint16_t t = object("T", "");
    const uint16_t f = object("F", "=6*7");
    link(f, t);
    // Nothing has computed F before this, so sum() has to evaluate it first: 6*7 + 1 = 43.
    EXPECT_EQ(value("=sum() + 1", t), 43.0);
    ASSERT_TRUE(doc_first_formula(prog().doc, f));
    // The result is cached as text on the formula's record.
    EXPECT_EQ(doc_first_formula(prog().doc, f)->value, "42");
}

}  // namespace
}  // namespace vp
