// Evaluating formulas: values, the evaluation errors and their one report
// per pass, run-time errors, references to other objects, and the
// aggregates over the inputs of an object.
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "compute/critical_path.h"
#include "compute/formula_eval.h"
#include "compute_support.h"
#include "formula_tables.h"
#include "store/access.h"
#include "util/run_time_error.h"

namespace vp {
namespace {

using Formulas = test::ComputeTest;

using test::no_value;
using test::RunTimeCase;
using test::ValueCase;

// The object stands at (30, 40) because the table's "=Xpos + Ypos / 10 + Size" counts on it: 30 +
// 4 + 7 = 41.
TEST_F(Formulas, ValuesAndTheirErrorReports) {
    const uint16_t total = object("Total", "", 30, 40);
    for (const ValueCase& c : test::value_cases) {
        // Boxes pile up from case to case, and the comparison below is with the whole list, so
        // each case has to start with none.
        boxes().shown.clear();
        const std::optional<double> v = value(c.formula, total);
        // Having no value differs from an evaluation error: "=2+" gives an empty optional and no
        // box, while "=5/0" gives 0 together with its box.
        if (c.value == no_value) EXPECT_FALSE(v) << c.formula;
        else EXPECT_EQ(v, std::optional<double>(c.value)) << c.formula;
        if (*c.box) EXPECT_EQ(texts(), std::vector<std::string>{c.box}) << c.formula;
        else EXPECT_TRUE(texts().empty()) << c.formula;
    }
}

// Status 1 means nothing of the line was left over. "=2 3" stops after the 2, so it has status 0
// but still carries the value 2.
TEST_F(Formulas, StatusTellsWhetherTheWholeLineWasUsed) {
    const uint16_t t = object("T", "");
    EXPECT_EQ(eval_label(prog(), "Reset~", 0)->status, 1);
    EXPECT_EQ(eval_label(prog(), "=1+1", t)->status, 1);
    const auto partial = eval_label(prog(), "=2 3", t);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->status, 0);
    EXPECT_EQ(partial->value, 2.0);
}

TEST_F(Formulas, ExpNearItsLimitsAndRandomRanges) {
    const uint16_t t = object("T", "");
    // 699.9 lies just below the limit of 700, where the table expects a box and the value 1. At
    // the lower end exp(-708), about 3.3e-308, is still a normal double, while the table has
    // exp(-709) underflow.
    EXPECT_EQ(value("=exp(699.9)", t), std::exp(699.9));
    EXPECT_NEAR(*value("=exp(-708)", t), 3.3e-308, 0.1e-308);
    std::set<double> drawn;
    // The whole set is compared, so 300 draws must both stay within the range and hit each of its
    // three numbers. A negative argument draws from -2 to 0, and 2.5 below acts as a range of 3.
    for (int i = 0; i < 300; ++i) drawn.insert(*value("=random(-3)", t));
    EXPECT_EQ(drawn, (std::set<double>{-2, -1, 0}));
    drawn.clear();
    for (int i = 0; i < 300; ++i) drawn.insert(*value("=random(2.5)", t));
    EXPECT_EQ(drawn, (std::set<double>{0, 1, 2}));
}

TEST_F(Formulas, FaultsOfRealArithmeticAreRunTimeErrors) {
    const uint16_t t = object("T", "");
    // These faults leave the evaluator as exceptions, not as boxes with a value of 0. An expected
    // error of 0 marks formulas that must not throw, such as "=inf + 1".
    for (const RunTimeCase& c : test::run_time_cases) EXPECT_EQ(run_time_error(c.formula, t), c.error) << c.formula;
    // The current object is given back on the way out.
    EXPECT_FALSE(eval_current_object(prog()));
    EXPECT_TRUE(prog().eval.active.empty());
}

// Halves go towards positive infinity, so -2.5 gives -2. The range is judged after rounding:
// -2147483648.5 rounds up to the smallest 32-bit integer and passes, while -2147483648.6 rounds to
// -2147483649 and throws, as 2147483647.5 does on rounding to 2147483648.
TEST_F(Formulas, ToIntegerRoundsHalvesUpWithinThirtyTwoBits) {
    EXPECT_EQ(eval_to_integer(2.5), 3);
    EXPECT_EQ(eval_to_integer(-2.5), -2);
    EXPECT_EQ(eval_to_integer(2.4999), 2);
    EXPECT_EQ(eval_to_integer(-0.5), 0);
    EXPECT_EQ(eval_to_integer(2147483647.49), 2147483647);
    EXPECT_EQ(eval_to_integer(-2147483648.5), std::numeric_limits<int32_t>::min());
    for (double bad : {2147483647.5, -2147483648.6, std::nan(""), 1e300}) {
        try {
            eval_to_integer(bad);
            // Reached only when the call above did not throw.
            ADD_FAILURE() << bad;
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.number(), rt_err_conversion);
        }
    }
}

TEST_F(Formulas, OnlyTheFirstErrorOfAPassIsShownAndLaterFormulasHaveNoValue) {
    const uint16_t a = object("A", "");
    const uint16_t b = object("B", "");
    // The reset opens the pass. The formulas that follow go straight to eval_label so that they
    // share that pass and its one report.
    eval_label(prog(), "Reset~", 0);
    // The formula that raises the first error still has the value 0. Those after it have none at
    // all, even the faultless "=2", until the next reset.
    EXPECT_EQ(eval_label(prog(), "=1/0", a)->value, 0.0);
    EXPECT_FALSE(eval_label(prog(), "=sqrt(-1)", b));
    EXPECT_FALSE(eval_label(prog(), "=2", b));
    EXPECT_EQ(texts(), std::vector<std::string>{"In Variable A, div by zero"});
    // A reset while suspended starts afresh.
    eval_label(prog(), "Reset~", 0);
    EXPECT_EQ(eval_label(prog(), "=sqrt(-1)", b)->value, 0.0);
    EXPECT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts().back(), "In Variable B, sqrt of neg number");
}

TEST_F(Formulas, ReferencesToOtherObjects) {
    const uint16_t t = object("T", "", 5);
    object("B", "12.5\n\n");
    // Xpos is read from the object that holds the formula: C gives its own 40, not the 5 of T,
    // which refers to it.
    object("C", "=Xpos", 40);
    object("E", "");
    object("F", "abc");
    object("B", "99");  // a second B: the first in document order counts
    object("G", "=2 3");
    EXPECT_EQ(value("=B", t), 12.5);
    EXPECT_EQ(value("=C", t), 40.0);
    EXPECT_EQ(value("=E", t), 0.0);
    EXPECT_TRUE(texts().empty());
    // A text that is no number is reported against T, the object that refers to it. An error
    // inside a referenced formula is reported against that one: "=2 3" names G, and its partial
    // value 2 is still used, giving 3.
    EXPECT_EQ(value("=F", t), 0.0);
    EXPECT_EQ(texts().back(), "In Variable T, variable F not numeric or not exist");
    EXPECT_EQ(value("=G + 1", t), 3.0);
    EXPECT_EQ(texts().back(), "In Variable G, cannot evaluate 2 3");
}

TEST_F(Formulas, AReferencedFormulaGivesTheCurrentObjectBack) {
    const uint16_t a = object("A", "", 1);
    const uint16_t b = object("B", "=Xpos", 2);
    const uint16_t in = object("In", "5");
    link(in, a);
    link(b, in);  // B's input; A's is In
    // B gives its Xpos, 2, and max() then has to look at A's input In, valued 5, which makes 7.
    // Were B still the current object, max() would look at the wrong inputs, and the box expected
    // below would name B instead of A.
    EXPECT_EQ(value("=B + max()", a), 7.0);
    EXPECT_EQ(value("=B + 1/0", a), 2.0);
    EXPECT_EQ(texts().back(), "In Variable A, div by zero");
}

// A cycle leaves no value, unlike other evaluation errors, which give 0. The box names first the
// object whose formula closes the cycle and then the object reached again: from B through C back
// to B, it is C that refers to B.
TEST_F(Formulas, AFormulaThatReachesItselfIsReportedOnceAndHasNoValue) {
    const uint16_t a = object("A", "=A+1");
    EXPECT_FALSE(value("=A+1", a));
    EXPECT_EQ(texts(), std::vector<std::string>{"In Variable A, circular reference to A"});

    boxes().shown.clear();
    const uint16_t b = object("B", "=C * 2");
    object("C", "=B + 1");
    EXPECT_FALSE(value("=C * 2", b));
    EXPECT_EQ(texts(), std::vector<std::string>{"In Variable C, circular reference to B"});
}

TEST_F(Formulas, ACycleThroughInputsIsReportedInTheComputePass) {
    const uint16_t a = object("A", "=sum() + 1");
    const uint16_t b = object("B", "=sum() + 1");
    const uint16_t c = object("C", "3");
    link(a, b);
    link(b, a);
    link(c, a);
    doc_rebuild_formulas(prog());
    ASSERT_EQ(texts().size(), 1u);
    // A comes first in the document, so its sum asks for B, whose own sum asks for A while A is
    // still being computed. C, a plain input of A, plays no part in the cycle.
    EXPECT_EQ(texts()[0], "In Variable B, circular reference to A");
    EXPECT_TRUE(prog().eval.active.empty());
    EXPECT_TRUE(prog().access.evaluating.empty());
}

// The limit concerns nesting within one formula, here 100000 additions. A long chain of references
// between objects is not refused, as the next test shows.
TEST_F(Formulas, AFormulaNestedTooDeeplyIsRefused) {
    const uint16_t t = object("T", "");
    std::string chain = "=1";
    for (int i = 0; i < 100000; ++i) chain += "+1";
    EXPECT_FALSE(value(chain, t));
    EXPECT_EQ(texts(), std::vector<std::string>{"In Variable T, formula nested too deeply"});
}

// The cached value of object id as the compute pass left it.
std::string cached(ComputeContext& p, uint16_t id) {
    const FRec* f = doc_first_formula(p.doc, id);
    return f ? f->value : "none";
}

TEST_F(Formulas, ChainsOfReferencesComputeHoweverLongTheyAre) {
    // A running total of n rows, by name (R1 = R2 + 1, ..., Rn = 1) or
    // through input links (R1 sums R2, ..., Rn is 1): R1 is n.
    struct Case {
        int rows;
        bool by_name;
    };
    // 65535 is the largest id a uint16_t can hold. The row counter is an int because a 16-bit one
    // would wrap to 0 and never end the loop at that length.
    for (const Case c : {Case{70, true}, Case{65535, true}, Case{70, false}, Case{65535, false}}) {
        SCOPED_TRACE(std::to_string(c.rows) + (c.by_name ? " by name" : " through links"));
        prog().doc.clear();
        prog().links.label_pt.clear();
        for (int k = 1; k <= c.rows; ++k) {
            JRec r;
            r.id = uint16_t(k);
            r.id_text = "R" + std::to_string(k);
            r.ext = k == c.rows ? "=1" : c.by_name ? "=R" + std::to_string(k + 1) + " + 1" : "=sum() + 1";
            prog().doc.j.append(r);
            // Row k becomes an input of row k - 1, so the sum in each row finds just the row after
            // it.
            if (!c.by_name && k > 1) link(uint16_t(k), uint16_t(k - 1));
        }
        EXPECT_EQ(value("=R1"), double(c.rows));
        EXPECT_EQ(texts(), std::vector<std::string>{});
        pert_compute(prog(), 1);
        EXPECT_EQ(cached(prog(), 1), doc_format_value(c.rows));
        // The row before the last adds 1 to the last row's 1, whichever way the rows are joined.
        EXPECT_EQ(cached(prog(), uint16_t(c.rows - 1)), "2");
        EXPECT_EQ(texts(), std::vector<std::string>{});
        EXPECT_TRUE(prog().eval.active.empty());
        EXPECT_TRUE(prog().access.evaluating.empty());
    }
}

TEST_F(Formulas, AReferenceSharedWithinAPassIsComputedOnce) {
    // O1 = O2 + O2, ..., O70 = 1: computed anew at each use, O1 would take
    // 2^70 evaluations.
    for (int k = 1; k < 70; ++k)
        object("O" + std::to_string(k), "=O" + std::to_string(k + 1) + " + O" + std::to_string(k + 1));
    object("O70", "=1");
    // O70 is 1 and each object before it doubles the value, so O1 is doubled 69 times. The cache
    // keeps six digits of that, 5.90296e+20, and O68, two doublings from the end, is 4.
    EXPECT_EQ(value("=O1"), std::ldexp(1.0, 69));
    pert_compute(prog(), 1);
    EXPECT_EQ(cached(prog(), 1), "5.90296e+20");
    EXPECT_EQ(cached(prog(), 68), "4");
    EXPECT_TRUE(texts().empty());
}

TEST_F(Formulas, AReferenceWhoseInputWasFirstComputedInItIsComputedAgainWithTheCachedInput) {
    // A refers to R first: R's sum computes its input X on the way, whose
    // value the cache keeps with six digits. B refers to R after that and
    // gets R computed from the cached X, as every later use of X reads it.
    struct Case {
        const char* b;
        const char* cached_b;
    };
    // With the cached input, R is 0.333333 and R*3 is 0.999999, which int() cuts to 0 and which
    // does not equal 1. Reusing the R first computed for A, a full 1/3, would give 1 in all three
    // cases.
    const Case cases[] = {
        {"=R*3", "0.999999"},
        {"=int(R*3)", "0"},
        {"=R*3 = 1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        prog().doc.clear();
        prog().links.label_pt.clear();
        // The order of the objects makes the case: A has to come before X, so that X is first
        // computed inside R and not cached beforehand.
        const uint16_t a = object("A", "=R");
        const uint16_t b = object("B", c.b);
        const uint16_t r = object("R", "=sum()");
        const uint16_t x = object("X", "=1/3");
        link(x, r);
        pert_compute(prog(), 1);
        EXPECT_EQ(cached(prog(), a), "0.333333");
        EXPECT_EQ(cached(prog(), b), c.cached_b);
        EXPECT_EQ(cached(prog(), r), "0.333333");
        EXPECT_EQ(cached(prog(), x), "0.333333");
        EXPECT_TRUE(texts().empty());
    }
}

TEST_F(Formulas, AFormulaThatCanDifferFromUseToUseIsComputedAtEachUse) {
    // Its box is shown at each use: no inputs.
    object("Twice", "=Lonely + Lonely");
    object("Lonely", "=count() + 1");
    EXPECT_EQ(value("=Twice"), 2.0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"No links to object", "No links to object"}));
    // A new number is drawn at each use.
    object("Diff", "=Dice - Dice");
    object("Dice", "=random(1000000000)");
    // A value of Dice shared between its two uses would give exactly 0, while two separate draws
    // from so wide a range practically never agree.
    EXPECT_NE(value("=Diff"), 0.0);
    // An object changed between two evaluations gives its new value.
    object("A", "=B * 2");
    const uint16_t b = object("B", "3");
    EXPECT_EQ(value("=A"), 6.0);
    // The record is copied, altered and put back through doc_set_object, so the second evaluation
    // must read 5 * 2 and not reuse the 6.
    JRec changed = *doc_first_object(prog().doc, b);
    changed.ext = "5";
    doc_set_object(prog(), changed);
    EXPECT_EQ(value("=A"), 10.0);
}

TEST_F(Formulas, ThePlotIndexIsReadAsJ) {
    const uint16_t t = object("T", "");
    EXPECT_EQ(value("=J", t), 0.0);
    point_set_current_j(prog(), 7);
    EXPECT_EQ(value("=J * 2", t), 14.0);
    // Evaluating a formula reads the index without changing it.
    EXPECT_EQ(point_current_j(prog()), 7);
}

TEST_F(Formulas, AGuardedHandlerReportsARunTimeErrorAndAnswersItsFallback) {
    const uint16_t t = object("T", "");
    ASSERT_TRUE(QFile::copy(VORNPAD_DATA_DIR "/error.txt", QString::fromStdString(path("error.txt"))));
    // The product overflows and throws inside the lambda, so has_value() is never reached and the
    // guard answers the fallback, false. The exception ends as a single box instead of leaving the
    // call.
    const bool handled = util_run_guarded([&] { return value("=1e200*1e200", t).has_value(); }, false);
    EXPECT_FALSE(handled);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0], "Run-time error ErrNo=1030 A computed number is too large: it lies beyond the range of real numbers.");
    // The evaluator is left ready for the next event.
    EXPECT_EQ(value("=2*3", t), 6.0);
}

}  // namespace
}  // namespace vp
