// The Analyzer's text analyses. Each is a plain function over its input
// text and a report sink; whatever an analysis needs of the document, the
// dialog or the spelling checker comes through AnalysisSources, so every
// analysis runs without a window. Texts are UTF-8, which holds every
// character of a rich text: they are split into words, counted and cut by
// their characters (util/utf8_chars.h); positions count from 1.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analyzer_state.h"

namespace vp {

// Where an analysis writes its report.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    // Replaces the whole report.
    virtual void set_text(std::string_view text) = 0;
    // Adds text at the caret, which then stands behind it.
    virtual void append(std::string_view text) = 0;
    // Lets the pending window events run (Stop, repaints). A report on the
    // screen does so by time: the analyses call it at every step, and it
    // acts when the last events ran long enough ago.
    virtual void pump() {}
    // Whether pump would let events run now: a progress display made only
    // then costs nothing at the other steps.
    virtual bool due() { return true; }
    // Puts the caret at the start of the report and gives it the focus.
    virtual void finish() {}
};

// A link the last paint drew: its ends and its route code.
struct DrawnLink {
    uint16_t from = 0;
    uint16_t to = 0;
    int32_t route = 0;
};

inline constexpr int32_t analysis_route_sequence = 16;

// What the analyses read outside their text.
class AnalysisSources {
public:
    virtual ~AnalysisSources() = default;
    // The outline text of the sequence: 1 with the objects' contents, 2
    // numbered labels, 3 labels, 4 the labels of the objects outside the
    // sequence. Nothing when there is no sequence.
    virtual std::optional<std::string> outline(int32_t mode) = 0;
    // The text with each hypertext field replaced by its visible text.
    virtual std::string strip_hyperfields(std::string_view text) = 0;
    // The entries of the dialog's ID list, "<Entire file>" first.
    virtual std::vector<std::string> id_entries() = 0;
    // The chosen checklist, lower-cased with a line feed added; "" (after
    // telling the user) when it cannot be found.
    virtual std::string checklist_text() = 0;
    // The common words; nothing (after telling the user) when unreadable.
    virtual std::optional<std::string> common_words() = 0;
    // Every object's id, in the document's order.
    virtual std::vector<uint16_t> object_ids() = 0;
    virtual std::optional<std::string> object_label(uint16_t id) = 0;
    virtual std::optional<std::string> object_content(uint16_t id) = 0;
    virtual std::vector<DrawnLink> drawn_links() = 0;
    // The spelling checker: load (1) or unload (0), and the test of a word
    // in small letters (a word its Windows-1252 dictionaries cannot hold is
    // not accepted).
    virtual void spell_dictionary(int32_t mode) = 0;
    virtual bool spell_check_word(const std::string& word) = 0;
    // The word index of a text: mode 1 by frequency, 2 by length, each item
    // a five-digit key then the word; mode 3 the rejected words (words/
    // word_index.h). Nothing when the word index cannot be made, or when
    // GoOn, asked between its steps, answers false.
    virtual std::optional<std::vector<std::string>> index_word_list(int32_t mode, const std::string& text,
                                                                     const std::function<bool()>& go_on) = 0;
};

// ---- the table of analyses

struct AnalysisFormat {
    int32_t list_index;
    const char* name;
    int32_t code;
};
// The 21 analyses in the order of the Format list.
std::span<const AnalysisFormat> analyze_formats();
// The code of a Format list row; nothing for a row outside the table.
std::optional<int32_t> analyze_code_of_row(int32_t row);

// ---- the dispatcher

// Empties the report, runs the analysis of code over the current scope and
// ends with the caret at the start of the report. A code outside the table
// leaves the report empty. Never fails.
void analyze_run(AnalysisSources& src, AnalyzerState& st, ReportSink& out, int32_t code);

// ---- counting and syllables

struct TextCounts {
    int32_t words = 0;
    int32_t sentences = 0;
    int32_t chars = 0;
};
// Counts the words, sentences and characters of text (a character of
// several bytes once); at every tenth character that the report finds due,
// its position is shown in the report and events run, and a Stop ends the
// count after the current character.
TextCounts analyze_count_text(ReportSink& out, const AnalyzerState& st, std::string_view text);
bool analyze_is_blank(char c);
bool analyze_is_vowel(char c);
bool analyze_is_consonant(char c);
// The text with "-" at every syllable boundary.
std::string analyze_hyphenate(std::string_view text);

// ---- the analyses

void analyze_statistics(ReportSink& out, const AnalyzerState& st, size_t id_entries);
void analyze_sentences(ReportSink& out, const AnalyzerState& st, std::string_view text);
void analyze_clauses(ReportSink& out, const AnalyzerState& st, std::string_view text);
// The text up to and including its first ".", else its first 80 characters.
std::string analyze_first_sentence(std::string_view content);
void analyze_sentence_1(ReportSink& out, AnalysisSources& src, uint16_t obj_id);
void analyze_hypertext(ReportSink& out, AnalyzerState& st);
void analyze_numerics(ReportSink& out, const AnalyzerState& st, std::string_view text);
// Each word that begins with a capital of any script and that Accepted
// refuses in small letters, on a line of its own, every time it occurs.
void analyze_proper_nouns(ReportSink& out, const AnalyzerState& st, std::string_view text,
                          const std::function<bool(const std::string&)>& accepted);
void analyze_syllables(ReportSink& out, AnalyzerState& st);
// What stands for one token in the Abstract.
std::string analyze_abstract_token(std::string_view common, std::string_view token);
// The Abstract of the text store; with no common words it writes nothing.
void analyze_abstract(ReportSink& out, AnalyzerState& st, const std::optional<std::string>& common);

// The checklist's non-empty lines, each as an uncounted item.
std::vector<ChecklistItem> analyze_chklist_items(std::string_view checklist);
void analyze_chklist_freq(ReportSink& out, AnalyzerState& st, std::string_view text);
void analyze_chklist_words(ReportSink& out, const AnalyzerState& st, std::string_view text,
                           std::string_view checklist);
void analyze_links(ReportSink& out, AnalysisSources& src, uint16_t obj_id);
// Mode 1: the objects with an outgoing link; mode 2: with an incoming one.
void analyze_id_causes_effects(ReportSink& out, AnalysisSources& src, int32_t mode);

// One line "word   N" per item of the word index; false at the first item
// whose key is no number. Events run between the lines, and a Stop ends
// the list.
bool analyze_write_word_counts(ReportSink& out, const AnalyzerState& st, const std::vector<std::string>& items);

// Upper-casing that changes only a-z (lower-casing: ascii_lower).
std::string analyze_upper(std::string_view s);

}  // namespace vp
