// The access layer: objects, links, shapes, points, clusters, value and
// content caches, and the entry points kept with the store.
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>

#include "fakes/shell.h"
#include "fakes/toolbar.h"
#include "fakes/view.h"
#include "formats/rounding.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/context.h"
#include "store/current_colour.h"
#include "store/export.h"
#include "store/label_evaluator.h"
#include "store/params.h"
#include "store/view_requests.h"
#include "object_builder.h"
#include "test_support.h"

namespace vp {
namespace {

using test::RecordingShell;
using test::RecordingToolbar;
using test::RecordingView;

// Builds a record from fixed values plus the arguments, so two calls with the same arguments give
// equal records. The tests that store an unchanged object rely on that. x follows the id, so
// object 4 stands at (40, 20).
JRec object(uint16_t id, std::string label, int32_t action = 12, std::string ext = "") {
    return test::object(id).label(std::move(label)).at(10 * id, 20).colour(3).action(action, std::move(ext))
        .shape(shape_box).size(15).flags(obj_flag_wordwrap);
}

// Only id, kind and left vary, and the right edge follows at left + 40. Two calls with the same
// kind and left therefore differ in nothing but the id, which is the kind of equality
// doc_add_shape looks for when it replaces a shape.
SRec shape(uint16_t id, int32_t kind, int32_t left) { return SRec{id, kind, 1, 2, 0, left, 50, left + 40, 10}; }

// Lists the ids in stored order, not sorted, so a test can see whether a record was moved to the
// end or left in place.
std::vector<uint16_t> ids(const FactTable<JRec>& t) {
    std::vector<uint16_t> out;
    for (const JRec& r : t.each()) out.push_back(r.id);
    return out;
}

// Evaluates "=<number>" to that number, counting calls; other texts fail.
class CountingEvaluator : public LabelEvaluator {
public:
    // The text "Reset~" with object 0 is the start signal of a rebuild. It is counted in resets
    // and not in calls, so a test can tell a restart from an evaluation.
    std::optional<LabelValue> eval_label(const std::string& text, uint16_t obj_id) override {
        if (text == "Reset~" && obj_id == 0) {
            ++resets;
            if (fail_reset) return std::nullopt;
            return LabelValue{};
        }
        ++calls;
        // The hook runs after the call is counted and before the value is read. A hook that asks
        // for a value again therefore finds calls at 1 the first time round.
        if (hook) hook(obj_id);
        // Drops the leading "=", so "=2.5" is read as "2.5". The text must hold at least one
        // character, since substr(1) throws on an empty one.
        auto v = doc_read_value_text(std::string_view(text).substr(1));
        if (!v) return std::nullopt;
        return LabelValue{*v, 1};
    }
    int calls = 0, resets = 0;
    bool fail_reset = false;
    std::function<void(uint16_t)> hook;
};

class AccessTest : public test::ContextTest<StoreContext> {
protected:
    Document& doc() { return prog().doc; }
    bool changed() { return file_document_changed(prog()); }
    // Appends straight to the list, without going through doc_set_object. The id is kept as given
    // and a second record with the same id is possible, so tests that reuse an id clear the list
    // first.
    void add(const JRec& r) { doc().j.append(r); }
    // The document as built so far is the one in its file.
    void opened() { file_clear_document_changed(prog()); }
};

// ---- objects

TEST_F(AccessTest, ObjectZeroIsANewObject) {
    // Id 0 stands for an object still to be created. It is answered with a default record whose
    // flags are 0x0001, while an id that is not in the list gives no value.
    JRec expected;
    expected.flags = 0x0001;
    EXPECT_EQ(doc_get_object(doc(), 0), expected);
    add(object(4, "A"));
    EXPECT_EQ(doc_get_object(doc(), 4)->id_text, "A");
    doc().j.remove_first([](const JRec& r) { return r.id == 4; });
    EXPECT_EQ(doc_get_object(doc(), 4), std::nullopt);
    EXPECT_EQ(doc_get_object_text(doc(), 4), std::nullopt);
    EXPECT_EQ(doc_get_object_ext(doc(), 4), std::nullopt);
}

TEST_F(AccessTest, SetObjectWithTheStoredValuesChangesNothing) {
    add(object(1, "A"));
    add(object(2, "B"));
    opened();
    EXPECT_TRUE(doc_set_object(prog(), object(1, "A")));
    // The order shows that the record was not rewritten: a real change would have moved object 1
    // behind object 2.
    EXPECT_EQ(ids(doc().j), (std::vector<uint16_t>{1, 2}));
    EXPECT_FALSE(changed());
}

TEST_F(AccessTest, SetObjectWithAChangeMovesItToTheEnd) {
    RecordingToolbar toolbar;
    toolbar.follow(prog());
    add(object(1, "A"));
    add(object(2, "B"));
    doc().drop_text.append(DropTextRec{1, "old"});
    opened();
    // Zeroed after the setup, so that only the refresh caused by doc_set_object is counted.
    toolbar.refreshes = 0;
    JRec recoloured = object(1, "A");
    recoloured.colour = 9;
    EXPECT_TRUE(doc_set_object(prog(), recoloured));
    EXPECT_EQ(ids(doc().j), (std::vector<uint16_t>{2, 1}));
    EXPECT_EQ(doc_get_object(doc(), 1)->colour, 9);
    EXPECT_TRUE(changed());
    QCoreApplication::processEvents();  // the toolbar hears once the event is over
    EXPECT_EQ(toolbar.refreshes, 1);
    // Rewriting the object also drops its cached text, which may no longer match the new record.
    EXPECT_TRUE(doc().drop_text.empty());
}

TEST_F(AccessTest, SetObjectOfAMissingIdFailsAndChangesNothing) {
    EXPECT_FALSE(doc_set_object(prog(), object(7, "A")));
    EXPECT_TRUE(doc().j.empty());
    EXPECT_FALSE(changed());
}

TEST_F(AccessTest, NewObjectsGetConsecutiveIdsAtTheEnd) {
    RecordingToolbar toolbar;
    toolbar.follow(prog());
    add(object(40, "old"));
    // The id stays 0 after the first call, because the new id is not written back into the
    // caller's record. If it were, the second call would find object 41 unchanged and the list
    // would end at 41 instead of 42.
    JRec fresh = object(0, "new");
    EXPECT_TRUE(doc_set_object(prog(), fresh));
    EXPECT_TRUE(doc_set_object(prog(), fresh));
    EXPECT_EQ(ids(doc().j), (std::vector<uint16_t>{40, 41, 42}));
    EXPECT_EQ(doc_get_object(doc(), 42)->id_text, "new");
    EXPECT_TRUE(changed());
    EXPECT_EQ(toolbar.refreshes, 0);  // a new object sets the flag only
}

// The first match in list order wins, not the lowest id: object 3 was added before object 1 and is
// the one found.
TEST_F(AccessTest, FindObjectByTextTakesTheFirstAndKeepsCase) {
    add(object(3, "Plan"));
    add(object(1, "Plan"));
    EXPECT_EQ(doc_find_object_by_text(doc(), "Plan")->id, 3);
    EXPECT_EQ(doc_find_object_by_text(doc(), "plan"), std::nullopt);
}

// ---- links, shapes, clusters

TEST_F(AccessTest, ReplaceLinkTurnsALinkAroundAtTheEnd) {
    doc().b.append(BRec{1, 2, 0, 0, 3, 0, "ab"});
    doc().b.append(BRec{2, 3, 0, 0, 3, 0, "bc"});
    // The pair 1, 2 selects the old link, and the new record may have other ends. The old record
    // is removed and the new one appended, so the link from 2 to 3 moves up to first place.
    EXPECT_TRUE(doc_replace_link(prog(), 1, 2, BRec{2, 1, 1, 0, 3, 0, "ba"}));
    std::vector<BRec> expected{{2, 3, 0, 0, 3, 0, "bc"}, {2, 1, 1, 0, 3, 0, "ba"}};
    EXPECT_EQ(doc().b.to_vector(), expected);
    EXPECT_EQ(doc_get_link(doc(), 1, 2), std::nullopt);
    EXPECT_EQ(doc_get_link(doc(), 2, 1)->label, "ba");
    EXPECT_TRUE(changed());

    file_clear_document_changed(prog());
    // No link runs from 5 to 6, so nothing is replaced. The new record is not added in its place
    // either, and the document stays unchanged.
    EXPECT_FALSE(doc_replace_link(prog(), 5, 6, BRec{5, 6, 0, 0, 0, 0, ""}));
    EXPECT_FALSE(changed());
    EXPECT_EQ(doc().b.size(), 2u);
}

TEST_F(AccessTest, LinkGeneratorsFollowListOrder) {
    doc().b.append(BRec{1, 3, 0, 0, 0, 0, "x"});
    doc().b.append(BRec{2, 1, 0, 0, 0, 0, "y"});
    doc().b.append(BRec{1, 2, 0, 0, 0, 0, "z"});
    std::vector<uint16_t> targets;
    // Only links that start at object 1 are given. The link from 2 to 1 ends there and is passed
    // over, and the targets come as 3, 2 because they are not sorted.
    for (const BRec& b : doc_each_link_target(doc(), 1)) targets.push_back(b.to);
    EXPECT_EQ(targets, (std::vector<uint16_t>{3, 2}));
}

TEST_F(AccessTest, NewShapeReplacesAnEqualShapeAtTheFront) {
    doc().s.append(shape(2, 1, 0));
    doc().s.append(shape(3, 3, 100));
    // Id 0 asks for a new shape, which takes the next id after the highest one, 3, and becomes 4.
    // The stored shape 3 has the same values apart from its id, so it is removed and the count
    // stays at two.
    EXPECT_TRUE(doc_add_shape(prog(), shape(0, 3, 100)));
    auto all = doc().s.to_vector();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], shape(4, 3, 100));
    EXPECT_EQ(all[1], shape(2, 1, 0));
    EXPECT_TRUE(doc_add_shape(prog(), shape(0, 3, 100)));
    all = doc().s.to_vector();
    ASSERT_EQ(all.size(), 2u);
    // The same step again: the equal shape is now number 4, so it gives way to number 5.
    EXPECT_EQ(all[0], shape(5, 3, 100));
}

TEST_F(AccessTest, ChangedShapeMovesToTheFrontGroupMembersStay) {
    doc().s.append(shape(2, 1, 0));
    doc().s.append(shape(7, 1, 10));
    doc().s.append(shape(7, 3, 20));
    // Two records share id 7. Only the first of them is replaced and moved to the front, while the
    // second keeps its values and its place behind shape 2.
    EXPECT_TRUE(doc_add_shape(prog(), shape(7, 4, 30)));
    auto all = doc().s.to_vector();
    EXPECT_EQ(all, (std::vector<SRec>{shape(7, 4, 30), shape(2, 1, 0), shape(7, 3, 20)}));
    // Looking up a shared id gives the first record in the list, which is the one just changed.
    EXPECT_EQ(doc_get_shape(doc(), 7), shape(7, 4, 30));

    file_clear_document_changed(prog());
    // An id other than 0 must already be in the list. An unknown one is refused and no shape is
    // added.
    EXPECT_FALSE(doc_add_shape(prog(), shape(9, 1, 0)));
    EXPECT_FALSE(changed());
    EXPECT_EQ(doc_get_shape(doc(), 9), std::nullopt);
}

// An object has at most one cluster record, so setting 3 and then 7 leaves just the 7. Code 0
// means no cluster: it is never stored, and it is also the answer for an object without a record.
// None of these calls sets the changed flag.
TEST_F(AccessTest, ClusterCodeZeroRemovesTheRecord) {
    doc_set_cluster(doc(), 5, 3);
    doc_set_cluster(doc(), 5, 7);
    EXPECT_EQ(doc().c.to_vector(), (std::vector<CRec>{{5, 7}}));
    EXPECT_EQ(doc_get_cluster(doc(), 5), 7);
    doc_set_cluster(doc(), 5, 0);
    EXPECT_TRUE(doc().c.empty());
    EXPECT_EQ(doc_get_cluster(doc(), 5), 0);
    EXPECT_EQ(doc_get_cluster(doc(), 99), 0);
    EXPECT_FALSE(changed());
}

// ---- points

TEST_F(AccessTest, PointsAreAddedAtTheFrontAndDeletedFirstFirst) {
    doc_add_point(doc(), 1, 5, 5, 2, 0x00FF00);
    // Lies on the same spot as the first point. Since new points go to the front, this one is
    // found first and deleted first.
    doc_add_point(doc(), 1, 5, 5, 3, 0x0000FF);
    EXPECT_EQ(doc().xy.first()->shape, 3);
    auto gone = doc_delete_point(doc(), 1, 5, 5);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->shape, 3);
    EXPECT_EQ(gone->colour, 0x0000FF);
    EXPECT_EQ(doc().xy.size(), 1u);
    EXPECT_TRUE(changed());  // the point the document now holds
    opened();
    // The level is part of the match: the remaining point lies at (5, 5) on level 1, so asking on
    // level 2 finds nothing and changes nothing.
    EXPECT_EQ(doc_delete_point(doc(), 2, 5, 5), std::nullopt);
    EXPECT_FALSE(changed());
}

TEST_F(AccessTest, ClearPointsSelectsBySymbolAndColourOnEveryLevel) {
    RecordingToolbar toolbar;
    // Colour mode 1 compares the points with this colour, so the current colour has to be 0x0000FF
    // for the counts below.
    doc_set_current_colour(prog(), CurrentColour{4, 0x0000FF});
    toolbar.follow(prog());
    struct Case {
        int32_t shape_sel, colour_mode;
        size_t left;
    };
    // Selector 0 takes every symbol and 2 only symbol 2; mode 0 takes every colour and 1 only the
    // current one. Of the four points, {0, 1} removes the two in 0x0000FF and leaves 2, {2, 0}
    // removes the two with symbol 2 and leaves 2, and {2, 1} removes only the first and leaves 3.
    // The levels differ from point to point and play no part.
    for (Case c : {Case{0, 0, 0}, {0, 1, 2}, {2, 0, 2}, {2, 1, 3}}) {
        doc().xy.clear();
        doc_add_point(doc(), 1, 0, 0, 2, 0x0000FF);
        doc_add_point(doc(), -3, 0, 0, 2, 0x00FF00);
        doc_add_point(doc(), 7, 0, 0, 5, 0x0000FF);
        doc_add_point(doc(), 2, 0, 0, 5, 0x00FF00);
        EXPECT_TRUE(doc_replot_points(prog(), c.shape_sel, c.colour_mode));
        EXPECT_EQ(doc().xy.size(), c.left) << c.shape_sel << "/" << c.colour_mode;
    }
    opened();
    // Mode 2 is refused before any point is touched, so the three points left by the last case are
    // still there.
    EXPECT_FALSE(doc_replot_points(prog(), 0, 2));
    EXPECT_EQ(doc().xy.size(), 3u);
    EXPECT_FALSE(changed());
}

// ---- value objects

TEST_F(AccessTest, PlainNumberValues) {
    struct Case {
        int32_t action;
        const char* ext;
        std::optional<double> value;
        const char* cached;
    };
    // Actions 0 and 34 can carry a value, 12 and 42 give none even for "12". Newlines at the end
    // are cut before the text is read and cached, but blanks are kept, so "12  " is cached as it
    // stands. In "12\r\n\n" the cut stops at the carriage return, and the "12\r" that is left is
    // no number. A null cached text means that nothing may be stored.
    const Case cases[] = {
        {0, "12\n\n", 12.0, "12"},
        {34, "1", 1.0, "1"},
        {0, "-2.5e3", -2500.0, "-2.5e3"},
        {0, "12  ", 12.0, "12  "},
        {0, "12 apples", std::nullopt, nullptr},
        {0, "12\r\n\n", std::nullopt, nullptr},
        {0, " 12", std::nullopt, nullptr},
        {0, "", std::nullopt, nullptr},
        {0, "\n", std::nullopt, nullptr},
        {12, "12", std::nullopt, nullptr},
        {42, "12", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        // Each case uses object 1 again. A value cached by the case before would otherwise answer
        // for it.
        doc().j.clear();
        doc().f.clear();
        add(object(1, "v", c.action, c.ext));
        EXPECT_EQ(doc_get_object_formula(prog(), 1), c.value) << c.ext;
        if (c.cached) {
            EXPECT_EQ(doc().f.to_vector(), (std::vector<FRec>{{1, c.cached}})) << c.ext;
        } else {
            EXPECT_TRUE(doc().f.empty()) << c.ext;
        }
    }
    EXPECT_EQ(doc_get_object_formula(prog(), 99), std::nullopt);
}

TEST_F(AccessTest, ComputingAValueMarksTheDocumentChanged) {
    RecordingToolbar toolbar;
    toolbar.follow(prog());
    add(object(1, "v", 0, "4"));
    opened();
    toolbar.refreshes = 0;
    // The computed value is stored in the document's own list, and that write is what sets the
    // flag. The second reading below writes nothing and leaves the flag clear.
    ASSERT_TRUE(doc_get_object_formula(prog(), 1));
    EXPECT_TRUE(changed());
    QCoreApplication::processEvents();
    EXPECT_EQ(toolbar.refreshes, 1);
    file_clear_document_changed(prog());
    ASSERT_TRUE(doc_get_object_formula(prog(), 1));  // from the cache
    EXPECT_FALSE(changed());
}

TEST_F(AccessTest, FormulaIsEvaluatedOnceThenAnsweredFromTheCache) {
    CountingEvaluator eval;
    prog().services.evaluator = &eval;
    add(object(1, "f", 34, "=2.5"));
    add(object(2, "n", 0, "3"));
    // Object 2 is computed first, so that its cached value is pushed back when the value of object
    // 1 goes to the front.
    doc_get_object_formula(prog(), 2);
    EXPECT_EQ(doc_get_object_formula(prog(), 1), 2.5);
    EXPECT_EQ(doc_get_object_formula(prog(), 1), 2.5);
    EXPECT_EQ(eval.calls, 1);
    // Newly cached values go to the front.
    EXPECT_EQ(doc().f.to_vector(), (std::vector<FRec>{{1, "2.5"}, {2, "3"}}));
    // Forgetting the value leaves the object alone, but the next reading has to evaluate again and
    // calls goes from 1 to 2.
    doc_forget_formula(doc(), 1);
    EXPECT_EQ(doc_get_object_formula(prog(), 1), 2.5);
    EXPECT_EQ(eval.calls, 2);
}

TEST_F(AccessTest, FormulaWithoutEvaluationGivesNoValue) {
    add(object(1, "f", 0, "=2"));
    EXPECT_EQ(doc_get_object_formula(prog(), 1), std::nullopt);  // no evaluator
    CountingEvaluator eval;
    prog().services.evaluator = &eval;
    // Without this there would be two records with id 1, and the earlier "=2" would be found
    // instead of "=oops".
    doc().j.clear();
    add(object(1, "f", 0, "=oops"));
    opened();
    EXPECT_EQ(doc_get_object_formula(prog(), 1), std::nullopt);
    // A failed evaluation is not cached, so a later reading tries again, and the document does not
    // count as changed.
    EXPECT_TRUE(doc().f.empty());
    EXPECT_FALSE(changed());
}

TEST_F(AccessTest, CachedTextThatIsNoNumberGivesNoValue) {
    add(object(1, "v", 0, "5"));
    doc().f.append(FRec{1, "five"});
    // The cached text takes precedence even though the object itself would give 5. A text that
    // cannot be read gives no value and is not recomputed.
    EXPECT_EQ(doc_get_object_formula(prog(), 1), std::nullopt);
    doc().f.clear();
    doc().f.append(FRec{1, "1e+20 "});
    EXPECT_EQ(doc_get_object_formula(prog(), 1), 1e20);
}

TEST_F(AccessTest, FormulaReachingItsOwnObjectEndsWithoutValue) {
    CountingEvaluator eval;
    prog().services.evaluator = &eval;
    add(object(1, "f", 0, "=7"));
    // Starts as 0.0, so an empty result can only come from the inner call having run and found no
    // value.
    std::optional<double> inner = 0.0;
    eval.hook = [&](uint16_t id) {
        // Asks for the value of the same object while it is still being evaluated. Without the
        // check on calls, the hook could call itself without end if the inner reading reached the
        // evaluator.
        if (eval.calls == 1) inner = doc_get_object_formula(prog(), id);
    };
    EXPECT_EQ(doc_get_object_formula(prog(), 1), 7.0);
    EXPECT_EQ(inner, std::nullopt);
    EXPECT_EQ(doc().f.to_vector(), (std::vector<FRec>{{1, "7"}}));
}

TEST_F(AccessTest, OneCachedValuePerObjectWhenTheEvaluationCachedItToo) {
    CountingEvaluator eval;
    prog().services.evaluator = &eval;
    add(object(1, "f", 0, "=7"));
    // Acts as an evaluation that has already cached a value for the object. The outer call then
    // has to replace the "6" with its own "7", not add a second record.
    eval.hook = [&](uint16_t id) { doc().f.prepend(FRec{id, "6"}); };
    EXPECT_EQ(doc_get_object_formula(prog(), 1), 7.0);
    EXPECT_EQ(doc().f.to_vector(), (std::vector<FRec>{{1, "7"}}));
}

TEST_F(AccessTest, ValueTextsInGeneralFormat) {
    struct Case {
        double value;
        const char* text;
    };
    // Six significant digits are kept, so 0.1 + 0.2 loses its rounding error and 1234567 becomes
    // 1.23457e+06. Small numbers turn to an exponent below 0.0001, which is why 0.0001 and 1e-5
    // look different.
    for (Case c : {Case{12.0, "12"}, {2.5, "2.5"}, {0.1 + 0.2, "0.3"}, {1234567.0, "1.23457e+06"},
                   {1e20, "1e+20"}, {-0.0001, "-0.0001"}, {1e-5, "1e-05"}})
        EXPECT_EQ(doc_format_value(c.value), c.text);
}

TEST_F(AccessTest, RebuildRecomputesEveryValue) {
    CountingEvaluator eval;
    prog().services.evaluator = &eval;
    add(object(1, "f", 0, "=3"));
    add(object(2, "n", 0, "4"));
    add(object(3, "t", 12, "text"));
    doc().f.append(FRec{1, "99"});
    doc().f.append(FRec{9, "1"});  // of an object deleted meanwhile
    doc_rebuild_formulas(prog());
    EXPECT_EQ(eval.resets, 1);
    // The old "99" is replaced, and the value of object 9 is gone because no such object exists.
    // The objects are computed in list order and each value goes to the front, so 2 stands before
    // 1; object 3 has no value.
    EXPECT_EQ(doc().f.to_vector(), (std::vector<FRec>{{2, "4"}, {1, "3"}}));
    EXPECT_TRUE(changed());
}

// The evaluator must have started before the old values are dropped. With no evaluator, or one
// that fails its reset, the cache is therefore kept as it was.
TEST_F(AccessTest, RebuildKeepsTheCacheWhenTheEvaluatorCannotStart) {
    add(object(1, "f", 0, "=3"));
    doc().f.append(FRec{1, "99"});
    doc_rebuild_formulas(prog());  // no evaluator
    EXPECT_EQ(doc().f.to_vector(), (std::vector<FRec>{{1, "99"}}));
    EXPECT_TRUE(changed());
    CountingEvaluator eval;
    eval.fail_reset = true;
    prog().services.evaluator = &eval;
    doc_rebuild_formulas(prog());
    EXPECT_EQ(doc().f.to_vector(), (std::vector<FRec>{{1, "99"}}));
    // After a failed reset no object is evaluated at all.
    EXPECT_EQ(eval.calls, 0);
}

TEST_F(AccessTest, AutoRecomputeOnlyWhenComputationIsAutomatic) {
    RecordingShell shell;
    prog().services.shell = &shell;
    doc_auto_recompute(prog());
    EXPECT_EQ(shell.commands, (std::vector<int32_t>{10906}));
    doc_set_param(prog(), param_compute_manual, 1);
    doc_auto_recompute(prog());
    // The count is still 1: with the parameter set to 1, the second call sends no command.
    EXPECT_EQ(shell.commands.size(), 1u);
}

TEST_F(AccessTest, RunObjectActionPassesCodeAndExt) {
    add(object(5, "go", 11, "Level 3"));
    EXPECT_FALSE(doc_run_object_action(prog(), 5));  // no shell to perform it
    RecordingShell shell;
    prog().services.shell = &shell;
    EXPECT_TRUE(doc_run_object_action(prog(), 5));
    // The shell receives the action code, the object id and the ext text unchanged. Object 6 does
    // not exist, so the next call fails even with a shell present.
    EXPECT_EQ(shell.actions, (std::vector<RecordingShell::Action>{{11, 5, "Level 3"}}));
    EXPECT_FALSE(doc_run_object_action(prog(), 6));
}

// ---- content texts

TEST_F(AccessTest, RichTextIsConvertedOnceUntilTheObjectIsRewritten) {
    add(object(1, "r", 42, "{\\rtf1 x\\par y}"));
    EXPECT_EQ(doc_get_object_content(prog(), 1), "x\ny");
    ASSERT_EQ(doc().drop_text.size(), 1u);
    // The second reading takes the cached text.
    DropTextRec cached = *doc().drop_text.first();
    doc().drop_text.clear();
    // Swaps the cached text for one that the conversion could not give. Reading "cached" back
    // proves that the rich text was not converted again.
    doc().drop_text.append(DropTextRec{cached.id, "cached"});
    EXPECT_EQ(doc_get_object_content(prog(), 1), "cached");
    JRec moved = object(1, "r", 42, "{\\rtf1 x\\par y}");
    // Only the position changes, yet the cached text is dropped with the rewrite, so the next
    // reading converts again and gives "x\ny".
    moved.x = 500;
    ASSERT_TRUE(doc_set_object(prog(), moved));
    EXPECT_EQ(doc_get_object_content(prog(), 1), "x\ny");
    EXPECT_EQ(doc().drop_text.size(), 1u);
}

TEST_F(AccessTest, ContentOfOtherObjectsIsTheirExt) {
    add(object(1, "t", 0, "hello\n"));
    // The text comes back exactly as stored, final newline included, and nothing is cached since
    // no conversion took place.
    EXPECT_EQ(doc_get_object_content(prog(), 1), "hello\n");
    EXPECT_EQ(doc_get_object_content(prog(), 2), std::nullopt);
    EXPECT_TRUE(doc().drop_text.empty());
}

TEST_F(AccessTest, RichTextIsReadWithoutAnyWindow) {
    // The store converts the rich text itself: no text window is needed.
    add(object(1, "r", 42, "{\\rtf1 plain {\\b bold}\\par second}"));
    // The braces and control words vanish together with the blank that ends each word, while the
    // par word becomes a newline.
    EXPECT_EQ(doc_get_object_content(prog(), 1), "plain bold\nsecond");
    EXPECT_EQ(doc_get_object_content(prog(), 2), std::nullopt);
}

// ---- view entry points

TEST_F(AccessTest, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int32_t a, b, c, result;
    };
    // 5 * 1 / 2 is 2.5 and gives 3, and the negative case gives -3. The product may exceed 32
    // bits, as 2000000000 * 2 does, as long as the quotient fits again. A quotient that does not
    // fit, such as 4000000000, and a divisor of 0 both give -1.
    for (Case c : {Case{5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 640, 1280, 4}, {-7, 640, 1280, -4}, {5, 1, -2, -3},
                   {100, 97, 100, 97}, {2000000000, 2, 2, 2000000000}, {2000000000, 4, 2, -1}, {1, 1, 0, -1}})
        EXPECT_EQ(mul_div(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST_F(AccessTest, ScrollOffsetsCountInScreenWidthUnits) {
    // Each offset is multiplied by 640 and divided by the screen width: 300 gives 150, and -101
    // gives -50.5, rounded to -51.
    EXPECT_EQ(view_scroll_offsets(300, -101, 1280), std::make_pair(150, -51));
    EXPECT_EQ(view_scroll_offsets(640, 0, 640), std::make_pair(640, 0));
}

TEST_F(AccessTest, GotoPointScrollsToTheDeviceOffset) {
    view_goto_point(prog(), 100, 50, 3);  // no view: nothing to do
    EXPECT_FALSE(view_set_focus(prog()));
    RecordingView view;
    // Device pixels are twice the diagram units, Y downward, origin at (30, 400).
    view.to_device = [](QPoint p) { return QPoint(30 + 2 * p.x(), 400 - 2 * p.y()); };
    prog().services.view = &view;
    prog().services.drawing = &view;
    EXPECT_TRUE(view_set_focus(prog()));
    // Read from the running screen, because the expected offsets depend on its width and that
    // differs between platforms.
    int32_t width = QGuiApplication::primaryScreen()->geometry().width();
    view_goto_point(prog(), 100, 50, 3);
    EXPECT_EQ(view.pos.level, 3);
    // The point (100, 50) maps to (230, 300) and the origin to (30, 400). The scroll position is
    // the difference, 200 and -100, scaled to the screen width.
    EXPECT_EQ(view.pos.x, mul_div(200, 640, width));
    EXPECT_EQ(view.pos.y, mul_div(-100, 640, width));
}

// Zooms in hundredths of a percent, as the view stores them.
TEST_F(AccessTest, FitZoomTakesTheTighterAxisLessThreePercent) {
    struct Case {
        int32_t zoom, vh, vw, eh, ew, result;
    };
    // The zoom is scaled by vh / eh and vw / ew, and the smaller result counts. In the first case
    // these are 2 and 0.5, so 10000 becomes 5000, less 3 percent 4850, rounded to a whole percent
    // 4900. An extent of 0 leaves its axis out, and with both at 0 the zoom stays as it is.
    for (Case c : {Case{10000, 400, 800, 200, 1600, 4900}, {10000, 400, 800, 800, 400, 4900},
                   {5000, 300, 300, 300, 300, 4900}, {10000, 400, 800, 0, 400, 19400}, {10000, 400, 800, 0, 0, 10000},
                   // At a few percent the fit stays within the whole zoom that fits: 4.54 % gives 4.
                   {10000, 620, 880, 9000, 19375, 400}, {10000, 700, 1000, 9000, 38500, 200},
                   {10000, 700, 1000, 9000, 33000, 300},
                   // What does not fit at 1 % is fitted in hundredths, less 3 %, truncated, down to
                   // 0.1 %; what fits at 1.08 % still takes 1 %.
                   {10000, 700, 1000, 65000, 1000, 100}, {10000, 700, 1000, 75000, 1000, 90},
                   {10000, 700, 1000, 93750, 133600, 72}, {65, 700, 1000, 500, 651, 88},
                   {100, 10, 10, 1000, 1000, 10}, {10000, 700, 1000, 9000000, 1000, 10}})
        EXPECT_EQ(view_fit_zoom(c.zoom, c.vh, c.vw, c.eh, c.ew), c.result) << c.eh << "x" << c.ew;
}

TEST_F(AccessTest, ZoomToExtentCentresTheRectangle) {
    RecordingView view;
    // Device pixels are twice the diagram units, Y downward, origin at (30, 400).
    view.to_device = [](QPoint p) { return QPoint(30 + 2 * p.x(), 400 - 2 * p.y()); };
    prog().services.view = &view;
    prog().services.drawing = &view;
    view.pos.level = 2;
    view_zoom_to_extent(prog(), -100, 300, 101, 100, 400, 800, 200, 201);
    // The height ratio 400 / 200 is tighter than 800 / 201, so the zoom is 200 less 3 percent,
    // here in whole percent.
    EXPECT_EQ(view.pos.zoom_percent, 194);
    EXPECT_EQ(view.pos.level, 2);
    int32_t width = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(view.pos.x, mul_div(0, 640, width));  // (-100 + 101) / 2 truncates to 0
    // The middle in y is (300 + 100) / 2 = 200, which maps to device row 0. The origin lies at
    // 400, so the offset is -400.
    EXPECT_EQ(view.pos.y, mul_div(-400, 640, width));
}

TEST_F(AccessTest, PrevLevelPlace) {
    prog().view_state.prev_lev.append(PrevLevelRec{2, 40, 50});
    prog().view_state.prev_lev.append(PrevLevelRec{2, 1, 1});
    // Of two records for the same level the first counts, and a level without a record gives (0,
    // 0).
    EXPECT_EQ(view_get_prev_level(prog().view_state, 2), std::make_pair(40, 50));
    EXPECT_EQ(view_get_prev_level(prog().view_state, 3), std::make_pair(0, 0));
}

}  // namespace
}  // namespace vp
