// The idea generator without its dialog: a template of tokens joined by
// "+" is expanded again and again, each token that names an object
// standing for one line of that object's text (or of the text file the
// object opens), at random or in sequence; the ideas are filtered and cut
// into list lines.
//
// The expansion stops when a pass changes nothing, or after 64 passes, in
// which case the last pass is the idea (objects whose lines name each
// other would expand for ever). An idea that grows beyond 32768 characters
// (or its template's length, when that is longer) ends the run with a
// message: an object whose line names it twice doubles the idea at every
// pass. A text file that cannot be found or read is reported once per run;
// its name then serves as the text.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vp {

struct AidsContext;

// seq_: one counter of the Sequential mode.
struct GenCounter {
    std::string token;
    int32_t count = 0;
    int32_t index = 0;
};

struct GeneratorState {
    // gen_defaults_: the filters of the last run and "Capitalize first char".
    std::string contains;
    std::string skip;
    int32_t capitalize = 1;
    // generate_once_: the dialog's first paint makes the first run.
    bool generate_once = false;
    // The working state of one run.
    // once_: the pick of a "*" token, by the token without its stars: the
    // tokens of one rest share the pick, whatever their number of stars.
    std::unordered_map<std::string, std::string> once;
    std::vector<GenCounter> counters;
    std::vector<std::pair<std::string, int32_t>> taken;  // taken_seq_, one idea
    bool sequential = false;
    std::set<std::string> reported_files;  // files reported missing in this run
    // The alternatives of each label asked for in this run: the document
    // does not change while a run goes on.
    std::unordered_map<std::string, std::optional<std::vector<std::string>>> lines_of;
};

inline constexpr int32_t gen_max_passes = 64;
inline constexpr size_t gen_max_idea_length = 32768;
inline constexpr std::string_view gen_too_long_message = "Idea longer than 32768 characters: generation stopped";
inline constexpr int32_t gen_counter_end = 32000;

// What one run needs besides the template.
struct GenRunSettings {
    int32_t count = 1;
    bool sequential = false;
    bool no_repeats = true;
    bool capitalize = true;
    std::string contains;
    std::string skip;
};

// Empties the working state of a run.
void gen_reset_run(AidsContext& p);
// The alternatives of a token: the lines of the source text of the first
// object labelled so; nothing when there is no such object or no line.
std::optional<std::vector<std::string>> gen_alternatives(AidsContext& p, const std::string& label);
// The lines of a source text: leading line feeds removed, cut at line
// feeds, carriage returns at the ends removed, empty lines at the end dropped.
std::vector<std::string> gen_source_lines(const std::string& text);
std::string gen_expand_token(AidsContext& p, const std::string& token);
// The idea of a template; nothing when it grows beyond the longest idea.
std::optional<std::string> gen_expand_template(AidsContext& p, const std::string& tmpl);
void gen_advance_counters(AidsContext& p);

// The filters; each passes or fails.
bool gen_no_repeated_words(const std::string& text);
bool gen_contains_any(const std::string& filter, const std::string& text);
bool gen_skip_passes(const std::string& filter, const std::string& text);
// The non-empty pieces of a filter, lower-cased, cut at ';'.
std::vector<std::string> gen_split_filter_words(const std::string& filter);
// The list lines of an idea: cut at '|', later parts behind two blanks.
std::vector<std::string> gen_idea_lines(const std::string& idea, bool capitalize);

// One generation run: re-seeds the generator, empties the working state and
// answers the list lines of up to count ideas. An idea that grows too long
// shows gen_too_long_message and ends the run with the lines made before it.
std::vector<std::string> gen_generate_lines(AidsContext& p, const std::string& tmpl, const GenRunSettings& s);

}  // namespace vp
