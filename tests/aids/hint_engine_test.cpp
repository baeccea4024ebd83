// The advice engine: its rules over hint facts, its steps and the
// responses to its messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "aids/hint_engine.h"
#include "aids_fixture.h"
#include "fakes/furniture.h"
#include "files/settings.h"
#include "platform/input_boxes.h"
#include "store/changed_flag.h"
#include "store/current_document.h"
#include "store/params.h"

namespace vp::test {
namespace {

// The three aliases below give this one fixture separate suite names. `inputs` refers to the
// recorder that the install call hands back, and the destructor unhooks it so that the next test
// starts without it.
class HintTest : public AidsTest {
protected:
    // The engine reaches `furniture` through a pointer, so its posts land in this member, where
    // tests read them. The document lies one folder below the program directory; directly inside
    // that directory only rules below 7010 would fire.
    HintTest() : inputs(install_recording_input_boxes()) {
        prog().services.furniture = &furniture;
        prog().hints->fixed_seed = 4711;
        // A document outside the program directory.
        file_make_current(prog(), 1, path("work/plan.vrn"));
    }
    ~HintTest() override { remove_input_boxes_presenter(); }

    HintState& hints() { return *prog().hints; }
    // Facts that are not listed keep their values, so what an earlier call set stays in force.
    void set_facts(const std::vector<std::pair<int32_t, int32_t>>& facts) {
        for (auto [id, v] : facts) hint_set_fact(prog(), id, v);
    }
    // A post's `ref` is the number of the rule that made it, so firing order can be compared with
    // a plain list of rule numbers.
    std::vector<int32_t> posted_refs() {
        std::vector<int32_t> refs;
        for (const auto& post : furniture.posts) refs.push_back(post.ref);
        return refs;
    }
    // Asks the engine's own record, not the posts: a rule can count as fired without having posted
    // anything, as 7003 does below.
    bool fired(int32_t rule) {
        return hints().fired.first([rule](const HintRuleTime& f) { return f.rule_no == rule; }) != nullptr;
    }
    // Keeps only the rules given, so that a step can fire nothing else.
    void keep_rules(std::vector<int32_t> keep) {
        // The predicate marks what goes: a rule is removed when its number is not found in `keep`.
        // The engine's table itself shrinks, so this has to come before the first step.
        hints().rules.remove_all([&keep](const HintRule& r) {
            return std::find(keep.begin(), keep.end(), r.rule_no) == keep.end();
        });
    }

    TickerFurniture furniture;
    RecordingInputBoxes& inputs;
};

using HintRules = HintTest;
using HintSteps = HintTest;
using HintResponses = HintTest;

TEST_F(HintRules, TheTableHoldsItsFortyEightRulesWithTheirChoiceLines) {
    const std::vector<HintRule> rules = hint_rule_table();
    // The size is asserted first because front() and back() need a table that is not empty.
    ASSERT_EQ(rules.size(), 48u);
    EXPECT_EQ(rules.front().rule_no, 7001);
    EXPECT_EQ(rules.back().rule_no, 7851);
    // A choice is stored as the index of its line, counted from 0, so the order of these lines
    // matters as much as their words: goal 1 is "Analyze" and goal 3 is "Design".
    EXPECT_EQ(hint_rule(prog(), 7001)->detail, "Just browsing\nAnalyze\nSell\nDesign\nExplain\nInform\nDecide");
    EXPECT_EQ(hint_rule(prog(), 7030)->detail, "None\nBlue\nYellow\nRed\nGreen\nWhite\nBlack");
    EXPECT_EQ(hint_rule(prog(), 7100)->detail,
              "Unknown\nEssay\nFlowchart\nManual\nPlan\nReport\nReview\nSummary\nThesis\nModel");
    EXPECT_EQ(hint_rule(prog(), 7102)->detail, "Unknown\nBeginners\nMixed\nProfessionals");
    EXPECT_EQ(hint_rule(prog(), 7501)->text, "Use darker background color to reduce eye strain");
}

// Each rule's condition against the facts that should make it hold, and
// one change of those facts that should make it fail.
struct RuleCase {
    int32_t rule;
    // Must name each fact the condition reads, because facts are not reset between cases.
    std::vector<std::pair<int32_t, int32_t>> holds;
    // Written over `holds`, one fact only. For number limits the two values sit on either side of
    // the boundary where possible: 7104 holds with 341 at 21 and fails at 20.
    std::pair<int32_t, int32_t> breaks;
};

// Conditions are evaluated directly, without a step, so intervals, the order of rules and the
// document's folder play no part here.
TEST_F(HintRules, EachRuleHoldsOnItsFactsAndNotWhenOneChanges) {
    const std::vector<RuleCase> cases = {
        {7001, {{331, 0}}, {331, 2}},
        {7002, {{6020, 1}, {331, 3}}, {331, 0}},
        {7003, {{6006, 0}}, {6006, 1}},
        {7004, {{6001, 1}}, {6001, 0}},
        {7005, {{6006, 0}}, {6006, 2}},
        {7006, {{6001, 1}}, {6001, 0}},
        {7030, {{6008, 0}}, {6008, 1}},
        {7031, {{6008, 1}}, {6008, 2}},
        {7032, {{6008, 2}}, {6008, 1}},
        {7033, {{6008, 3}}, {6008, 1}},
        {7034, {{6008, 4}}, {6008, 1}},
        {7035, {{6008, 5}}, {6008, 1}},
        {7036, {{6008, 6}}, {6008, 1}},
        {7100, {{6001, 0}, {330, 0}}, {6001, 1}},
        {7102, {{6001, 0}, {332, 0}}, {332, 1}},
        {7103, {{6001, 0}, {333, 0}}, {333, 30}},
        {7104, {{6001, 0}, {341, 21}}, {341, 20}},
        {7114, {{6001, 0}, {342, 0}}, {342, 1}},
        {7115, {{6001, 0}, {6002, 0}}, {6002, 1}},
        {7200, {{330, 0}, {341, 3}}, {341, 4}},
        {7201, {{6006, 0}, {330, 5}}, {330, 6}},
        {7251, {{6004, 0}, {341, 9}}, {341, 10}},
        {7253, {{6006, 0}, {6004, 9}}, {6004, 10}},
        {7254, {{6006, 1}, {6004, 21}}, {6004, 20}},
        {7255, {{6006, 2}, {6004, 21}}, {6006, 1}},
        {7301, {{330, 3}}, {330, 2}},
        {7302, {{330, 2}}, {330, 3}},
        {7303, {{330, 2}}, {330, 3}},
        {7304, {{330, 7}}, {330, 2}},
        {7305, {{330, 4}}, {330, 2}},
        {7306, {{330, 8}}, {330, 2}},
        {7320, {{330, 7}}, {330, 9}},
        {7321, {{330, 9}}, {330, 7}},
        {7322, {{6001, 0}, {341, 5}}, {341, 4}},
        {7401, {{334, 0}}, {334, 1}},
        {7402, {{6006, 0}, {334, 1}}, {334, 0}},
        {7403, {{6006, 0}}, {6006, 1}},
        {7501, {{6001, 0}, {1, 13}}, {1, 12}},
        {7601, {{6001, 1}, {6009, 1}}, {6009, 0}},
        {7602, {{6001, 1}, {341, 4}}, {341, 5}},
        {7603, {{6001, 1}, {341, 4}}, {6001, 0}},
        {7650, {{6001, 1}, {6006, 0}}, {6006, 1}},
        {7651, {{6001, 1}, {332, 2}}, {332, 3}},
        {7652, {{6001, 1}, {6006, 2}}, {6006, 1}},
        {7653, {{6001, 1}, {6006, 2}}, {6001, 0}},
        {7750, {{6006, 1}}, {6006, 0}},
        {7850, {{6006, 2}}, {6006, 0}},
        {7851, {{6006, 2}, {6004, 11}}, {6004, 10}},
    };
    // Matches the 48 rules of the table test, so a rule added to the table needs a case here too.
    // Only the number is compared, not whether each rule is covered.
    EXPECT_EQ(cases.size(), 48u);
    for (const RuleCase& c : cases) {
        const HintRule* r = hint_rule(prog(), c.rule);
        ASSERT_TRUE(r) << c.rule;
        set_facts(c.holds);
        EXPECT_TRUE(hint_eval_condition(hints(), r->cond_kind, r->cond_args)) << c.rule;
        set_facts({c.breaks});
        EXPECT_FALSE(hint_eval_condition(hints(), r->cond_kind, r->cond_args)) << c.rule;
    }
}

TEST_F(HintRules, AConditionOfTheWrongShapeOrOnAMissingFactNeverHolds) {
    // With 6001 at 1 the leading pair matches, so the first three refusals come from the number of
    // arguments or from the unknown kind, not from the value.
    hint_set_fact(prog(), 6001, 1);
    EXPECT_FALSE(hint_eval_condition(hints(), hint_cond_eq, {6001, 1, 6001}));
    EXPECT_FALSE(hint_eval_condition(hints(), hint_cond_eq2, {6001, 1}));
    EXPECT_FALSE(hint_eval_condition(hints(), 999, {6001, 1}));
    EXPECT_FALSE(hint_eval_condition(hints(), hint_cond_eq, {6004, 0}));  // no such fact yet
    // A missing fact is not taken as 0, and the negated kind does not turn its absence into a
    // match either.
    EXPECT_FALSE(hint_eval_condition(hints(), hint_cond_not_in, {6004, 5}));
}

TEST_F(HintSteps, ASettingWithoutSixValuesSilencesTheEngine) {
    // One value too few and one too many: the length must be exactly six.
    for (std::vector<int32_t> setting : {std::vector<int32_t>{0, 1, 0, 0, 0}, std::vector<int32_t>{0, 1, 0, 0, 0, 0, 0}}) {
        file_set_setting_list(prog(), "Hint", setting);
        hint_step(prog());
        EXPECT_TRUE(furniture.posts.empty());
        EXPECT_FALSE(hints().now.has_value());
    }
    file_set_setting_list(prog(), "Hint", {0, 1, 0, 0, 0, 0});
    hint_step(prog());
    // The clock reads 1 although this is the third call, so the two refused steps neither started
    // nor advanced it.
    EXPECT_EQ(hints().now, 1);
    EXPECT_EQ(furniture.posts.size(), 1u);
}

TEST_F(HintSteps, TheFirstStepOffersAnOpeningQuestionAndNeverTheHat) {
    hint_step(prog());
    ASSERT_EQ(posted_refs().size(), 1u);
    // The seed decides which of these comes first, and the test accepts each of them. 7030, with
    // its list of colours, is deliberately not among them.
    const std::vector<int32_t> opening = {7001, 7100, 7102, 7103, 7401};
    EXPECT_NE(std::find(opening.begin(), opening.end(), posted_refs()[0]), opening.end()) << posted_refs()[0];
    EXPECT_EQ(furniture.posts[0].colour, hint_grey);
    EXPECT_EQ(furniture.posts[0].kind, 0);
}

TEST_F(HintSteps, ACleanDocumentStaysCleanAfterAStep) {
    doc_put_param(prog().doc, param_background_colour, 14);
    // Cleared after the parameter is written, so that the flag is known to be down when the step
    // runs.
    file_clear_document_changed(prog());
    hint_step(prog());
    EXPECT_FALSE(file_document_changed(prog()));
    // The other direction: a step must also leave a raised flag up, which an engine that simply
    // cleared it afterwards would fail.
    file_mark_document_changed(prog());
    hint_step(prog());
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(HintSteps, InTheProgramFolderOnlyRulesBelow7010Fire) {
    file_make_current(prog(), 2, path("index.vrn"));
    doc_put_param(prog().doc, param_project_goal, 3);
    for (int i = 0; i < 60; ++i) hint_step(prog());
    // Without a post the loop over the refs would pass without checking anything.
    ASSERT_FALSE(furniture.posts.empty());
    const std::vector<int32_t> refs = posted_refs();
    for (int32_t ref : refs) EXPECT_LT(ref, 7010);
    EXPECT_NE(std::find(refs.begin(), refs.end(), 7002), refs.end());
}

TEST_F(HintSteps, WithNoRepeatAFiredRuleNeverFiresAgain) {
    // The fourth value switches repeats off.
    file_set_setting_list(prog(), "Hint", {0, 1, 0, 1, 0, 0});
    keep_rules({7114});
    // 7114 has an interval of 50, so with repeats allowed it would fire at steps 1, 51 and 101.
    for (int i = 0; i < 120; ++i) hint_step(prog());
    EXPECT_EQ(posted_refs(), std::vector<int32_t>{7114});
    // Without it the rule comes back once its interval has passed.
    file_set_setting_list(prog(), "Hint", {0, 1, 0, 0, 0, 0});
    // This is step 121. The firing at step 1 is still on record, and 120 steps are more than the
    // interval, so one step is enough.
    hint_step(prog());
    EXPECT_EQ(posted_refs(), (std::vector<int32_t>{7114, 7114}));
}

TEST_F(HintSteps, AFiredRuleComesBackAfterItsInterval) {
    keep_rules({7114});  // interval 50
    // The first firing is at time 1 and the interval is over at 1 + 50 = 51, so the last of these
    // steps brings the second one.
    for (int i = 0; i < 51; ++i) hint_step(prog());
    EXPECT_EQ(posted_refs(), (std::vector<int32_t>{7114, 7114}));
    // The record now carries the time of the latest firing, from which the next interval counts.
    EXPECT_EQ(hints().fired.first()->time, 51);
}

TEST_F(HintSteps, ABrightBackgroundWithoutTextWindowGivesTheEyeStrainHintOnceNothingAboveMatches) {
    doc_put_param(prog().doc, param_background_colour, 13);
    // Both rules match at the first step and 7114 goes first. At the second it is still within its
    // interval, which leaves the turn to 7501.
    keep_rules({7114, 7501});  // "Add some links." is of class 2
    hint_step(prog());
    hint_step(prog());
    EXPECT_EQ(posted_refs(), (std::vector<int32_t>{7114, 7501}));
    // With a text window open it no longer matches.
    hint_set_fact(prog(), hint_fact_text_window_open, 1);
    const HintRule* r = hint_rule(prog(), 7501);
    EXPECT_FALSE(hint_eval_condition(hints(), r->cond_kind, r->cond_args));
    doc_put_param(prog().doc, param_background_colour, 12);
    // The window is closed again so that the colour alone decides. No step runs here to refresh
    // the facts, so the colour fact is set by hand next to the parameter.
    hint_set_fact(prog(), hint_fact_text_window_open, 0);
    hint_set_fact(prog(), hint_fact_background_color, 12);
    EXPECT_FALSE(hint_eval_condition(hints(), r->cond_kind, r->cond_args));
}

TEST_F(HintSteps, ARandomLineFromAOneLineFileIsReportedAsNotFound) {
    // The file exists, but its first line is never drawn, so one line leaves nothing to choose
    // from. The rule still counts as fired.
    write("proverb.l", "Only one line\n");
    keep_rules({7003});
    hint_step(prog());
    EXPECT_TRUE(furniture.posts.empty());
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"File not found: proverb.l"});
    EXPECT_TRUE(fired(7003));
}

TEST_F(HintSteps, ARandomLineIsPostedInYellowAfterTheRulesText) {
    write("quote.l", "first\nsecond\nthird\n");
    keep_rules({7005});
    hint_step(prog());
    ASSERT_EQ(furniture.posts.size(), 1u);
    EXPECT_EQ(furniture.posts[0].colour, hint_yellow);
    const std::string text = furniture.posts[0].text;
    // "first" is not an accepted result, as the draw starts at the second line.
    EXPECT_TRUE(text == "Rand. Quote: second" || text == "Rand. Quote: third") << text;
}

TEST_F(HintSteps, ChoiceAnswersAreElaboratedOnOldestFirst) {
    hints().elaborate_on.append("Analyze");
    hints().elaborate_on.append("Essay");
    // Rule 7601 needs 6001 and 6009 at 1; the open text window and the waiting answers provide for
    // them.
    prog().registry.tw_inst.append(TextWindowRec{nullptr, 1, 1});
    keep_rules({7601});
    hint_step(prog());
    ASSERT_EQ(furniture.posts.size(), 1u);
    EXPECT_EQ(furniture.posts[0].text, "Can you elaborate on Analyze");
}

TEST_F(HintResponses, AChoiceAnswerIsStoredLoggedAndQueued) {
    // Scripted answer for the next choice box: index 1 of the rule's detail lines, "Analyze".
    inputs.chosen.push_back(1);
    // Lowered first, so that the raised flag below can only come from the response.
    file_clear_document_changed(prog());
    hint_respond(prog(), 7001);
    ASSERT_EQ(inputs.shown.size(), 1u);
    EXPECT_EQ(inputs.shown[0].title, "What is your Goal?");
    EXPECT_EQ(inputs.shown[0].position, 0);
    EXPECT_EQ(hint_fact_value(prog(), hint_fact_goal), 1);
    EXPECT_EQ(doc_get_param(prog().doc, param_project_goal), 1);
    EXPECT_TRUE(file_document_changed(prog()));
    EXPECT_EQ(hints().elaborate_on.to_vector(), std::vector<std::string>{"Analyze"});
    EXPECT_EQ(hint_answers_lines(prog()), std::vector<std::string>{"What is your Goal?: [Analyze]"});
}

TEST_F(HintResponses, ANumberQuestionOffersTheCurrentValueAndRefusesText) {
    // Text that is no number leads to a message and leaves the answer log empty; the same question
    // can then be answered again.
    inputs.typed.push_back("abc");
    hint_respond(prog(), 7103);
    EXPECT_EQ(inputs.shown.at(0).text, "0");
    EXPECT_EQ(inputs.shown.at(0).prompt, "Enter the expected number of Objects.");
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"abc is not an integer"});
    EXPECT_TRUE(hints().answers.empty());
    inputs.typed.push_back("25");
    hint_respond(prog(), 7103);
    EXPECT_EQ(doc_get_param(prog().doc, param_expected_objects), 25);
    EXPECT_EQ(hint_answers_lines(prog()), std::vector<std::string>{"No. of Objects expected?: [25]"});
}

TEST_F(HintResponses, AMessageWithoutARuleDoesNothing) {
    // Neither number is in the table, so the call must return before it opens a box of either
    // sort.
    hint_respond(prog(), 0);
    hint_respond(prog(), 1234);
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_TRUE(inputs.shown.empty());
}

TEST_F(HintResponses, HintsShowTheirDetailOrNoDetail) {
    // Responding needs no earlier step or post. 7114 has no detail and gets the stock sentence,
    // while 7501 shows its detail, not the text it posts.
    hint_respond(prog(), 7114);
    hint_respond(prog(), 7652);
    hint_respond(prog(), 7501);
    EXPECT_EQ(boxes().texts(), (std::vector<std::string>{"No detail available", "",
                                                         "Prolong glare can cause eye strain. Try using dark blue or black."}));
}

TEST_F(HintResponses, ChecklistHintsOpenTheirLineFile) {
    std::vector<std::string> opened;
    // Stands in for the real opener and notes the file names, so no window is needed.
    hints().open_checklist = [&opened](const std::string& f) { opened.push_back(f); };
    hint_respond(prog(), 7302);
    hint_respond(prog(), 7035);
    EXPECT_EQ(opened, (std::vector<std::string>{"diagram.l", "whitehat.l"}));
}

TEST_F(HintResponses, AQuestionAnsweredTwiceKeepsOneLineMovedToTheEnd) {
    // Used up one per question, front to back: 7001 gets "Analyze", 7102 gets "Mixed", then 7001
    // gets "Design", which replaces its first line and moves behind 7102.
    inputs.chosen = {1, 2, 3};
    hint_respond(prog(), 7001);
    hint_respond(prog(), 7102);
    hint_respond(prog(), 7001);
    EXPECT_EQ(hint_answers_lines(prog()),
              (std::vector<std::string>{"Who are your Audience?: [Mixed]", "What is your Goal?: [Design]"}));
}

TEST_F(HintResponses, TheTopLineOfThreeIsTheOldestAnswer) {
    inputs.chosen = {1, 1, 1};
    hint_respond(prog(), 7001);
    hint_respond(prog(), 7100);
    hint_respond(prog(), 7102);
    EXPECT_EQ(hint_answers_rule_at(prog(), 0), 7001);
    EXPECT_EQ(hint_answers_rule_at(prog(), 2), 7102);
    // Three answers fill positions 0 to 2; a position past the end gives no rule instead of the
    // last one.
    EXPECT_EQ(hint_answers_rule_at(prog(), 3), std::nullopt);
}

TEST_F(HintResponses, DeletingTheGoalRuleKeepsTheGoal) {
    inputs.chosen = {4};
    hint_respond(prog(), 7001);
    hint_delete_rule(prog(), 7001);
    EXPECT_EQ(hint_rule(prog(), 7001), nullptr);
    EXPECT_TRUE(hint_answers_lines(prog()).empty());
    EXPECT_EQ(doc_get_param(prog().doc, param_project_goal), 4);
    // Goal 0 is what makes 7001 hold, so its absence from the next 80 steps is due to the deletion
    // and not to a condition that fails.
    doc_put_param(prog().doc, param_project_goal, 0);
    for (int i = 0; i < 80; ++i) hint_step(prog());
    const std::vector<int32_t> refs = posted_refs();
    EXPECT_EQ(std::count(refs.begin(), refs.end(), 7001), 0);
}

}  // namespace
}  // namespace vp::test
