// The windows of the spelling checker: the modeless Spell Check dialog,
// which walks the text of the focused text window (or every object's text
// in turn) word by word, and the Random Words dialog, which joins random
// lines of two checklists into an idea.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace vp {

struct WordswinContext;
class Dialog;
struct Event;

// Opens the Spell Check dialog on parent; false, opening nothing, while one
// is open.
bool spell_check_dialog(WordswinContext& p, QWidget* parent);
bool dlg_spell_check_eh(WordswinContext& p, Dialog& win, const Event& e);
// Forgets the current report, as every unload of the dictionaries does (a
// text window that closes unloads them). A word still shown in the open
// dialog goes with it: Allow and Change have nothing left to act on, so
// Start is enabled again and the status asks for it.
void spell_report_forgotten(WordswinContext& p);

inline constexpr std::string_view spell_press_start = "Press Start button";

// Runs the Random Words dialog on parent until it closes. Nothing when the
// remembered choices ("RWord") are not four numbers.
void spell_random_words_dialog(WordswinContext& p, QWidget* parent);

// Two items joined by " + ", or the one that is not empty.
std::string spell_join_words(const std::string& a, const std::string& b);

// The controls of Spell Check.
inline constexpr int32_t spell_status = 10079;
inline constexpr int32_t spell_word = 10080;
inline constexpr int32_t spell_correction = 10081;
inline constexpr int32_t spell_check_label = 10078;
inline constexpr int32_t spell_scope_document = 10082;
inline constexpr int32_t spell_scope_window = 10083;
inline constexpr int32_t spell_start = 10084;
inline constexpr int32_t spell_allow = 10085;
inline constexpr int32_t spell_allow_learn = 10086;
inline constexpr int32_t spell_change = 10087;
inline constexpr int32_t spell_change_learn = 10088;
inline constexpr int32_t spell_us = 10089;
inline constexpr int32_t spell_uk = 10090;

// The controls of Random Words.
inline constexpr int32_t rwords_result = 10100;
inline constexpr int32_t rwords_next = 10101;
inline constexpr int32_t rwords_promote = 10102;
inline constexpr int32_t rwords_copy = 10103;
inline constexpr int32_t rwords_check1 = 10104;
inline constexpr int32_t rwords_check2 = 10105;
inline constexpr int32_t rwords_list1 = 10106;
inline constexpr int32_t rwords_list2 = 10107;
inline constexpr int32_t rwords_size = 10108;

}  // namespace vp
