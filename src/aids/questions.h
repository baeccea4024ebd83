// The question lists without their dialog: the question file, the
// categories and tags of its questions, the blank filled with the subject,
// the article and filter words of the Questions dialog, and the random
// question the advice engine and the message ticker post.
//
// The blank is the first "%s" of a question, replaced literally: a
// question's text never reaches a format function.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aids/checklist_files.h"
#include "formats/fact_table.h"

namespace vp {

struct AidsContext;

// prev_settings_: the Questions dialog's article (0 none, 1 "a(n)", 2
// "the") and filter text, kept from one opening to the next in a run.
struct QuestSettingsRec {
    int32_t article = 0;
    std::string filter;
    friend bool operator==(const QuestSettingsRec&, const QuestSettingsRec&) = default;
};

struct QuestState {
    FactTable<QuestionRec> questions;  // loaded while needed, in file order
    QuestSettingsRec settings;
    // Whether the Questions dialog is open (its questions then stay loaded).
    bool dialog_open = false;
};

// The subject put in the blank when none is given.
inline constexpr std::string_view quest_unknown_subject = "[    ]";
// The items of the filter box, in order.
std::vector<std::string> quest_filter_entries();

// The question file: the setting "Question" (default "question.kba"); a
// relative name is read from the program directory or the shipped files.
std::string quest_file_path(const AidsContext& p);
// Reads the question file afresh; a file that cannot be read or parsed
// leaves no questions and shows "Loading %s" with its path.
void quest_load(AidsContext& p);

// Whether a code has six category digits.
bool quest_code_valid(std::string_view code);
// Whether a question passes the category mask (0 passes every one).
bool quest_passes(std::string_view code, uint32_t mask);
// The question with its first "%s" replaced by subject.
std::string quest_fill_blank(std::string_view question, std::string_view subject);
// The article word of a choice for the subject ("", "a ", "an ", "the ").
std::string quest_article(int32_t article, std::string_view subject);
// The filter word of the filter box's text: up to its first blank; a
// single blank for an empty text.
std::string quest_filter_word(std::string_view text);
// The lines of the Questions dialog: every loaded question that passes the
// mask, its blank filled with the article and the subject in upper case,
// kept when the word occurs in the filled question followed by its tag.
std::vector<std::string> quest_listed(const AidsContext& p, const std::string& subject, int32_t article,
                                      uint32_t mask, const std::string& filter_text);

// One random question of the document's categories with the document's
// subject as stored ("[    ]" when empty); "" when none matches.
std::string quest_random_question(AidsContext& p);

}  // namespace vp
