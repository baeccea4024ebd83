// The advice engine's rules: compiled in, present in full at every start.
#include "aids/hint_engine.h"

namespace vp {

namespace {

// The rules treat fact 331 as a position in this list, counted from 0. "Just browsing" is
// therefore the same value as an unset goal: rule 7001, which asks for the goal, keeps holding at
// 0, while 7002 needs a goal other than 0.
constexpr const char* goal_lines = "Just browsing\nAnalyze\nSell\nDesign\nExplain\nInform\nDecide";
// The order is tied to rules 7031 to 7036, which compare fact 6008 with 1 to 6: Blue is 1 and
// leads to bluehat.l, Black is 6 and leads to blackhat.l. Moving a line here without renumbering
// those conditions would give a hat another hat's lines.
constexpr const char* hat_lines = "None\nBlue\nYellow\nRed\nGreen\nWhite\nBlack";
// Conditions on fact 330 use these positions from 0, so new types belong at the end. Flowchart is
// 2, which 7302 and 7303 test for the diagram checklists; Manual is 3 for 7301; Summary is 7 for
// 7304.
constexpr const char* project_lines = "Unknown\nEssay\nFlowchart\nManual\nPlan\nReport\nReview\nSummary\nThesis\nModel";
// Position 3, Professionals, is the value of fact 332 that rule 7651 waits for before it suggests
// a glossary; position 0 keeps 7102 asking.
constexpr const char* audience_lines = "Unknown\nBeginners\nMixed\nProfessionals";

// Priority, interval and target are neighbours of the same type, so swapping two of them still
// compiles. Both texts become std::string and must not be null; a rule without a detail passes "".
HintRule rule(int32_t no, int32_t kind, std::vector<int32_t> args, int32_t action, int32_t priority, int32_t interval,
              int32_t target, const char* text, const char* detail) {
    // The initializers follow the field order of HintRule, so reordering that struct means
    // changing this line too.
    return HintRule{no, kind, std::move(args), action, priority, interval, target, text, detail};
}

}  // namespace

// Each call builds a new vector, so a rule deleted from a caller's copy is present again in the
// next one.
std::vector<HintRule> hint_rule_table() {
    // The arguments pair a fact with a value; in the "in" and "not in" kinds the last fact is
    // followed by its whole set. Rule 7201, kind 203 with {6006, 0, 330, 6, 7}, wants phase 0 and
    // a project that is neither Review nor Summary. Rule 7104, kind 204, wants 6001 at 0 and more
    // than 20 objects. The target depends on the action: 7103 asks for a number and names fact
    // 333, while 7301 is a plain hint and its 6 means that the detail is a checklist file.
    return {
        rule(7001, 101, {331, 0}, 5, 3, 50, 331, "What is your Goal?", goal_lines),
        rule(7002, 203, {6020, 1, 331, 0}, 1, 3, 10, 1, "Do not work on system file",
             "Create your files in another directory"),
        rule(7003, 101, {6006, 0}, 6, 1, 20, 0, "Rand. Proverb: ", "proverb.l"),
        rule(7004, 101, {6001, 1}, 1, 1, 20, 6, "See Proverbs?", "proverb.l"),
        rule(7005, 101, {6006, 0}, 6, 1, 30, 0, "Rand. Quote: ", "quote.l"),
        rule(7006, 101, {6001, 1}, 1, 1, 30, 6, "See Quotations?", "quote.l"),
        rule(7030, 101, {6008, 0}, 5, 3, 10, 6008, "Which hat you are wearing?", hat_lines),
        rule(7031, 101, {6008, 1}, 6, 1, 10, 0, "Blue Hat: ", "bluehat.l"),
        rule(7032, 101, {6008, 2}, 6, 1, 10, 0, "Yellow Hat: ", "yellhat.l"),
        rule(7033, 101, {6008, 3}, 6, 1, 10, 0, "Red Hat: ", "redhat.l"),
        rule(7034, 101, {6008, 4}, 6, 1, 10, 0, "Green Hat: ", "greenhat.l"),
        rule(7035, 101, {6008, 5}, 6, 1, 10, 0, "White Hat: ", "whitehat.l"),
        rule(7036, 101, {6008, 6}, 6, 1, 10, 0, "Black Hat: ", "blackhat.l"),
        rule(7100, 201, {6001, 0, 330, 0}, 5, 3, 50, 330, "What type of Project?", project_lines),
        rule(7102, 201, {6001, 0, 332, 0}, 5, 3, 50, 332, "Who are your Audience?", audience_lines),
        rule(7103, 201, {6001, 0, 333, 0}, 4, 3, 20, 333, "No. of Objects expected?",
             "Enter the expected number of Objects."),
        rule(7104, 204, {6001, 0, 341, 20}, 4, 3, 50, 333, "No. of Objects expected?",
             "Revise the expected number of Objects."),
        rule(7114, 201, {6001, 0, 342, 0}, 1, 2, 50, 0, "Add some links.", ""),
        rule(7115, 201, {6001, 0, 6002, 0}, 1, 2, 50, 1, "Try using Icons.", "Icons is a better means of communication."),
        rule(7200, 205, {330, 0, 341, 4}, 1, 2, 50, 1, "Do not worry about sequence",
             "At this stage, you need not consider sequence."),
        rule(7201, 203, {6006, 0, 330, 6, 7}, 1, 2, 100, 1, "Work on the easier tasks first.",
             "One idea may lead to another."),
        rule(7251, 205, {6004, 0, 341, 10}, 1, 2, 50, 6, "Try adding a Goal Object.", "goal.l"),
        rule(7253, 205, {6006, 0, 6004, 10}, 1, 2, 100, 6, "Expand your goal statement.", "goal.l"),
        rule(7254, 204, {6006, 1, 6004, 20}, 1, 1, 100, 6, "Review your goal statement.", "goal.l"),
        rule(7255, 204, {6006, 2, 6004, 20}, 1, 1, 100, 6, "Is your goal achieved?", "goal.l"),
        rule(7301, 101, {330, 3}, 1, 2, 20, 6, "See Writing Manual checklist.", "manual.l"),
        rule(7302, 101, {330, 2}, 1, 2, 20, 6, "See Diagramming checklist.", "diagram.l"),
        rule(7303, 101, {330, 2}, 1, 2, 20, 6, "See types of diagrams.", "ldiagram.l"),
        rule(7304, 101, {330, 7}, 1, 2, 20, 6, "See Summarizing checklist.", "summary.l"),
        rule(7305, 101, {330, 4}, 1, 2, 20, 6, "See Formulating Goal checklist.", "goal.l"),
        rule(7306, 101, {330, 8}, 1, 2, 20, 6, "See Solving Problem checklist.", "problem.l"),
        rule(7320, 102, {330, 1, 4, 5, 6, 7}, 1, 2, 20, 6, "What's the motive?", "motive.l"),
        rule(7321, 102, {330, 1, 4, 5, 6, 9}, 1, 2, 20, 6, "Try Synectics for ideas.", "synectic.l"),
        rule(7322, 204, {6001, 0, 341, 4}, 1, 1, 100, 6, "Review your goal statement.", "goal.l"),
        rule(7401, 101, {334, 0}, 1, 3, 20, 8, "Display questions?", ""),
        rule(7402, 204, {6006, 0, 334, 0}, 8, 3, 20, 8, "Display questions?", ""),
        rule(7403, 101, {6006, 0}, 1, 1, 50, 6, "Generic questions?", "w5h.l"),
        rule(7501, 204, {6001, 0, 1, 12}, 1, 1, 100, 1, "Use darker background color to reduce eye strain",
             "Prolong glare can cause eye strain. Try using dark blue or black."),
        rule(7601, 201, {6001, 1, 6009, 1}, 7, 1, 10, 0, "", ""),
        rule(7602, 205, {6001, 1, 341, 5}, 1, 1, 10, 1, "Tell me more.", "Do not evaluate your ideas at this stage."),
        rule(7603, 205, {6001, 1, 341, 5}, 1, 1, 10, 1, "Please go on.", "Keep your text short at this stage."),
        rule(7650, 201, {6001, 1, 6006, 0}, 1, 2, 100, 1, "Write in point form initially.",
             "Points can be easily changed, but not full sentences."),
        rule(7651, 205, {6001, 1, 332, 3}, 1, 2, 50, 1, "Any terms need explanation?",
             "Add a Glossary to explain technical/new terms."),
        rule(7652, 201, {6001, 1, 6006, 2}, 1, 2, 100, 1, "Maintain continuity between sentences", ""),
        rule(7653, 201, {6001, 1, 6006, 2}, 1, 2, 100, 1, "Is the 1st paragraph interesting?",
             "First paragraph should be attention catching."),
        rule(7750, 101, {6006, 1}, 1, 2, 50, 0, "Focus on the interesting ideas.", ""),
        rule(7850, 101, {6006, 2}, 1, 2, 50, 0, "Any outstanding issues?", ""),
        rule(7851, 204, {6006, 2, 6004, 10}, 1, 2, 100, 6, "Are your objectives met?", "goal.l"),
    };
}

}  // namespace vp
