// The knowledge files of the checklists and the question list, and the rules
// that need no window: the records each file holds, the schema through
// which each file is read (a file holds only its own record kinds), the
// splitting of a line file into items, link lines, titles and labels.
//
//   index file (clist.kba, userlist.kba)   index_(File, Description, Topics, Reserved)
//                                          topic_(TopicNo, Name)
//   check marks (vornmind.chk)             checks_(File, DayNumber, [Rows])
//   question file (question.kba)           q_(Code, Question)
//   line files (*.l)                       8-bit text, one item per line
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "formats/facts.h"

namespace vp {

// One checklist of an index: its line file (lower-cased when the index is
// loaded; the key of its marks), the description the dialogs show, its
// topics (bit N-1 for topic N) and a number no one interprets, carried over
// unchanged when the entry is edited.
struct ClistIndexRec {
    static constexpr std::string_view fact_name = "index_";
    std::string file;
    std::string description;
    uint16_t topics = 0;
    int32_t reserved = 0;
    auto fields() { return std::tie(file, description, topics, reserved); }
    auto fields() const { return std::tie(file, description, topics, reserved); }
    friend bool operator==(const ClistIndexRec&, const ClistIndexRec&) = default;
};

// The name of topic 1..16 of an index.
struct ClistTopicRec {
    static constexpr std::string_view fact_name = "topic_";
    int32_t topic_no = 0;
    std::string name;
    auto fields() { return std::tie(topic_no, name); }
    auto fields() const { return std::tie(topic_no, name); }
    friend bool operator==(const ClistTopicRec&, const ClistTopicRec&) = default;
};

// The ticked rows (0-based, ascending) of one checklist and the day they
// were stored (1 January 1980 is day 1).
struct ClistChecksRec {
    static constexpr std::string_view fact_name = "checks_";
    std::string file;
    int32_t day = 0;
    std::vector<int32_t> rows;
    auto fields() { return std::tie(file, day, rows); }
    auto fields() const { return std::tie(file, day, rows); }
    friend bool operator==(const ClistChecksRec&, const ClistChecksRec&) = default;
};

// One stock question: six category digits and a free tag, and the question
// with at most one "%s" where the subject goes.
struct QuestionRec {
    static constexpr std::string_view fact_name = "q_";
    std::string code;
    std::string question;
    auto fields() { return std::tie(code, question); }
    auto fields() const { return std::tie(code, question); }
    friend bool operator==(const QuestionRec&, const QuestionRec&) = default;
};

using ClistIndexSection = FactSection<ClistIndexRec, ClistTopicRec>;
using ClistMarksSection = FactSection<ClistChecksRec>;
using QuestionSection = FactSection<QuestionRec>;

inline constexpr int32_t clist_topic_count = 16;
inline constexpr std::string_view clist_marks_file = "vornmind.chk";
inline constexpr std::string_view clist_not_found_suffix = " not found";

// The items of a line file's text: every carriage return dropped, split at
// line feeds; an empty line between others is an empty item, and a line
// feed at the very end adds none.
std::vector<std::string> clist_split_lines(std::string_view text);

// The description a line leads to when it is a link line: the line without
// its first character and without every trailing ']' ("[Goals]" and
// "-Goals" both give "Goals"). Nothing for an empty line.
std::optional<std::string> clist_link_description(std::string_view line);

// "12 Checklists - goal.l": the rows of the description list and the file.
std::string clist_title(int32_t listed, std::string_view file);
// The title with the count of ticked rows put after the character that
// follows its first '.': "12 Checklists - goal.l Selected 3 of 20 items".
// Nothing when the title holds no '.' followed by a character.
std::optional<std::string> clist_count_title(std::string_view title, int32_t checked, int32_t total);
inline constexpr std::string_view clist_none_selected_title = "Checklist - none selected";

// The caption of a topic box: the name, or "Topic N" for an empty name.
std::string clist_topic_label(std::string_view name, int32_t topic_no);
// The caption of a topic box while a checklist is shown: "*" before the
// name of a topic the checklist belongs to.
std::string clist_mark_label(bool belongs, std::string_view name);

// Whether a checklist of these topics passes the topic filter mask (every
// bit of the mask set in its topics; a mask of 0 passes every one).
inline bool clist_passes_filter(uint32_t mask, uint32_t topics) { return (mask & topics) == mask; }

// The stored rows that lie within a list of count rows.
std::vector<int32_t> clist_rows_within(const std::vector<int32_t>& rows, int32_t count);

// The category bits of a question's code (characters 1..6, each a digit).
uint32_t question_category_bits(std::string_view code);

}  // namespace vp
