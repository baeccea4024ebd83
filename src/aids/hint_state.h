// What the advice engine keeps while the program runs: its hint facts, the
// rule table, the rules fired and matched, the step counter, the "Hint"
// settings of the current step, the answer log and the queue of answer
// texts still to be elaborated on. Nothing of it is saved; the answers
// live on in the document parameters they set.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/fact_table.h"

namespace vp {

// fact_: one hint fact, its value and the step at which the value was set.
struct HintFactRec {
    int32_t id = 0;
    int32_t value = 0;
    int32_t time = 0;
    friend bool operator==(const HintFactRec&, const HintFactRec&) = default;
};

// r_: one rule of the engine.
struct HintRule {
    int32_t rule_no = 0;
    int32_t cond_kind = 0;
    std::vector<int32_t> cond_args;
    int32_t action = 0;
    int32_t priority = 0;  // 3 is matched first
    int32_t interval = 0;  // steps after which a fired rule may fire again
    int32_t target = 0;    // the fact an answer sets, or the detail kind
    std::string text;
    std::string detail;
    friend bool operator==(const HintRule&, const HintRule&) = default;
};

// fired_ and hot_rule_: a rule and a step number.
struct HintRuleTime {
    int32_t rule_no = 0;
    int32_t time = 0;
    friend bool operator==(const HintRuleTime&, const HintRuleTime&) = default;
};

// ans_log_: the answer given to a rule's question.
struct HintAnswerRec {
    int32_t rule_no = 0;
    int32_t answer = 0;
    friend bool operator==(const HintAnswerRec&, const HintAnswerRec&) = default;
};

// ini_para_: the first four values of the "Hint" settings.
struct HintSettingsRec {
    int32_t colour = 0;
    int32_t speed = 1;
    int32_t skill = 0;
    int32_t no_repeat = 0;
    friend bool operator==(const HintSettingsRec&, const HintSettingsRec&) = default;
};

struct HintState {
    HintState();

    FactTable<HintFactRec> facts;
    FactTable<HintRule> rules;
    FactTable<HintRuleTime> fired;
    FactTable<HintRuleTime> hot;
    std::optional<int32_t> now;  // time_: the current step, once the engine has run
    HintSettingsRec settings;
    FactTable<HintAnswerRec> answers;      // newest first
    FactTable<std::string> elaborate_on;  // oldest first

    // What the engine reaches above its own layer; unset, it does without.
    std::function<void(const std::string& file)> open_checklist;
    std::function<void()> open_answers;
    // Tests fix the seed that the aids take when they re-seed the shared
    // generator; unset, the seed comes from the time of day.
    std::optional<uint32_t> fixed_seed;
};

}  // namespace vp
