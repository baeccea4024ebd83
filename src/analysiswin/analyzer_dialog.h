// The Analyzer: a modal dialog in which the user picks a scope (the whole
// document or one object of the sequence) and one of the analyses, and
// reads the result in its report. A change of the numbering format or of
// the checklist re-runs the chosen analysis 600 ms after the last change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace vp {

struct AnalysiswinContext;

// The controls of the Analyzer.
enum : int32_t {
    analyze_report = 10230,
    analyze_draft = 10231,
    analyze_id_list = 10232,
    analyze_format_list = 10233,
    analyze_copy = 10234,
    analyze_prefix = 10236,
    analyze_checklist = 10238,
    analyze_help = 10241,
    analyze_close = 2,
};

inline constexpr int32_t analyze_help_topic = 111;
inline constexpr int analyze_rerun_delay_ms = 600;
// The object name of the pending re-run's single-shot timer, a child of the dialog.
inline constexpr const char* analyze_rerun_timer = "analyze_rerun";
inline constexpr const char* analyze_entire_file = "<Entire file>";
inline constexpr const char* analyze_prefix_message = "Cannot use '[' or ']' in Prefix";

// The numbering formats the ID Prefix offers.
const std::vector<std::string>& analyze_numbering_formats();

// The scope the Analyzer opens with: the first marked plain-text object,
// else the object of the last opening while it exists, else 0 (the whole
// document).
uint16_t analyze_initial_scope(AnalysiswinContext& p);
// The text of a scope in UTF-8, with every character of a rich text: the
// outline of the whole document with its contents for 0, else the object's
// content. With build false the outline is that of the sequence as it
// stands.
std::string analyze_scope_text(AnalysiswinContext& p, uint16_t obj_id, bool build = true);

// Opens the Analyzer modally over parent and returns when it has closed.
void analyze_dialog(AnalysiswinContext& p, QWidget* parent);

}  // namespace vp
