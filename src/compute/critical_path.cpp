#include "compute/critical_path.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "compute/formula_syntax.h"
#include "files/file_io.h"
#include "files/write_questions.h"
#include "links/shape_draw.h"
#include "objects/object_tables.h"
#include "platform/message_box.h"
#include "formats/whole_file.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/link_flags.h"
#include "store/params.h"
#include "store/view_edit_service.h"
#include "util/errors.h"
#include "util/format.h"
#include "util/paths.h"
#include "util/tokens.h"

namespace vp {
namespace {

inline constexpr std::string_view label_start = "[ES=";
// A chart row is 40 units high; rows 0 and 40 stay free for the time axis.
inline constexpr int32_t row_height = 40;
inline constexpr int32_t hatched_bar = shape_fill_back_hatch * 256 + shape_flag_filled;
inline constexpr int32_t critical_colour = 4;
inline constexpr int32_t chart_text_x = -1000;
inline constexpr int32_t chart_text_size = 10;

// The times of the events by object id, kept beside the event list, whose
// records move while the passes run.
using Times = std::unordered_map<uint16_t, double>;

// The duration of the first activity from -> to, which serves for every
// activity between the two.
using Durations = std::map<std::pair<uint16_t, uint16_t>, double>;

Durations first_durations(const PertNetwork& n) {
    Durations d;
    for (const PertActivity& a : n.activities) d.emplace(std::pair{a.from, a.to}, a.dur);
    return d;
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

// The passes share one walk: the next ready event after the one taken
// before, around the list; the taken event gets its time and moves to the
// front of the list.
template <class Ready, class Time, class Store>
bool run_pass(PertNetwork& n, Ready ready, Time time, Store store) {
    size_t pos = 0;
    for (size_t left = n.events.size(); left > 0; --left) {
        const size_t count = n.events.size();
        bool found = false;
        for (size_t k = 0; k < count && !found; ++k) {
            const size_t i = (pos + k) % count;
            if (!ready(n.events[i])) continue;
            PertEvent e = n.events[i];
            store(e, time(e.id));
            n.events.erase(n.events.begin() + ptrdiff_t(i));
            n.events.push_front(e);
            // The event that followed the taken one keeps its index.
            pos = i + 1;
            found = true;
        }
        if (!found) return false;
    }
    return true;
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
    const std::string question = util_format(pert_msg_replace, {name});
    return msgbox_ask(pert_msg_replace_title, question, MsgIcon::question, MsgButtons::yes_no) == msg_answer_yes;
}

// One chart row on level 2: the activity's window as an outline, its
// earliest schedule as a hatched bar, and its report text at the left.
void draw_row(ComputeContext& p, int32_t y, const std::string& text, int32_t colour, double dur10, double es10,
              double lc10, bool critical) {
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
    doc_add_shape(p, outline);
    SRec bar = outline;
    bar.fill_pen = hatched_bar;
    bar.right = round(es10 + dur10);
    doc_add_shape(p, bar);
    JRec j;
    j.id_text = text;
    j.level = pert_chart_level;
    j.x = chart_text_x;
    j.y = y - 8;
    j.colour = c;
    j.action = action_no_action;
    j.shape = obj_shape_symbol;
    j.size = chart_text_size;
    doc_set_object(p, j);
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

// The report lines and the chart rows, in activity order, and the header
// row above them. The report is written only when report is open.
void report_activities(ComputeContext& p, PertNetwork& n, bool report) {
    const Times es = earliest(n), lc = latest(n);
    const int32_t tolerance = doc_get_param(p.doc, param_pert_option);
    for (const PertActivity& a : n.activities) {
        const double es_from = time_of(es, a.from), lc_to = time_of(lc, a.to);
        const std::optional<JRec> from = doc_get_object(p.doc, a.from);
        const std::optional<JRec> to = doc_get_object(p.doc, a.to);
        const std::optional<BRec> link = doc_get_link(p.doc, a.from, a.to);
        if (!from || !to || !link) continue;
        const bool critical = pert_critical_mark(a.slack, tolerance);
        const std::string line = pert_report_line(from->id_text, to->id_text, a.dur, es_from, lc_to, a.slack, critical);
        const int32_t y_mid = (from->y + to->y) / 2;
        const int32_t y = pert_free_row(n, (y_mid / 30) * row_height);
        draw_row(p, y, line.substr(0, pert_report_header.size()), int32_t(link->colour_label_pos % 65536), a.dur * 10,
                 es_from * 10, lc_to * 10, critical);
        if (report) {
            file_write_output(p, line);
            file_write_output(p, "\r\n");
        }
    }
    int32_t top = 0;
    for (int32_t r : n.rows) top = std::max(top, r);
    draw_row(p, top + 60, std::string(pert_report_header), doc_get_param(p.doc, param_level_pattern_colour), 0.0, 0.0,
             0.0, false);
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
    if (report && !file_close_output(p)) dlgs_error(pert_msg_unable_to_open, name, 0);
}

// Mode 0: every link loses its critical mark.
void clear_marks(ComputeContext& p) {
    PertNetwork n = pert_build_network(p.doc);
    for (const PertActivity& a : n.activities) pert_mark_link(p, a.from, a.to, false);
}

// Mode 2.
void critical_path(ComputeContext& p) {
    PertNetwork n = pert_build_network(p.doc);
    if (n.activities.empty()) {
        msgbox_error(pert_msg_no_activity);
        return;
    }
    const std::vector<uint16_t> ends = pert_end_nodes(n);
    if (ends.size() > 1) {
        dlgs_error(pert_msg_end_nodes, std::to_string(ends.size()), 0);
        return;
    }
    // A cycle is found before anything of the document changes.
    if (ends.empty() || !pert_forward_pass(n)) {
        msgbox_error(pert_msg_cycle);
        return;
    }
    double t = 0.0;
    for (const PertEvent& e : n.events)
        if (e.id == ends.front()) t = e.es;
    if (t <= 10.0) dlgs_error(pert_msg_too_short, general(t, 6), 0);
    if (!pert_backward_pass(n, t)) {
        msgbox_error(pert_msg_cycle);
        return;
    }
    if (p.services.view_edit) p.services.view_edit->view_send(vev_pert_time_axis, 0);
    pert_write_results(p, n);
}

}  // namespace

PertDuration pert_link_duration(std::string_view label) {
    const std::optional<FrontToken> first = text_front_token(label);
    if (!first) return {};
    if (first->token == ".") {
        const std::string with_zero = "0" + std::string(label);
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
    const Durations dur = first_durations(n);
    std::unordered_map<uint16_t, std::vector<uint16_t>> preds;
    for (const PertActivity& a : n.activities) preds[a.to].push_back(a.from);
    Times es = earliest(n);
    auto ready = [&](const PertEvent& e) {
        if (e.es != -1.0) return false;
        for (uint16_t from : preds[e.id])
            if (time_of(es, from) == -1.0) return false;
        return true;
    };
    auto time = [&](uint16_t id) {
        double best = 0.0;
        for (uint16_t from : preds[id]) {
            const double c = time_of(es, from) + dur.at({from, id});
            if (c >= best) best = c;
        }
        return best;
    };
    auto store = [&](PertEvent& e, double v) {
        e.es = v;
        e.lc = -1.0;
        es[e.id] = v;
    };
    return run_pass(n, ready, time, store);
}

bool pert_backward_pass(PertNetwork& n, double t) {
    const Durations dur = first_durations(n);
    std::unordered_map<uint16_t, std::vector<uint16_t>> succs;
    for (const PertActivity& a : n.activities) succs[a.from].push_back(a.to);
    Times lc = latest(n);
    auto ready = [&](const PertEvent& e) {
        if (e.lc != -1.0) return false;
        for (uint16_t to : succs[e.id])
            if (time_of(lc, to) == -1.0) return false;
        return true;
    };
    auto time = [&](uint16_t id) {
        double best = t;
        for (uint16_t to : succs[id]) {
            const double c = time_of(lc, to) - dur.at({id, to});
            if (c <= best) best = c;
        }
        return best;
    };
    auto store = [&](PertEvent& e, double v) {
        e.lc = v;
        lc[e.id] = v;
    };
    return run_pass(n, ready, time, store);
}

bool pert_critical_mark(double slack, int32_t tolerance) {
    // One unit in the last place above 0.01 and two above 0.0001, so that a
    // float that prints as the tolerance itself still counts as critical.
    static const double hundredth = std::nextafter(0.01, 1.0);
    static const double epsilon = std::nextafter(std::nextafter(0.0001, 1.0), 1.0);
    return slack < double(tolerance) * hundredth + epsilon;
}

std::string pert_strip_label(const std::string& text) {
    if (text == "\n") return {};
    const size_t at = text.find(label_start);
    return at == std::string::npos ? text : text.substr(0, at);
}

std::string pert_event_label(double es, double lc) {
    return "[ES=" + general(es, 6) + "  LC=" + general(lc, 6) + "]";
}

std::string pert_report_line(const std::string& from_text, const std::string& to_text, double dur, double es,
                             double lc, double slack, bool critical) {
    std::string line = column20(from_text) + " " + column20(to_text);
    for (double v : {dur, es, es + dur, lc - dur, lc, slack}) line += " " + column8(v);
    line += critical ? " CP" : " ";
    return line;
}

int32_t pert_free_row(PertNetwork& n, int32_t y0) {
    int32_t y = y0;
    while (y == 0 || y == row_height || std::find(n.rows.begin(), n.rows.end(), y) != n.rows.end()) y += row_height;
    n.rows.push_back(y);
    return y;
}

void pert_mark_link(ComputeContext& p, uint16_t from, uint16_t to, bool critical) {
    std::optional<BRec> b = doc_get_link(p.doc, from, to);
    if (!b) return;
    b->flags = (b->flags & (0xFFFF & ~link_flag_critical)) + (critical ? link_flag_critical : 0);
    doc_replace_link(p, from, to, *b);
}

void pert_write_results(ComputeContext& p, PertNetwork& n) {
    // Floats. The first activity is handled last, so the list turns by one.
    if (!n.activities.empty()) std::rotate(n.activities.begin(), n.activities.begin() + 1, n.activities.end());
    const Times es = earliest(n), lc = latest(n);
    for (PertActivity& a : n.activities) a.slack = time_of(lc, a.to) - time_of(es, a.from) - a.dur;
    // Event labels.
    for (const PertEvent& e : n.events) {
        std::optional<JRec> j = doc_get_object(p.doc, e.id);
        if (!j) continue;
        j->ext = pert_strip_label(j->ext) + pert_event_label(e.es, e.lc);
        doc_set_object(p, *j);
    }
    report_and_chart(p, n);
    // Link marks.
    const int32_t tolerance = doc_get_param(p.doc, param_pert_option);
    while (!n.activities.empty()) {
        const PertActivity a = n.activities.front();
        n.activities.pop_front();
        pert_mark_link(p, a.from, a.to, pert_critical_mark(a.slack, tolerance));
    }
}

bool pert_compute(ComputeContext& p, int32_t mode) {
    switch (mode) {
    case 0: clear_marks(p); return true;
    case 1: doc_rebuild_formulas(p); return true;
    case 2: critical_path(p); return true;
    default: return false;
    }
}

}  // namespace vp
