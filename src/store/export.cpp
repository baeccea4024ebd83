/*
 * Supplies the exports with a timestamp line, one object's content as rich or plain text, and the
 * test for links that start at an object with a nonzero cluster code. That test has two forms that
 * must agree: one follows the links into a single object, the other gathers the targets of all
 * such links in one pass.
 */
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
        std::optional<std::string> rich = p.services.rich_copy->rich_copy_text(id);
        // Empty rich text still counts as read; only a missing result yields nothing.
        if (!rich) return std::nullopt;
        return ExportTransfer{true, std::move(*rich)};
    }
    return ExportTransfer{false, text};
}

bool seq_has_cluster_parent(const Document& d, uint16_t id) {
    for (const BRec& link : doc_each_link_to(d, id))
        for (const CRec& c : doc_find_cluster(d, link.from))
            if (c.code != 0) return true;
    return false;
}

std::unordered_set<uint16_t> seq_cluster_children(const Document& d) {
    std::unordered_set<uint16_t> out;
    // Without cluster records no link can qualify, so the pass over the links is skipped.
    if (d.c.empty()) return out;
    for (const BRec& link : doc_each_link(d))
        if (d.c.first_with_key(link.from, [](const CRec& c) { return c.code != 0; })) out.insert(link.to);
    return out;
}

}  // namespace vp
