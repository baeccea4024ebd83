// The data files of the program's help, kept in the folder "help" beside the
// help pages (HTML), in saved-fact text:
//
//   topics.txt    help_topic_(Topic, "page.html", "Title")
//                     every numbered topic and the page that shows it
//                 help_contents_(Depth, Topic)
//                     the contents tree, in reading order; Depth 0 is a
//                     book, 1 a page inside the book above it
//   keywords.txt  help_keyword_("Keyword", Topic)
//                     the keyword index; a keyword given for several topics
//                     has one line per topic
//   contexts.txt  help_dialog_(DialogId, Topic)
//                     the page of each dialog template
//                 idh_range_(FirstId, LastId, Context, Step)
//                     a run of control ids that share their pop-up help:
//                     Step 0 gives every id of the run Context, Step 1
//                     gives Context + (Id - FirstId); the runs are tried in
//                     file order, before the idh_ lines
//                 idh_(ControlId, Context)
//                     the pop-up context of one control id
//                 help_popup_(Context, "Text")
//                     the pop-up text of a context
//
// A control id that neither a run nor an idh_ line names has context 0.
// Training cards are links of the pages: <a href="card:N"> sends the number
// N back to the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "formats/fact_table.h"
#include "formats/facts.h"

namespace vp {

inline constexpr std::string_view help_topics_file = "topics.txt";
inline constexpr std::string_view help_keywords_file = "keywords.txt";
inline constexpr std::string_view help_contexts_file = "contexts.txt";

struct HelpTopicRec {
    static constexpr std::string_view fact_name = "help_topic_";
    int32_t topic = 0;
    std::string file;
    std::string title;
    auto fields() { return std::tie(topic, file, title); }
    auto fields() const { return std::tie(topic, file, title); }
};

struct HelpContentsRec {
    static constexpr std::string_view fact_name = "help_contents_";
    int32_t depth = 0;
    int32_t topic = 0;
    auto fields() { return std::tie(depth, topic); }
    auto fields() const { return std::tie(depth, topic); }
};

struct HelpKeywordRec {
    static constexpr std::string_view fact_name = "help_keyword_";
    std::string keyword;
    int32_t topic = 0;
    auto fields() { return std::tie(keyword, topic); }
    auto fields() const { return std::tie(keyword, topic); }
};

struct HelpDialogRec {
    static constexpr std::string_view fact_name = "help_dialog_";
    int32_t dialog = 0;
    int32_t topic = 0;
    auto fields() { return std::tie(dialog, topic); }
    auto fields() const { return std::tie(dialog, topic); }
};

struct HelpContextRangeRec {
    static constexpr std::string_view fact_name = "idh_range_";
    int32_t first = 0;
    int32_t last = 0;
    int32_t context = 0;
    int32_t step = 0;
    auto fields() { return std::tie(first, last, context, step); }
    auto fields() const { return std::tie(first, last, context, step); }
};

struct HelpContextRec {
    static constexpr std::string_view fact_name = "idh_";
    int32_t control = 0;
    int32_t context = 0;
    auto fields() { return std::tie(control, context); }
    auto fields() const { return std::tie(control, context); }
};

struct HelpPopupRec {
    static constexpr std::string_view fact_name = "help_popup_";
    int32_t context = 0;
    std::string text;
    auto fields() { return std::tie(context, text); }
    auto fields() const { return std::tie(context, text); }
};

using HelpSection = FactSection<HelpTopicRec, HelpContentsRec, HelpKeywordRec, HelpDialogRec, HelpContextRangeRec,
                                HelpContextRec, HelpPopupRec>;

struct HelpData {
    FactTable<HelpTopicRec> topics;
    FactTable<HelpContentsRec> contents;
    FactTable<HelpKeywordRec> keywords;
    FactTable<HelpDialogRec> dialogs;
    FactTable<HelpContextRangeRec> ranges;
    FactTable<HelpContextRec> contexts;
    FactTable<HelpPopupRec> popups;
};

// Reads one help data file into data, appending to what it holds. Raises
// FactError with the file's path as its text: the numbered error of a bad
// line (the lines before it have been read), 7000 + n when the file cannot
// be opened.
void help_read_file(const std::string& path, HelpData& data);

// Reads the three data files of the help folder dir into data.
void help_read_data(const std::string& dir, HelpData& data);

}  // namespace vp
