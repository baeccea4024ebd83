#include "compute/critical_path.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "compute/formula_eval.h"
#include "compute/formula_syntax.h"
#include "files/file_io.h"
#include "files/write_questions.h"
#include "links/shape_draw.h"
#include "objects/object_tables.h"
#include "platform/message_box.h"
#include "formats/whole_file.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/diagram_reach.h"
#include "store/link_flags.h"
#include "store/lookups.h"
#include "store/notifier.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "store/view_edit_service.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/paths.h"
#include "util/tokens.h"

namespace vp {
namespace {

inline constexpr std::string_view label_start = "[ES=";
inline constexpr std::string_view label_middle = "  LC=";
inline constexpr std::string_view label_lc = "LC=";
// A chart row is 40 units high; rows 0 and 40 stay free for the time axis.
inline constexpr int32_t row_height = 40;
inline constexpr int32_t hatched_bar = shape_fill_back_hatch * 256 + shape_flag_filled;
inline constexpr int32_t critical_colour = 4;

// The times of the events by object id, kept beside the event list, whose
// records move while the passes run.
using Times = std::unordered_map<uint16_t, double>;

// The duration between two events: of parallel activities from -> to
// (two links between the same objects), the longest, since the critical
// path is the longest way through the network.
using Durations = std::unordered_map<uint32_t, double>;

uint32_t pair_key(uint16_t from, uint16_t to) { return uint32_t(from) << 16 | to; }

Durations longest_durations(const PertNetwork& n) {
    Durations d;
    d.reserve(n.activities.size());
    for (const PertActivity& a : n.activities) {
        const auto [at, fresh] = d.emplace(pair_key(a.from, a.to), a.dur);
        if (!fresh) at->second = std::max(at->second, a.dur);
    }
    return d;
}

// How many activities run between each two events.
std::unordered_map<uint32_t, size_t> activities_per_pair(const PertNetwork& n) {
    std::unordered_map<uint32_t, size_t> count;
    count.reserve(n.activities.size());
    for (const PertActivity& a : n.activities) ++count[pair_key(a.from, a.to)];
    return count;
}

// %g with the precision, independent of the locale.
std::string general(double v, int precision) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

// %-20.20s
std::string column20(const std::string& s) {
    std::string c = s.substr(0, 20);
    c.resize(20, ' ');
    return c;
}

// %8.2g
std::string column8(double v) {
    std::string c = general(v, 2);
    if (c.size() < 8) c.insert(0, 8 - c.size(), ' ');
    return c;
}

// Positions 0 .. n-1, each in or out, where the first position in at or
// after a given one is found in a step per level: a bit per position, and
// above it a bit per word of the level below.
class PositionSet {
public:
    explicit PositionSet(size_t n) {
        size_t words = n;
        do {
            words = (words + 63) / 64;
            levels_.emplace_back(std::max<size_t>(words, 1), 0);
        } while (words > 1);
    }
    void insert(size_t i) {
        for (std::vector<uint64_t>& l : levels_) {
            l[i / 64] |= uint64_t(1) << (i % 64);
            i /= 64;
        }
    }
    void erase(size_t i) {
        for (std::vector<uint64_t>& l : levels_) {
            l[i / 64] &= ~(uint64_t(1) << (i % 64));
            if (l[i / 64] != 0) break;
            i /= 64;
        }
    }
    std::optional<size_t> first_from(size_t i, size_t level = 0) const {
        if (level == levels_.size()) return std::nullopt;
        const std::vector<uint64_t>& l = levels_[level];
        const size_t w = i / 64;
        if (w >= l.size()) return std::nullopt;
        if (const uint64_t bits = l[w] & (~uint64_t(0) << (i % 64))) return w * 64 + size_t(std::countr_zero(bits));
        const std::optional<size_t> next = first_from(w + 1, level + 1);
        if (!next) return std::nullopt;
        return *next * 64 + size_t(std::countr_zero(l[*next]));
    }

private:
    std::vector<std::vector<uint64_t>> levels_;
};

// One pass over the events: an event is taken when every event before it
// (its predecessors in the forward pass, its successors in the backward
// one) has been taken; the next taken is the first ready one in list order
// after the one taken before, round the list; a taken event gets its time
// and moves to the front of the list. `before` gives, for each activity,
// the event that must come first and the one that waits for it. False,
// with the events taken so far at the front, when no event is ready before
// all are taken: the links form a cycle.
template <class Time>
bool run_pass(PertNetwork& n, const std::vector<std::pair<uint16_t, uint16_t>>& before, Time time,
              void (*store)(PertEvent&, double)) {
    const size_t count = n.events.size();
    // Per object id: the activities still waiting for their first event,
    // the events (list positions) of the id, whether it has been taken.
    std::vector<uint32_t> waiting(65536, 0);
    std::vector<std::vector<uint16_t>> waiters(65536);
    for (const auto& [first, then] : before) {
        ++waiting[then];
        waiters[first].push_back(then);
    }
    std::vector<std::vector<uint32_t>> positions(65536);
    for (size_t i = 0; i < count; ++i) positions[n.events[i].id].push_back(uint32_t(i));
    std::vector<bool> taken_id(65536, false), taken(count, false);
    PositionSet ready(count);
    for (size_t i = 0; i < count; ++i)
        if (waiting[n.events[i].id] == 0) ready.insert(i);
    std::vector<uint32_t> order;
    order.reserve(count);
    size_t from = 0;
    while (order.size() < count) {
        std::optional<size_t> at = ready.first_from(from);
        if (!at) at = ready.first_from(0);
        if (!at) break;
        const size_t i = *at;
        ready.erase(i);
        taken[i] = true;
        order.push_back(uint32_t(i));
        PertEvent& e = n.events[i];
        store(e, time(e.id));
        from = i + 1;
        if (taken_id[e.id]) continue;
        taken_id[e.id] = true;
        for (uint16_t then : waiters[e.id])
            if (--waiting[then] == 0)
                for (uint32_t j : positions[then])
                    if (!taken[j]) ready.insert(j);
    }
    // The taken events stand in front, the last taken first, the others
    // behind them in their order.
    std::deque<PertEvent> events;
    for (auto it = order.rbegin(); it != order.rend(); ++it) events.push_back(n.events[*it]);
    for (size_t i = 0; i < count; ++i)
        if (!taken[i]) events.push_back(n.events[i]);
    n.events = std::move(events);
    return order.size() == count;
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The first line of a file, without its line end; nothing when it cannot
// be read.
std::optional<std::string> first_line(const std::string& name) {
    QFile f;
    if (!open_file_for_reading(f, name)) return std::nullopt;
    QByteArray line = f.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return line.toStdString();
}

// Whether the report may be written to name: a file of that name that is
// no report of ours (its first line is not the header) is replaced only
// when the user agrees.
bool may_replace(const std::string& name) {
    if (!file_exists(name)) return true;
    const std::optional<std::string> line = first_line(name);
    if (!line || line->empty() || *line == pert_report_header) return true;
    const std::string question = util_format_name(pert_msg_replace, name);
    return msgbox_ask_utf8(pert_msg_replace_title, question, MsgIcon::question, MsgButtons::yes_no) == msg_answer_yes;
}

// The chart a run draws: the rows' texts and shapes, written together.
struct Chart {
    std::vector<JRec> texts;
    std::vector<SRec> shapes;
};

// One chart row on level 2: the activity's window as an outline, its
// earliest schedule as a hatched bar, in the link's colour or the critical
// one, and its report text at the left, in the colour of the time axis,
// which the level's pattern shows on the sheet's background.
void draw_row(ComputeContext& p, Chart& chart, int32_t y, const std::string& text, int32_t colour, double dur10,
              double es10, double lc10, bool critical) {
    std::vector<SRec>& shapes = chart.shapes;
    const int32_t c = critical ? critical_colour : colour;
    const double x_end = lc10 == es10 ? es10 + 1.0 : lc10;
    auto round = [](double v) { return int32_t(std::lround(v)); };
    SRec outline;
    outline.kind = shape_kind_rectangle;
    outline.level = pert_chart_level;
    outline.curve_colour = uint16_t(c);
    outline.left = round(es10);
    outline.top = y;
    outline.right = round(x_end);
    outline.bottom = y - row_height;
    shapes.push_back(outline);
    SRec bar = outline;
    bar.fill_pen = hatched_bar;
    bar.right = round(es10 + dur10);
    shapes.push_back(bar);
    JRec j;
    j.id_text = text;
    j.level = pert_chart_level;
    j.x = pert_chart_text_x;
    j.y = y - 8;
    j.colour = doc_get_param(p.doc, param_level_pattern_colour);
    j.action = action_no_action;
    j.shape = obj_shape_symbol;
    j.size = pert_chart_text_size;
    chart.texts.push_back(std::move(j));
}

double time_of(const Times& t, uint16_t id) {
    auto it = t.find(id);
    return it == t.end() ? -1.0 : it->second;
}

Times earliest(const PertNetwork& n) {
    Times t;
    for (const PertEvent& e : n.events) t[e.id] = e.es;
    return t;
}

Times latest(const PertNetwork& n) {
    Times t;
    for (const PertEvent& e : n.events) t[e.id] = e.lc;
    return t;
}

// After the activities, a line for each two events joined by more than one
// link, in the order the first of them was reported: between them only the
// longest duration counts.
void report_parallel_links(ComputeContext& p, const PertNetwork& n) {
    const std::unordered_map<uint32_t, size_t> count = activities_per_pair(n);
    const Durations longest = longest_durations(n);
    std::unordered_set<uint32_t> written;
    for (const PertActivity& a : n.activities) {
        const uint32_t key = pair_key(a.from, a.to);
        if (count.at(key) < 2 || !written.insert(key).second) continue;
        const std::optional<JRec> from = doc_get_object(p.doc, a.from);
        const std::optional<JRec> to = doc_get_object(p.doc, a.to);
        if (!from || !to) continue;
        file_write_output(p, util_format(pert_report_parallel, {from->id_text, to->id_text, general(longest.at(key), 6)}));
        file_write_output(p, "\r\n");
    }
}

// The shapes an earlier run drew on the chart's level, in the order they
// were drawn (each new shape goes to the front of the list).
std::vector<uint16_t> chart_shapes(const Document& d) {
    std::vector<uint16_t> ids;
    for (const SRec& s : d.s.each())
        if (pert_chart_item(s)) ids.push_back(s.id);
    std::reverse(ids.begin(), ids.end());
    return ids;
}

// One activity's row of the chart.
struct ChartRow {
    std::string text;
    int32_t colour = 0;
    double dur10 = 0.0, es10 = 0.0, lc10 = 0.0;
    bool critical = false;
};

// The report lines, in activity order, and the chart: its rows listed by
// start time under the header row, the earliest at the top (activities
// that start together in activity order). Rows are taken from the time
// axis upward, so the latest start takes the lowest free row. The report
// is written only when report is open.
void report_activities(ComputeContext& p, PertNetwork& n, bool report) {
    const Times es = earliest(n), lc = latest(n);
    const int32_t tolerance = doc_get_param(p.doc, param_pert_option);
    std::vector<ChartRow> rows;
    rows.reserve(n.activities.size());
    for (const PertActivity& a : n.activities) {
        const double es_from = time_of(es, a.from), lc_to = time_of(lc, a.to);
        const std::optional<JRec> from = doc_get_object(p.doc, a.from);
        const std::optional<JRec> to = doc_get_object(p.doc, a.to);
        const std::optional<BRec> link = doc_get_link(p.doc, a.from, a.to);
        if (!from || !to || !link) continue;
        const bool critical = pert_critical_mark(a.slack, tolerance);
        const std::string line = pert_report_line(from->id_text, to->id_text, a.dur, es_from, lc_to, a.slack, critical);
        rows.push_back(ChartRow{line.substr(0, pert_report_header.size()), int32_t(link->colour_label_pos % 65536),
                                a.dur * 10, es_from * 10, lc_to * 10, critical});
        if (report) {
            file_write_output(p, line);
            file_write_output(p, "\r\n");
        }
    }
    if (report) report_parallel_links(p, n);
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].es10 < rows[b].es10; });
    Chart chart;
    chart.shapes.reserve(2 * rows.size() + 2);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const ChartRow& r = rows[*it];
        draw_row(p, chart, pert_free_row(n, 0), r.text, r.colour, r.dur10, r.es10, r.lc10, r.critical);
    }
    int32_t top = 0;
    for (int32_t r : n.rows) top = std::max(top, r);
    draw_row(p, chart, top + 60, std::string(pert_report_header), doc_get_param(p.doc, param_level_pattern_colour),
             0.0, 0.0, 0.0, false);
    // Drawn in the place of the rows an earlier run drew.
    doc_rewrite_objects(p, pert_chart_objects(p.doc, PertChartPart::rows), chart.texts);
    // A project so long that its bars pass the diagram's reach could not be
    // shown: the bars are left out, with the report; the rows stay.
    const auto within = [](const SRec& s) { return within_reach(s.left) && within_reach(s.right); };
    const bool shown = std::all_of(chart.shapes.begin(), chart.shapes.end(), within);
    doc_rewrite_shapes(p, chart_shapes(p.doc), shown ? chart.shapes : std::vector<SRec>{});
    if (!shown) report_beyond_reach();
}

void report_and_chart(ComputeContext& p, PertNetwork& n) {
    const std::optional<CurrentDocument> doc = file_current_document(p);
    if (!doc || !ends_with(doc->name, ".vrn")) return;
    const std::string name = doc->name.substr(0, doc->name.size() - 4) + ".txt";
    bool report = file_ask_shadowing(p, pert_msg_replace_title, name) && may_replace(name) && file_open_output(p, name);
    if (report) {
        file_write_output(p, pert_report_header);
        file_write_output(p, "\r\n");
    }
    report_activities(p, n, report);
    // A report that cannot be put in place is reported by the close.
    if (report) file_close_output(p);
}

// Marks the links given for the undo step about to be made (or the one
// open, which the step joins), as they stand now; answers the marks added,
// which the caller takes away again after the step.
std::vector<MarkedLinkRec> mark_links_for_step(ComputeContext& p, const std::vector<const BRec*>& links) {
    std::vector<MarkedLinkRec> added;
    for (const BRec* b : links)
        if (!doc_is_marked_link(p.registry, b->from, b->to)) {
            p.registry.marked_link.append(MarkedLinkRec{b->from, b->to});
            added.push_back(MarkedLinkRec{b->from, b->to});
        }
    return added;
}

void unmark_links(ComputeContext& p, const std::vector<MarkedLinkRec>& marks) {
    for (const MarkedLinkRec& m : marks)
        p.registry.marked_link.remove_first([&](const MarkedLinkRec& r) { return r == m; });
}

// Mode 0: every link loses its critical mark where it stands, so that the
// links keep their order; a link without the mark is not touched. The
// labels are read as the network is built, for their notes. One undo step,
// part of the step of an edit that set it off.
void clear_marks(ComputeContext& p) {
    pert_build_network(p.doc);
    std::vector<const BRec*> marked;
    for (const BRec& b : p.doc.b.each())
        if (b.flags & link_flag_critical) marked.push_back(&b);
    if (marked.empty()) return;
    const std::vector<MarkedLinkRec> added = mark_links_for_step(p, marked);
    {
        UndoStep step(p);
        for (const BRec* b : marked) {
            BRec cleared = *b;
            cleared.flags = b->flags & (0xFFFF & ~link_flag_critical);
            doc_replace_link_in_place(p, *b, cleared);
        }
        step.commit(std::string(pert_step_name));
    }
    unmark_links(p, added);
}

// The formula values as they stand.
void note_values(EvalState::Values& v, const FactTable<FRec>& table) {
    v.ids.clear();
    v.ends.clear();
    v.texts.clear();
    for (const FRec& f : table.each()) {
        v.ids.push_back(f.id);
        v.texts += f.value;
        v.ends.push_back(uint32_t(v.texts.size()));
    }
}

// Whether the table holds the values noted, in their order.
bool same_values(const EvalState::Values& v, const FactTable<FRec>& table) {
    if (v.ids.size() != table.size()) return false;
    size_t i = 0, at = 0;
    for (const FRec& f : table.each()) {
        if (f.id != v.ids[i] || f.value != std::string_view(v.texts).substr(at, v.ends[i] - at)) return false;
        at = v.ends[i++];
    }
    return true;
}

std::vector<FRec> records_of(const EvalState::Values& v) {
    std::vector<FRec> out(v.ids.size());
    for (size_t i = 0, at = 0; i < out.size(); at = v.ends[i++]) out[i] = FRec{v.ids[i], v.texts.substr(at, v.ends[i] - at)};
    return out;
}

// Mode 1: the formula values computed afresh, one undo step with the
// values before and after (part of the step of an edit that set it off).
void compute_formulas(ComputeContext& p) {
    EvalPass pass(p);
    UndoStep step(p);
    // The values as they stand, beside what the pass leaves: a pass that
    // gives every value again as it was, in the same order, changes
    // nothing and keeps nothing for Undo; one that changes any keeps the
    // table whole, as it was.
    // (A pass begun within another, from the events of a box, notes them
    // apart.)
    EvalState::Values apart;
    EvalState::Values& was = p.eval.passes == 1 ? p.eval.values_before : apart;
    note_values(was, p.doc.f);
    doc_rebuild_formulas(p);
    if (!same_values(was, p.doc.f)) doc_keep_formula_values_as(p, records_of(was));
    step.commit(std::string(pert_step_name));
}

// Marks what a run rewrites: the items of the chart's level with their
// links, the events, the links given, and the level's pattern. A run is one
// undo step, so that Undo gives back the document as it was before the
// run, old chart and event texts together.
void mark_what_a_run_writes(ComputeContext& p, const PertNetwork& n,
                            const std::vector<std::pair<uint16_t, uint16_t>>& links) {
    Registry& reg = p.registry;
    std::unordered_set<uint16_t> objects;
    const auto object = [&](uint16_t id) {
        if (objects.insert(id).second) reg.marked_obj.append(MarkedIdRec{id});
    };
    std::unordered_set<uint32_t> marked;
    const auto link = [&](uint16_t from, uint16_t to) {
        if (marked.insert(pair_key(from, to)).second) reg.marked_link.append(MarkedLinkRec{from, to});
    };
    for (const JRec& j : doc_each_object_on_level(p.doc, pert_chart_level)) {
        object(j.id);
        for (const BRec& b : doc_each_link_from(p.doc, j.id)) link(b.from, b.to);
        for (const BRec& b : doc_each_link_to(p.doc, j.id)) link(b.from, b.to);
    }
    std::unordered_set<uint16_t> shapes;
    for (const SRec& s : p.doc.s.each())
        if (s.level == pert_chart_level && !shape_is_marking(s) && shapes.insert(s.id).second)
            reg.marked_shape.append(MarkedIdRec{s.id});
    for (const PertEvent& e : n.events) object(e.id);
    for (const auto& [from, to] : links) link(from, to);
    reg.marked_para.append(MarkedParaRec{param_level_pattern_key(pert_chart_level)});
}

// Mode 2.
PertRun critical_path(ComputeContext& p) {
    PertNetwork n = pert_build_network(p.doc);
    if (n.activities.empty()) {
        msgbox_error(pert_msg_no_activity);
        return PertRun::done;
    }
    const std::vector<uint16_t> ends = pert_end_nodes(n);
    if (ends.size() > 1) {
        dlgs_error(pert_msg_end_nodes, std::to_string(ends.size()), 0);
        return PertRun::done;
    }
    // A cycle is found before anything of the document changes.
    if (ends.empty() || !pert_forward_pass(n)) {
        msgbox_error(pert_msg_cycle);
        return PertRun::done;
    }
    double t = 0.0;
    for (const PertEvent& e : n.events)
        if (e.id == ends.front()) t = e.es;
    if (t <= 10.0) dlgs_error(pert_msg_too_short, general(t, 6), 0);
    if (!pert_backward_pass(n, t)) {
        msgbox_error(pert_msg_cycle);
        return PertRun::done;
    }
    if (pert_level_holds_own_items(p.doc) &&
        msgbox_ask(pert_msg_replace_title, pert_msg_clear_level, MsgIcon::question, MsgButtons::ok_cancel, 1) !=
            msg_answer_ok)
        return PertRun::cancelled;
    std::vector<std::pair<uint16_t, uint16_t>> links;
    for (const PertActivity& a : n.activities) links.emplace_back(a.from, a.to);
    mark_unmark_all(p);
    mark_what_a_run_writes(p, n, links);
    UndoStep step(p);
    if (p.services.view_edit) p.services.view_edit->view_send(vev_pert_time_axis, 0);
    pert_write_results(p, n);
    mark_unmark_all(p);
    mark_what_a_run_writes(p, n, links);
    step.commit(std::string(pert_step_name));
    mark_unmark_all(p);
    return PertRun::done;
}

}  // namespace

PertDuration pert_link_duration(std::string_view label) {
    const std::optional<FrontToken> first = text_front_token(label);
    if (!first) return {};
    if (first->token == ".") {
        const std::string with_zero = std::string("0").append(label);
        const std::optional<FrontToken> t = text_front_token(with_zero);
        const std::optional<double> v = t ? eval_text_to_number(t->token) : std::nullopt;
        return {v.value_or(0.0), false};
    }
    const std::optional<double> v = eval_text_to_number(first->token);
    if (!v || std::isnan(*v)) return {};
    if (*v >= pert_duration_limit) return {pert_max_duration, true};
    return {*v, false};
}

PertNetwork pert_build_network(const Document& d) {
    PertNetwork n;
    for (const BRec& b : doc_each_link_label(d)) {
        const PertDuration dur = pert_link_duration(b.label);
        if (dur.capped) msgbox_note(pert_msg_max_duration);
        n.activities.push_front(PertActivity{b.from, b.to, dur.value, -1.0});
    }
    std::unordered_map<uint16_t, bool> linked;
    for (const PertActivity& a : n.activities) linked[a.from] = linked[a.to] = true;
    for (const JRec& j : doc_each_object_text(d))
        if (linked.count(j.id)) n.events.push_front(PertEvent{j.id, -1.0, -1.0});
    return n;
}

std::vector<uint16_t> pert_end_nodes(const PertNetwork& n) {
    std::unordered_map<uint16_t, bool> starts, ends;
    for (const PertActivity& a : n.activities) {
        starts[a.from] = true;
        ends[a.to] = true;
    }
    std::vector<uint16_t> out;
    for (const PertEvent& e : n.events)
        if (!starts.count(e.id) && ends.count(e.id)) out.push_back(e.id);
    return out;
}

bool pert_forward_pass(PertNetwork& n) {
    const Durations dur = longest_durations(n);
    std::unordered_map<uint16_t, std::vector<uint16_t>> preds;
    std::vector<std::pair<uint16_t, uint16_t>> before;
    for (const PertActivity& a : n.activities) {
        preds[a.to].push_back(a.from);
        before.emplace_back(a.from, a.to);
    }
    Times es = earliest(n);
    auto time = [&](uint16_t id) {
        double best = 0.0;
        for (uint16_t from : preds[id]) {
            const double c = time_of(es, from) + dur.at(pair_key(from, id));
            if (c >= best) best = c;
        }
        es[id] = best;
        return best;
    };
    return run_pass(n, before, time, [](PertEvent& e, double v) {
        e.es = v;
        e.lc = -1.0;
    });
}

bool pert_backward_pass(PertNetwork& n, double t) {
    const Durations dur = longest_durations(n);
    std::unordered_map<uint16_t, std::vector<uint16_t>> succs;
    std::vector<std::pair<uint16_t, uint16_t>> before;
    for (const PertActivity& a : n.activities) {
        succs[a.from].push_back(a.to);
        before.emplace_back(a.to, a.from);
    }
    Times lc = latest(n);
    auto time = [&](uint16_t id) {
        double best = t;
        for (uint16_t to : succs[id]) {
            const double c = time_of(lc, to) - dur.at(pair_key(id, to));
            if (c <= best) best = c;
        }
        lc[id] = best;
        return best;
    };
    return run_pass(n, before, time, [](PertEvent& e, double v) { e.lc = v; });
}

bool pert_critical_mark(double slack, int32_t tolerance) {
    // One unit in the last place above 0.01 and two above 0.0001, so that a
    // float that prints as the tolerance itself still counts as critical.
    static const double hundredth = std::nextafter(0.01, 1.0);
    static const double epsilon = std::nextafter(std::nextafter(0.0001, 1.0), 1.0);
    return slack < double(tolerance) * hundredth + epsilon;
}

std::vector<PertLabelSpan> pert_find_labels(std::string_view text) {
    // The times stand on one line: "[ES=", a time, one blank or more,
    // "LC=", a time and "]", neither time holding a bracket or a blank. A
    // "[ES=" of the user's own that does not open such a label is the
    // user's text.
    const auto is_time = [](std::string_view t) { return !t.empty() && t.find_first_of("[] \n") == t.npos; };
    // candidate: from "[ES=" to the first "]" or line feed after it.
    const auto is_label = [&](std::string_view candidate) {
        if (candidate.back() != ']') return false;
        const std::string_view inside = candidate.substr(label_start.size(), candidate.size() - label_start.size() - 1);
        const size_t middle = inside.find(label_lc);
        if (middle == inside.npos || middle == 0 || inside[middle - 1] != ' ') return false;
        const size_t es_end = inside.find_last_not_of(' ', middle - 1);
        return es_end != inside.npos && is_time(inside.substr(0, es_end + 1)) &&
               is_time(inside.substr(middle + label_lc.size()));
    };
    std::vector<PertLabelSpan> spans;
    size_t at = text.find(label_start);
    while (at != text.npos) {
        const size_t end = text.find_first_of("]\n", at + label_start.size());
        if (end == text.npos) break;
        if (!is_label(text.substr(at, end + 1 - at))) {
            at = text.find(label_start, at + 1);
            continue;
        }
        spans.push_back(PertLabelSpan{at, end + 1 - at});
        at = text.find(label_start, end + 1);
    }
    return spans;
}

std::string pert_place_label(const std::string& text, const std::string& label) {
    if (text.empty() || text == "\n") return label;
    // Every time an earlier run wrote is this run's to replace, each where
    // it stands.
    if (const std::vector<PertLabelSpan> earlier = pert_find_labels(text); !earlier.empty()) {
        std::string placed;
        size_t kept = 0;
        for (const PertLabelSpan& s : earlier) {
            placed.append(text, kept, s.at - kept).append(label);
            kept = s.at + s.length;
        }
        return placed.append(text, kept);
    }
    // The times keep apart from the user's last word: on a line of their
    // own when the text ends with one, else after a blank.
    const char last = text.back();
    if (last == '\n' || last == ' ' || last == '\t') return text + label;
    return text + " " + label;
}

std::string pert_event_label(double es, double lc) {
    return std::string(label_start) + general(es, 6) + std::string(label_middle) + general(lc, 6) + "]";
}

std::string pert_report_line(const std::string& from_text, const std::string& to_text, double dur, double es,
                             double lc, double slack, bool critical) {
    std::string line = column20(from_text) + " " + column20(to_text);
    for (double v : {dur, es, es + dur, lc - dur, lc, slack}) line.append(" ").append(column8(v));
    line += critical ? " CP" : " ";
    return line;
}

int32_t pert_free_row(PertNetwork& n, int32_t y0) {
    // Rows 0 and 40 are never free. A row that is not free leads on to a
    // later one to try; every walk shortens the ways it went, so that many
    // activities that want the same row do not each walk past all the rows
    // taken before them.
    if (n.row_after.empty()) {
        n.row_after[0] = row_height;
        n.row_after[row_height] = 2 * row_height;
    }
    int64_t y = y0;
    std::vector<int64_t> walked;
    for (auto it = n.row_after.find(y); it != n.row_after.end(); it = n.row_after.find(y)) {
        walked.push_back(y);
        y = it->second;
    }
    for (int64_t w : walked) n.row_after[w] = y;
    n.row_after[y] = y + row_height;
    n.rows.push_back(int32_t(y));
    return int32_t(y);
}

void pert_mark_link(ComputeContext& p, const BRec& link, bool critical) {
    BRec b = link;
    b.flags = (b.flags & (0xFFFF & ~link_flag_critical)) + (critical ? link_flag_critical : 0);
    if (b.flags != link.flags) doc_replace_link_in_place(p, link, b);
}

void pert_write_results(ComputeContext& p, PertNetwork& n) {
    StoreAnnounceBatch batch(p);
    // Floats. The first activity is handled last, so the list turns by one.
    if (!n.activities.empty()) std::rotate(n.activities.begin(), n.activities.begin() + 1, n.activities.end());
    const Times es = earliest(n), lc = latest(n);
    for (PertActivity& a : n.activities) a.slack = time_of(lc, a.to) - time_of(es, a.from) - a.dur;
    // Event labels.
    for (const PertEvent& e : n.events) {
        std::optional<JRec> j = doc_get_object(p.doc, e.id);
        if (!j) continue;
        j->ext = pert_place_label(j->ext, pert_event_label(e.es, e.lc));
        doc_set_object(p, *j);
    }
    report_and_chart(p, n);
    // Link marks, each where its link stands, so that a run that finds the
    // same path writes nothing. Links between the same two events are all
    // marked when the first of their activities comes, each by the float
    // of its own duration.
    const int32_t tolerance = doc_get_param(p.doc, param_pert_option);
    std::unordered_map<uint32_t, size_t> unmarked = activities_per_pair(n);
    while (!n.activities.empty()) {
        const PertActivity a = n.activities.front();
        n.activities.pop_front();
        size_t& links = unmarked[pair_key(a.from, a.to)];
        if (links == 1)
            if (const BRec* b = doc_first_link(p.doc, a.from, a.to))
                pert_mark_link(p, *b, pert_critical_mark(a.slack, tolerance));
        if (links > 1) {
            std::vector<const BRec*> parallel;
            for (const BRec& b : doc_find_link(p.doc, a.from, a.to)) parallel.push_back(&b);
            for (const BRec* b : parallel) {
                const double slack = time_of(lc, a.to) - time_of(es, a.from) - pert_link_duration(b->label).value;
                pert_mark_link(p, *b, pert_critical_mark(slack, tolerance));
            }
        }
        links = 0;
    }
}

bool pert_chart_item(const JRec& j) {
    if (j.level != pert_chart_level || j.action != action_no_action || j.shape != obj_shape_symbol ||
        j.size != pert_chart_text_size || !j.ext.empty())
        return false;
    if (j.x == pert_chart_text_x) return true;
    if (j.y != pert_axis_y || j.x % pert_axis_scale != 0) return false;
    const int32_t t = j.x / pert_axis_scale;
    return t >= 0 && t <= pert_axis_end && t % pert_axis_step == 0 && j.id_text == std::to_string(t);
}

bool pert_chart_item(const SRec& s) {
    return s.level == pert_chart_level && s.kind == shape_kind_rectangle && s.curve_colour < 256 &&
           (s.fill_pen == 0 || s.fill_pen == hatched_bar) && int64_t(s.top) - s.bottom == row_height;
}

std::vector<uint16_t> pert_chart_objects(const Document& d, PertChartPart part) {
    std::vector<uint16_t> ids;
    for (const JRec& j : doc_each_object_on_level(d, pert_chart_level))
        if (pert_chart_item(j) && (j.x == pert_chart_text_x) == (part == PertChartPart::rows)) ids.push_back(j.id);
    return ids;
}

bool pert_level_holds_own_items(const Document& d) {
    std::unordered_set<uint16_t> on_level;
    for (const JRec& j : d.j.each()) {
        if (j.level != pert_chart_level) continue;
        if (!pert_chart_item(j)) return true;
        on_level.insert(j.id);
    }
    for (const SRec& s : d.s.each())
        if (s.level == pert_chart_level && !shape_is_marking(s) && !pert_chart_item(s)) return true;
    for (const XYRec& x : d.xy.each())
        if (x.level == pert_chart_level) return true;
    for (const BRec& b : d.b.each())
        if (on_level.count(b.from) || on_level.count(b.to)) return true;
    return false;
}

PertRun pert_compute(ComputeContext& p, int32_t mode) {
    switch (mode) {
    case 0: clear_marks(p); return PertRun::done;
    case 1: compute_formulas(p); return PertRun::done;
    case 2: return critical_path(p);
    default: return PertRun::unknown_mode;
    }
}

}  // namespace vp
