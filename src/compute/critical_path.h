// The Recompute command's computation and the critical path.
//
// pert_compute carries out the document's compute mode: 0 clears the
// critical marks of the links, 1 gives every formula object its value
// again, 2 reads the diagram as an activity network (objects are events,
// links are activities whose duration leads their label) and computes the
// critical path: the earliest and latest time of every event, the float of
// every activity, the event labels "[ES=..  LC=..]" at the end of the
// object texts, the report "<document>.txt" beside a document named
// "*.vrn", a chart on level 2 beside the view's time axis, and bit 2 of the
// links of critical activities. A run that writes is one undo step (the
// formula values, the clearing of level 2, the chart and the marks
// included), or part of the step of the edit that set it off: Undo gives
// back the document as it was before the run. A chart made again takes the
// ids and the places of the one before, so that a run that finds the same
// network writes nothing.
//
// The network lives only during a run. Its lists keep the order the
// results follow: the activities run in the reverse of the document's link
// order, the events in the reverse of the object order, and an event whose
// time is set moves to the front of its list.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compute/context.h"

namespace vp {

inline constexpr std::string_view pert_msg_no_activity = "Not a PERT project, no activity found";
inline constexpr std::string_view pert_msg_end_nodes = "Cannot have multiple (%s) end nodes";
inline constexpr std::string_view pert_msg_too_short = "Duration too short = %s";
inline constexpr std::string_view pert_msg_max_duration = "Max Duration is 1000.0";
inline constexpr std::string_view pert_msg_cycle =
    "The links form a cycle: no critical path can be computed. Nothing was changed.";
// The user's Recompute in a document set to compute nothing.
inline constexpr std::string_view pert_msg_computation_off =
    "This document is set to \"No Computation\": Recompute computes nothing here and only takes the critical "
    "path's marks off the links.\n\nTo compute the formula objects, choose Option > Compute..., select \"Compute "
    "Objects\" in its list and press OK (\"Critical Path\" computes the critical path).";
inline constexpr std::string_view pert_msg_replace_title = "Critical Path";
inline constexpr std::string_view pert_msg_replace = "%s is not a critical path report. Replace it?";
// A line of the report after the activities, for two events joined by more
// than one link.
inline constexpr std::string_view pert_report_parallel =
    "Parallel links from %s to %s: only the longest of their durations, %s, counts.";
inline constexpr std::string_view pert_msg_clear_level =
    "Level 2 holds objects that are not part of the critical path chart, and the chart clears the level before "
    "it is drawn. Clear level 2 and draw the chart?";

// The undo step of a critical-path run: the chart level cleared and drawn
// anew, the event texts and the links' marks.
inline constexpr std::string_view pert_step_name = "Recompute";

// The first line of the report.
inline constexpr std::string_view pert_report_header =
    "EVENT1               EVENT2                    DUR       ES       EC       LS       LC    FLOAT";

// A duration larger than this is cut to pert_max_duration with a note.
inline constexpr double pert_duration_limit = 1000.01;
inline constexpr double pert_max_duration = 1000.0;
// The level of the chart and of the time axis.
inline constexpr int32_t pert_chart_level = 2;
// The time axis: ticks labelled 0, 20, ..., 400 at x = 10 times the label
// and y = -20; the rows' texts stand at x = -1000. Both are symbols of size
// 10 without action or text.
inline constexpr int32_t pert_axis_y = -20;
inline constexpr int32_t pert_axis_step = 20;
inline constexpr int32_t pert_axis_end = 400;
inline constexpr int32_t pert_axis_scale = 10;
inline constexpr int32_t pert_chart_text_x = -1000;
inline constexpr int32_t pert_chart_text_size = 10;

struct PertEvent {
    uint16_t id = 0;
    double es = -1.0;  // earliest time; -1 until the forward pass
    double lc = -1.0;  // latest time; -1 until the backward pass
};

struct PertActivity {
    uint16_t from = 0;
    uint16_t to = 0;
    double dur = 0.0;
    double slack = -1.0;  // the float; -1 until the results are written
};

struct PertNetwork {
    std::deque<PertEvent> events;
    std::deque<PertActivity> activities;
    // The chart rows taken in this run, and for each row that is not free
    // (taken, or 0 or 40) a later row to try.
    std::vector<int32_t> rows;
    std::unordered_map<int64_t, int64_t> row_after;
};

struct PertDuration {
    double value = 0.0;
    bool capped = false;  // above the limit: the note is due
};

// The duration of a link from its label: the value of its first token when
// that is a number (never negative: a minus sign is a token of its own),
// cut to 1000 from 1000.01 on; a label whose first token is "." reads as
// "0" followed by the label, uncut; anything else 0.
PertDuration pert_link_duration(std::string_view label);

// The network of the document: every link an activity, every linked object
// an event. Shows the note "Max Duration is 1000.0" once per link whose
// duration was cut, in link order.
PertNetwork pert_build_network(const Document& d);

// The events without outgoing and with incoming activities, in event order.
std::vector<uint16_t> pert_end_nodes(const PertNetwork& n);

// Sets every event's earliest time. False, leaving the times half set, when
// a whole turn of the event list finds no event whose predecessors all have
// their time: the links form a cycle.
bool pert_forward_pass(PertNetwork& n);
// Sets every event's latest time, t for the end node. False on a cycle.
bool pert_backward_pass(PertNetwork& n, double t);

// Whether an activity with this float is critical under the tolerance (in
// hundredths of a time unit).
bool pert_critical_mark(double slack, int32_t tolerance);
// Where the times earlier runs wrote stand in an object text: every whole
// "[ES=..  LC=..]" on one line, in their order; none when the text holds no
// such label.
struct PertLabelSpan {
    size_t at = 0;
    size_t length = 0;
    friend bool operator==(const PertLabelSpan&, const PertLabelSpan&) = default;
};
std::vector<PertLabelSpan> pert_find_labels(std::string_view text);
// The object text with the times of this run: in the place of each of the
// times earlier runs wrote, every character before, between and after them
// kept; at the end of a text that holds none. A text of one line feed
// becomes the label alone.
std::string pert_place_label(const std::string& text, const std::string& label);
// "[ES=..  LC=..]".
std::string pert_event_label(double es, double lc);
// One line of the report (without its line end).
std::string pert_report_line(const std::string& from_text, const std::string& to_text, double dur, double es,
                             double lc, double slack, bool critical);
// The row at y0 or the next free one 40 further; records it as taken.
int32_t pert_free_row(PertNetwork& n, int32_t y0);

// Sets or clears bit 2 of the link, rewriting it where it stands when the
// bit changes.
void pert_mark_link(ComputeContext& p, const BRec& link, bool critical);

// Whether a critical-path run made this item of the chart's level: a tick
// of the time axis, or a row's text, outline or bar.
bool pert_chart_item(const JRec& j);
bool pert_chart_item(const SRec& s);
// The objects of the chart an earlier run made, in the order they were
// made (the list's order): the ticks of the time axis, or the rows' texts.
enum class PertChartPart { axis, rows };
std::vector<uint16_t> pert_chart_objects(const Document& d, PertChartPart part);
// Whether the chart's level holds anything a critical-path run did not
// make, which clearing the level would take: objects or shapes other than
// the chart's, points, or links of its objects.
bool pert_level_holds_own_items(const Document& d);

// The floats, event labels, report and chart rows, and link marks of a
// network whose passes are done. Empties its activity list.
void pert_write_results(ComputeContext& p, PertNetwork& n);

enum class PertRun {
    unknown_mode,  // a mode other than 0, 1 and 2: nothing was done
    done,          // the mode was carried out (problems were shown to the user)
    cancelled,     // the user kept the chart's level from being cleared: nothing changed
};

// Carries out compute mode. Problems of the network are shown to the user
// and the run ends normally. Before the critical path clears the chart's
// level of items it did not make, it asks.
PertRun pert_compute(ComputeContext& p, int32_t mode);

}  // namespace vp
