// The advice engine: one step at a time it refreshes its hint facts from
// the document and the run, matches its rules and posts the message of one
// rule to the status window's message ticker, with the rule's number as
// the message's reference. Responding to such a message asks the rule's
// question, shows its detail or opens its checklist; the answers are
// logged and can be changed or deleted in Previous Answers.
//
// Hint facts with ids below 5000 are the document parameters of the same
// number: setting one writes the parameter too, so answers are saved with
// the document. The engine reports nothing as an error: a "Hint" setting
// without exactly six values silences it, and a missing current document
// leaves fact 6020 unset so that nothing matches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aids/hint_state.h"

namespace vp {

struct AidsContext;
struct Document;

// ---- vocabulary
inline constexpr int32_t hint_fact_background_color = 1;
inline constexpr int32_t hint_fact_checklist_topics = 15;
inline constexpr int32_t hint_fact_project_type = 330;
inline constexpr int32_t hint_fact_goal = 331;
inline constexpr int32_t hint_fact_audience = 332;
inline constexpr int32_t hint_fact_expected_objects = 333;
inline constexpr int32_t hint_fact_question_categories = 334;
inline constexpr int32_t hint_fact_object_count = 341;
inline constexpr int32_t hint_fact_link_count = 342;
inline constexpr int32_t hint_fact_text_window_open = 6001;
inline constexpr int32_t hint_fact_icon_flag = 6002;
inline constexpr int32_t hint_fact_goal_text_length = 6004;
inline constexpr int32_t hint_fact_step = 6005;
inline constexpr int32_t hint_fact_work_phase = 6006;
inline constexpr int32_t hint_fact_hat = 6008;
inline constexpr int32_t hint_fact_elaborate_pending = 6009;
inline constexpr int32_t hint_fact_skill_level = 6010;
inline constexpr int32_t hint_fact_system_file = 6020;

inline constexpr int32_t hint_cond_eq = 101;
inline constexpr int32_t hint_cond_in = 102;
inline constexpr int32_t hint_cond_not_in = 103;
inline constexpr int32_t hint_cond_eq2 = 201;
inline constexpr int32_t hint_cond_eq_in = 202;
inline constexpr int32_t hint_cond_eq_not_in = 203;
inline constexpr int32_t hint_cond_eq_gt = 204;
inline constexpr int32_t hint_cond_eq_lt = 205;
inline constexpr int32_t hint_cond_eq3 = 301;
inline constexpr int32_t hint_cond_eq2_in = 302;
inline constexpr int32_t hint_cond_eq2_not_in = 303;
inline constexpr int32_t hint_cond_eq4 = 401;

inline constexpr int32_t hint_action_hint = 1;
inline constexpr int32_t hint_action_set_and_step = 2;
inline constexpr int32_t hint_action_yes_no = 3;
inline constexpr int32_t hint_action_number = 4;
inline constexpr int32_t hint_action_choice = 5;
inline constexpr int32_t hint_action_random_line = 6;
inline constexpr int32_t hint_action_elaborate = 7;
inline constexpr int32_t hint_action_random_question = 8;

inline constexpr int32_t hint_detail_none = 0;
inline constexpr int32_t hint_detail_message = 1;
inline constexpr int32_t hint_detail_checklist = 6;
inline constexpr int32_t hint_detail_questions = 8;

// The colours of the engine's messages (0x00BBGGRR).
inline constexpr uint32_t hint_grey = 0x00808080;
inline constexpr uint32_t hint_yellow = 0x0000FFFF;

// The rules of the engine, in their matching order.
std::vector<HintRule> hint_rule_table();

// ---- the engine
// One step; never fails.
void hint_step(AidsContext& p);
void hint_refresh_facts(AidsContext& p);
// Stores a hint fact; an unchanged value keeps its time.
void hint_set_fact(AidsContext& p, int32_t id, int32_t value);
// The fact's value, 0 when it does not exist.
int32_t hint_fact_value(const AidsContext& p, int32_t id);
// The current step; the first use starts the counter at 0 and re-seeds the
// shared random generator.
int32_t hint_now(AidsContext& p);
// The condition's time when it holds.
std::optional<int32_t> hint_eval_condition(const HintState& s, int32_t kind, const std::vector<int32_t>& args);
// 0, 1 or 2, from the object count against the expected number.
int32_t hint_work_phase(const Document& d);
bool hint_rule_allowed(int32_t rule_no, int32_t system_flag);
const HintRule* hint_rule(const AidsContext& p, int32_t rule_no);

// Re-seeds the shared generator, as every aid does when it starts drawing.
void aids_seed_random(AidsContext& p);

// ---- responses and Previous Answers
// Responds to the message of the rule; a number of no rule does nothing.
void hint_respond(AidsContext& p, int32_t rule_no);
// Puts the rule's answer in front of the log, in place of its earlier one.
void hint_log_answer(AidsContext& p, int32_t rule_no, int32_t answer);
// Text as an integer; otherwise the note "<text> is not an integer".
std::optional<int32_t> hint_parse_int(const std::string& text);
std::string hint_answer_text(int32_t action, const std::string& detail, int32_t answer);
// The lines of Previous Answers, the oldest answer first.
std::vector<std::string> hint_answers_lines(const AidsContext& p);
// The rule of a line of Previous Answers (counted from 0 at the top).
std::optional<int32_t> hint_answers_rule_at(const AidsContext& p, int32_t position);
// Removes the rule and its logged answer for the rest of the run; the
// fact its answer set keeps its value.
void hint_delete_rule(AidsContext& p, int32_t rule_no);

}  // namespace vp
