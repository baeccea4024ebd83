#include "sequence/outline_export.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "files/file_io.h"
#include "files/furniture_service.h"
#include "files/text_file_window_service.h"
#include "links/link_tables.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "sequence/context.h"
#include "sequence/numbering.h"
#include "sequence/sequence_builder.h"
#include "store/access.h"
#include "store/current_document.h"
#include "store/export.h"
#include "store/lookups.h"
#include "store/params.h"
#include "util/errors.h"
#include "util/strings.h"

namespace vp {

namespace {

constexpr int32_t tw_kind_text_file = 3;
const std::string separator = "\n" + std::string(43, '=') + "\n\n";

}  // namespace

std::optional<std::vector<OutlineEntry>> export_outline_entries(SequenceContext& p, bool build) {
    if (build) seq_start(p);
    Document& d = p.doc;
    // The object of each sequence number (the first entry with it), in
    // the order of the numbers. The numbers come from the file: they are
    // sorted, never used as the size of a table.
    std::map<int32_t, uint16_t> object_at;
    for (const ObjSeqRec& e : doc_each_sequence_entry(d))
        if (e.seq_no >= 1) object_at.try_emplace(e.seq_no, e.id);
    if (object_at.empty()) return std::nullopt;

    std::string format = doc_get_value(d, value_numbering_format);
    FactTable<NumberingRec>& numbering = p.view_state.numbering;
    numbering.clear();
    numbering.append(NumberingRec{-1, {}});

    std::vector<OutlineEntry> entries;
    for (const auto& [seq_no, id] : object_at) {
        // An entry whose object is gone gives no line.
        std::optional<std::string> label = doc_get_object_text(d, id);
        if (!label) continue;
        int32_t depth = export_outline_depth(p.doc, id, 0);

        NumberingRec prev;
        if (const NumberingRec* r = numbering.first()) {
            prev = *r;
            numbering.clear();
        }
        std::vector<int32_t> counters = export_next_counters(prev.depth, depth, prev.counters);
        numbering.append(NumberingRec{depth, counters});
        std::reverse(counters.begin(), counters.end());
        std::string number = export_format_number(format, counters, "");
        entries.push_back(OutlineEntry{id, std::string(size_t(std::max(depth, 0)) * 4, ' '), number, *label});
    }
    return entries;
}

namespace {

// The outline of modes 1..3 in UTF-8, with every character of the
// objects' rich texts.
std::optional<std::string> outline_text(SequenceContext& p, int32_t mode, bool build = true) {
    // The lines are laid out by the text export.
    const std::optional<std::vector<OutlineEntry>> entries = export_outline_entries(p, build);
    if (!entries) return std::nullopt;
    std::string text;
    for (const OutlineEntry& e : *entries) {
        // Only the outline with texts shows them.
        const std::string content =
            mode == 1 ? to_utf8(doc_get_object_unicode_content(p.doc, e.id).value_or(QString())) : std::string();
        text += export_outline_line(mode, e.indent, cp1252_to_utf8(e.number), cp1252_to_utf8(e.label), content);
    }
    return text;
}

}  // namespace

std::optional<std::string> export_write_outline(SequenceContext& p, int32_t mode, bool build) {
    if (mode == 4) {
        if (build) seq_start(p);
        Document& d = p.doc;
        std::string text;
        for (const JRec& obj : doc_each_object(d))
            if (!d.obj_seq.first_with_key(obj.id)) text += cp1252_to_utf8(obj.id_text) + "\n";
        return text;
    }
    return outline_text(p, mode, build);
}

std::vector<std::string> seq_each_object_in_order(SequenceContext& p) {
    seq_start(p);
    std::vector<std::string> lines;
    for (const ObjSeqRec& e : doc_each_sequence_entry(p.doc))
        if (const JRec* obj = doc_first_object(p.doc, e.id)) lines.push_back(util_object_line_of(obj->id_text, e.id));
    return lines;
}

std::string export_outline_line(int32_t mode, const std::string& indent, const std::string& number,
                                const std::string& label, const std::string& text) {
    switch (mode) {
    case 1: {
        std::string body = text;
        while (!body.empty() && body.back() == '\n') body.pop_back();
        body = body.empty() ? "\n" : body + "\n\n";
        return indent + number + " [" + label + "]\n" + body;
    }
    case 2: return indent + number + " " + label + "\n";
    case 3: return label + "\n";
    default: return "";
    }
}

OutlineDocument export_outline_document(SequenceContext& p, const std::string& stamp) {
    OutlineDocument out;
    out.text = "TITLE: " + cp1252_to_utf8(doc_get_value(p.doc, value_title)) + "\nCONTENTS:\n";
    const std::optional<std::string> contents = outline_text(p, 2);
    if (!contents) return out;
    out.text += *contents + separator;
    const std::optional<std::string> outline = outline_text(p, 1);
    if (!outline) return out;
    out.text += *outline;
    const std::optional<CurrentDocument> cur = file_current_document(p);
    if (!cur) return out;
    out.text += separator + "Vorn File: " + cur->name + "\n" + cp1252_to_utf8(stamp) + "\n";
    out.complete = true;
    return out;
}


namespace {

// Whether an object has a sequence entry, by its id.
using Ids = std::vector<uint8_t>;

// The loop each object among `nodes` lies on, of the links the sequence
// follows (all but Dash links) between them: every strongly connected part
// of more than one object, or of one linked to itself, has a number of its
// own from 1; 0 for an object on no loop. An iterative Tarjan walk, so that
// a long chain needs no deep recursion.
std::vector<uint32_t> on_loops(const Document& d, const Ids& nodes, const std::vector<uint16_t>& roots) {
    const size_t ids = nodes.size();
    std::vector<std::vector<uint16_t>> next(ids);
    std::vector<uint32_t> looped(ids, 0);
    Ids self(ids, 0);
    for (uint16_t id : roots)
        for (const BRec& b : doc_each_link_from(d, id))
            if (b.style() != link_style_dash && nodes[b.to]) {
                next[id].push_back(b.to);
                if (b.to == id) self[id] = 1;
            }
    std::vector<int32_t> index(ids, -1), low(ids, 0);
    Ids on_stack(ids, 0);
    std::vector<uint16_t> stack;
    int32_t counter = 0;
    uint32_t loops = 0;
    const auto visit = [&](uint16_t v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        on_stack[v] = 1;
    };
    for (uint16_t root : roots) {
        if (index[root] >= 0) continue;
        std::vector<std::pair<uint16_t, size_t>> frames{{root, 0}};
        visit(root);
        while (!frames.empty()) {
            const uint16_t v = frames.back().first;
            if (size_t& at = frames.back().second; at < next[v].size()) {
                const uint16_t w = next[v][at++];
                if (index[w] < 0) {
                    visit(w);
                    frames.emplace_back(w, 0);
                } else if (on_stack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            frames.pop_back();
            if (!frames.empty()) low[frames.back().first] = std::min(low[frames.back().first], low[v]);
            if (low[v] != index[v]) continue;
            // v heads a strongly connected part: the objects above it on the
            // stack.
            const auto first = std::find(stack.rbegin(), stack.rend(), v).base() - 1;
            const bool loop = stack.end() - first > 1 || self[v];
            ++loops;
            for (auto w = first; w != stack.end(); ++w) {
                on_stack[*w] = 0;
                if (loop) looped[*w] = loops;
            }
            stack.erase(first, stack.end());
        }
    }
    return looped;
}

// "1, 2 and 3", with runs of three or more as "1 to 5".
std::string level_list(const std::vector<int32_t>& levels) {
    std::vector<std::string> parts;
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        if (j - i >= 2) {
            parts.push_back(std::to_string(levels[i]) + " to " + std::to_string(levels[j]));
        } else {
            for (size_t k = i; k <= j; ++k) parts.push_back(std::to_string(levels[k]));
        }
        i = j + 1;
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

}  // namespace

OutlineLeftOut export_left_out(SequenceContext& p) {
    const Document& d = p.doc;
    OutlineLeftOut left;
    constexpr size_t ids = size_t(1) << 16;
    Ids in_outline(ids, 0);
    for (const ObjSeqRec& e : doc_each_sequence_entry(d)) in_outline[e.id] = 1;
    // The objects that take part but were left out though they have links:
    // why lies in where their links come from.
    const auto has_link = [&](uint16_t id, int index) {
        return d.b.first_with_key(id, [](const BRec&) { return true; }, index) != nullptr;
    };
    Ids linked(ids, 0);
    std::vector<uint16_t> linked_ids, unlinked_ids;
    for (const JRec& o : doc_each_object(d)) {
        left.levels.push_back(o.level);
        ++left.objects;
        if (in_outline[o.id]) continue;
        if (o.flags & obj_flag_no_print_seq) ++left.marked;
        else if (!seq_object_qualifies(p, o.id)) ++left.filtered;
        else if (!has_link(o.id, link_index_from) && !has_link(o.id, link_index_to)) unlinked_ids.push_back(o.id);
        else {
            linked[o.id] = 1;
            linked_ids.push_back(o.id);
        }
    }
    std::sort(left.levels.begin(), left.levels.end());
    left.levels.erase(std::unique(left.levels.begin(), left.levels.end()), left.levels.end());
    // Without links: no temporary link joined them, for no object near
    // enough or none near that could take one.
    for (const SeqUnjoined why : seq_why_unjoined(p, unlinked_ids)) {
        switch (why) {
        case SeqUnjoined::beyond_distance: ++left.unreached; break;
        case SeqUnjoined::near_linked_into: ++left.near_linked_into; break;
        case SeqUnjoined::near_start: ++left.near_start; break;
        }
    }
    // With links: a loop is left out because no chain leads into it only
    // when every link the sequence follows into it comes from within it;
    // one that a link from an object left out leads into is left out with
    // that object.
    const std::vector<uint32_t> loop = on_loops(d, linked, linked_ids);
    std::unordered_set<uint32_t> entered;
    for (uint16_t id : linked_ids)
        if (loop[id])
            for (const BRec& b : doc_each_link_to(d, id))
                if (b.style() != link_style_dash && loop[b.from] != loop[id]) entered.insert(loop[id]);
    for (uint16_t id : linked_ids) {
        const auto dash_from_outline = [&](const BRec& b) { return b.style() == link_style_dash && in_outline[b.from]; };
        if (d.b.first_with_key(id, dash_from_outline, link_index_to)) ++left.dashed;
        else if (loop[id] && !entered.count(loop[id])) ++left.looped;
        else ++left.behind;
    }
    return left;
}

std::string export_left_out_text(const OutlineLeftOut& left) {
    if (left.total() == 0) return {};
    std::vector<std::string> why;
    const auto reason = [&](int32_t n, const char* what) {
        if (n > 0) why.push_back(std::to_string(n) + " " + what);
    };
    reason(left.unreached, "not linked and beyond Min. Distance");
    reason(left.near_linked_into, "not linked and within Min. Distance only of objects that have a link coming in");
    reason(left.near_start,
           "not linked and within Min. Distance only of the Starting object or of objects that have a link coming in");
    reason(left.looped, "linked in a loop no chain leads into");
    reason(left.dashed, "linked to the outline only by Dash links");
    reason(left.behind, "linked only from objects left out");
    reason(left.marked, "marked No Print/Seq");
    reason(left.filtered, "not of the Sequence Settings' colour or level");
    const std::string reasons = util_join(why, "", ", ");
    return "Outline: " + std::to_string(left.total()) + " of " + std::to_string(left.objects) + " objects of level" +
           (left.levels.size() > 1 ? "s " : " ") + level_list(left.levels) + " left out (" + reasons + ")";
}

void export_tell_left_out(SequenceContext& p) {
    const std::string line = export_left_out_text(export_left_out(p));
    if (line.empty()) return;
    // A message of the ticker, kept in the message history.
    constexpr int32_t ticker_message = 0;
    p.services.furniture->status_post_message(ticker_message, colour_black, line, 0);
}

bool export_outline_file(SequenceContext& p, const std::string& name) {
    OutlineDocument made = export_outline_document(p, export_last_modified_text());
    // Every line end becomes CR LF once, whatever the texts held.
    std::erase(made.text, '\r');
    try {
        file_write_whole_text(name, text_file_bytes(made.text));
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", name, e);
        return false;
    }
    if (!made.complete) return false;
    p.services.text_file_windows->tw_open(0, name, tw_kind_text_file);
    export_tell_left_out(p);
    return true;
}

}  // namespace vp
