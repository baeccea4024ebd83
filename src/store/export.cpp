#include "store/export.h"

#include "util/numbers.h"

#include <QDateTime>

#include <algorithm>
#include <map>

#include "store/access.h"
#include "store/context.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/rich_copy_service.h"
#include "store/sequence_service.h"
#include "util/strings.h"

namespace vp {

std::string export_last_modified_text(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                      int32_t second) {
    return "Last modified: " + std::to_string(year) + "-" + util_two_digits(month) + "-" + util_two_digits(day) +
           "  " + util_two_digits(hour) + ":" + util_two_digits(minute) + ":" + util_two_digits(second);
}

std::string export_last_modified_text() {
    // One reading of the clock, so that the date and the time belong together
    // even at midnight.
    QDateTime now = QDateTime::currentDateTime();
    QDate d = now.date();
    QTime t = now.time();
    return export_last_modified_text(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

std::optional<ExportTransfer> export_rich_text_object(StoreContext& p, int32_t action, uint16_t id,
                                                      const std::string& text) {
    if (action == action_open_richtext) {
        if (!p.services.rich_copy) return std::nullopt;
        std::optional<std::string> rich = p.services.rich_copy->rich_copy_text(id);
        if (!rich) return std::nullopt;
        return ExportTransfer{true, std::move(*rich)};
    }
    return ExportTransfer{false, text};
}

std::optional<std::vector<OutlineEntry>> export_outline_entries(StoreContext& p) {
    SequenceService* seq = p.services.sequence;
    if (!seq || !seq->seq_start()) return std::nullopt;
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
        int32_t depth = seq->export_outline_depth(id, 0);

        NumberingRec prev;
        if (const NumberingRec* r = numbering.first()) {
            prev = *r;
            numbering.clear();
        }
        std::vector<int32_t> counters = seq->export_next_counters(prev.depth, depth, prev.counters);
        numbering.append(NumberingRec{depth, counters});
        std::reverse(counters.begin(), counters.end());
        std::string number = seq->export_format_number(format, counters, "");
        entries.push_back(OutlineEntry{id, std::string(size_t(std::max(depth, 0)) * 4, ' '), number, *label});
    }
    return entries;
}

std::optional<std::string> export_write_outline(StoreContext& p, int32_t mode) {
    SequenceService* seq = p.services.sequence;
    if (mode == 4) {
        if (seq && !seq->seq_start()) return std::nullopt;
        Document& d = p.doc;
        std::string text;
        for (const JRec& obj : doc_each_object(d))
            if (!d.obj_seq.first_with_key(obj.id)) text += obj.id_text + "\n";
        return text;
    }
    // The lines are laid out by the text export.
    const std::optional<std::vector<OutlineEntry>> entries = export_outline_entries(p);
    if (!entries) return std::nullopt;
    std::string text;
    for (const OutlineEntry& e : *entries) {
        const std::string content = doc_get_object_content(p, e.id).value_or(std::string());
        text += seq->export_outline_line(mode, e.indent, e.number, e.label, content);
    }
    return text;
}

std::vector<std::string> seq_each_object_in_order(StoreContext& p) {
    if (p.services.sequence) p.services.sequence->seq_start();
    std::vector<std::string> lines;
    for (const ObjSeqRec& e : doc_each_sequence_entry(p.doc))
        if (const JRec* obj = doc_first_object(p.doc, e.id)) lines.push_back(util_object_line_of(obj->id_text, e.id));
    return lines;
}

bool seq_has_cluster_parent(const Document& d, uint16_t id) {
    for (const BRec& link : doc_each_link_to(d, id))
        for (const CRec& c : doc_find_cluster(d, link.from))
            if (c.code != 0) return true;
    return false;
}

std::unordered_set<uint16_t> seq_cluster_children(const Document& d) {
    std::unordered_set<uint16_t> out;
    if (d.c.empty()) return out;
    for (const BRec& link : doc_each_link(d))
        if (d.c.first_with_key(link.from, [](const CRec& c) { return c.code != 0; })) out.insert(link.to);
    return out;
}

}  // namespace vp
