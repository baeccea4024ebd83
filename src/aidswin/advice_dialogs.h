// The windows of the advice engine and the question lists: the Previous
// Answers dialog, the modeless Questions dialog and the Generate Ideas
// dialog. What they compute is the aids' core (aids/hint_engine.h,
// aids/questions.h, aids/idea_generator.h).
#pragma once

#include <cstdint>

class QWidget;

namespace vp {

struct AidswinContext;
class Dialog;
struct Event;

// Shows Previous Answers modally over parent. Change and Delete end it
// with a reopen result, and it is shown afresh over the main window.
void hint_open_answers(AidswinContext& p, QWidget* parent);
bool dlg_answers_eh(AidswinContext& p, Dialog& win, const Event& e);

// Opens the Questions dialog; false, opening nothing, while one is open.
bool quest_open(AidswinContext& p, QWidget* parent);
bool dlg_questions_eh(AidswinContext& p, Dialog& win, const Event& e);

// Runs Generate Ideas modally over parent.
void gen_open(AidswinContext& p, QWidget* parent);
bool dlg_generate_ideas_eh(AidswinContext& p, Dialog& win, const Event& e);

// Control ids of Previous Answers.
inline constexpr int32_t answers_change = 10029;
inline constexpr int32_t answers_delete = 10027;
inline constexpr int32_t answers_list = 10028;
// The result with which Change and Delete end it.
inline constexpr int32_t answers_reopen = 100;

// Control ids of Questions.
inline constexpr int32_t quest_no_article = 10462;
inline constexpr int32_t quest_the = 10464;
inline constexpr int32_t quest_subject = 10452;
inline constexpr int32_t quest_unknown = 10465;
inline constexpr int32_t quest_first_category = 10456;
inline constexpr int32_t quest_last_category = 10461;
inline constexpr int32_t quest_filter = 10468;
inline constexpr int32_t quest_random = 10454;
inline constexpr int32_t quest_copy = 10466;
inline constexpr int32_t quest_edit = 10455;
inline constexpr int32_t quest_help = 10469;
inline constexpr int32_t quest_list = 10453;
inline constexpr int32_t quest_refresh_ms = 600;
inline constexpr int32_t help_topic_questions = 138;

// Control ids of Generate Ideas.
inline constexpr int32_t gen_next = 10279;
inline constexpr int32_t gen_copy = 10289;
inline constexpr int32_t gen_help = 10294;
inline constexpr int32_t gen_start = 10280;
inline constexpr int32_t gen_repeat = 10291;
inline constexpr int32_t gen_capitalize_box = 10283;
inline constexpr int32_t gen_no_repeats_box = 10284;
inline constexpr int32_t gen_random = 10292;
inline constexpr int32_t gen_sequential = 10293;
inline constexpr int32_t gen_contains = 10287;
inline constexpr int32_t gen_skip = 10288;
inline constexpr int32_t gen_list = 10290;
inline constexpr int32_t help_topic_generate_ideas = 81;
inline constexpr const char* gen_undefined = "(Undefined)";

}  // namespace vp
