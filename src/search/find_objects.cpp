/*
 * Turns the objects of documents into searchable entries and gathers those that pass the filters
 * and the query as result rows. findobj_collect does this for one document in its own order, so
 * its rows still need findobj_sort before findobj_merge can join them to another list.
 * OtherDocuments keeps documents between searches: get reads a file and queues its objects,
 * put_in_order merges the queue into the sorted list, and collect only picks from that list.
 * Sorting and merging all use util_sort_collator, because lists ordered by different rules could
 * not be merged.
 */
#include "search/find_objects.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <iterator>

#include "formats/codec.h"
#include "formats/facts.h"
#include "store/lookups.h"
#include "store/records.h"
#include "util/errors.h"
#include "util/letters.h"
#include "util/lists.h"
#include "util/paths.h"
#include "util/tokens.h"

namespace vp {

std::string findobj_row_text(std::string_view id_text, uint16_t id, std::string_view doc_name) {
    // Only the ID column is converted: doc_name is UTF-8 already and a second conversion would
    // garble it.
    std::string row = cp1252_to_utf8(util_object_line_of(id_text, id));
    row += ' ';
    row += doc_name;
    return row;
}

std::optional<FindObjectsRowParts> findobj_parse_row(std::string_view row) {
    // The ID column is counted in characters.
    const QString all = from_utf8(row);
    // Counting bytes would cut in the wrong place, since an accented letter takes two bytes in
    // UTF-8 but one place in the column. A row that ends within the column has no id.
    if (all.size() <= qsizetype(object_line_label_width)) return std::nullopt;
    const std::string after = to_utf8(all.mid(qsizetype(object_line_label_width)));
    const std::optional<FrontToken> t = text_front_token(after);
    if (!t) return std::nullopt;
    uint32_t id = 0;
    const char* end = t->token.data() + t->token.size();
    auto [at, ec] = std::from_chars(t->token.data(), end, id);
    // The token must be a number to its last character and fit 16 bits: "12a" stops before the end
    // and 65536 is too large, so both give nothing.
    if (ec != std::errc() || at != end || id > 0xFFFF) return std::nullopt;
    std::string_view rest = t->rest;
    // Just one blank goes; further ones belong to the document name.
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return FindObjectsRowParts{uint16_t(id), std::string(rest)};
}

std::string findobj_document_name(std::string_view path) {
    std::string name = file_file_part(file_normalize_name(path));
    if (file_has_ending(name, ".vrn")) name.resize(name.size() - 4);
    return path_from_qstring(path_to_qstring(name).toLower());
}

std::vector<FindObjectsEntry> findobj_entries(const Document& d, const std::string& path) {
    const std::string doc_name = findobj_document_name(path);
    const auto any = [](const BRec&) { return true; };
    std::vector<FindObjectsEntry> out;
    out.reserve(d.j.size());
    for (const JRec& obj : doc_each_object(d)) {
        FindObjectsEntry e;
        e.row = from_utf8(findobj_row_text(obj.id_text, obj.id, doc_name));
        // The text to match leaves out the id number and the document name, though the row shows
        // both.
        std::string text = obj.id_text;
        text += ' ';
        text += obj.ext;
        e.match = text_lower(text);
        e.id = obj.id;
        e.level = obj.level;
        e.shape = obj.shape;
        e.colour = obj.colour;
        // The predicate accepts every link, so the key alone decides: one link found under the
        // object's id is enough.
        e.effects = d.b.first_with_key(obj.id, any, link_index_from) != nullptr;
        e.causes = d.b.first_with_key(obj.id, any, link_index_to) != nullptr;
        out.push_back(std::move(e));
    }
    return out;
}

bool findobj_passes(const FindObjectsEntry& e, const FindObjectsFilter& f) {
    if (f.cur_level && e.level != f.level) return false;
    if (f.cur_shape && e.shape != f.shape) return false;
    if (f.cur_color && e.colour != f.colour) return false;
    if (f.effects && !e.effects) return false;
    if (f.causes && !e.causes) return false;
    return true;
}

bool findobj_matches(std::string_view match, const UtilQuery& q) { return util_match_query(q, match); }

void findobj_collect(const Document& d, const std::string& path, const UtilQuery& q, const FindObjectsFilter& f,
                     std::vector<FoundObject>& out) {
    // Converted once, so that all rows of the document share one path text.
    const QString shared_path = path_to_qstring(path);
    for (const FindObjectsEntry& e : findobj_entries(d, path))
        if (findobj_passes(e, f) && findobj_matches(e.match, q)) out.push_back(FoundObject{e.row, shared_path, e.id});
}

void findobj_sort(std::vector<FoundObject>& rows) {
    const QCollator order = util_sort_collator();
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const FoundObject& a, const FoundObject& b) { return order.compare(a.row, b.row) < 0; });
}

std::vector<FoundObject> findobj_merge(std::vector<FoundObject> first, std::vector<FoundObject> second) {
    std::vector<FoundObject> out;
    out.reserve(first.size() + second.size());
    const QCollator order = util_sort_collator();
    // Both lists must already be in the collator's order. The comparison only looks at the rows;
    // they are moved when merge writes them out.
    std::merge(std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()),
               std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()),
               std::back_inserter(out),
               [&](const FoundObject& a, const FoundObject& b) { return order.compare(a.row, b.row) < 0; });
    return out;
}

namespace {

// The ".vrn" files of a folder (name filters ignore letter case; a link to
// a folder is no document), by name.
QFileInfoList folder_documents(const std::string& dir) {
    QDir folder(path_to_qstring(dir));
    folder.setNameFilters({QStringLiteral("*.vrn")});
    folder.setFilter(QDir::Files | QDir::Hidden);
    folder.setSorting(QDir::Name);
    QFileInfoList out;
    for (const QFileInfo& info : folder.entryInfoList())
        if (info.isFile()) out.push_back(info);
    return out;
}

}  // namespace

std::vector<std::string> findobj_folder_documents(const std::string& dir) {
    std::vector<std::string> out;
    for (const QFileInfo& info : folder_documents(dir)) out.push_back(path_from_qstring(info.absoluteFilePath()));
    return out;
}

std::vector<std::string> findobj_other_documents(const std::string& dir, const std::string& open_path) {
    // An open document without a file on disk gives an empty path here, and then nothing is left
    // out below.
    const QString open = QFileInfo(path_to_qstring(open_path)).canonicalFilePath();
    // The folder is resolved too, so that its plain files compare equal to the resolved open path.
    // With /a/x.vrn open, both x.vrn and a link y.vrn to it in /a are skipped.
    const QString folder = QDir(path_to_qstring(dir)).canonicalPath();
    std::vector<std::string> out;
    for (const QFileInfo& info : folder_documents(dir)) {
        // Only a link needs resolving: any other entry stands where it is.
        const QString at = info.isSymLink() ? info.canonicalFilePath() : folder + u'/' + info.fileName();
        if (!open.isEmpty() && at == open) continue;
        out.push_back(path_from_qstring(info.absoluteFilePath()));
    }
    return out;
}

std::string findobj_contents_entry(std::string_view id_text, std::string_view content) {
    std::string out = "[";
    out += id_text;
    out += "]\n";
    out += content;
    out += "\n\n";
    return out;
}

std::optional<std::string> findobj_contents_name(const std::string& doc_path) {
    if (!file_has_ending(doc_path, ".vrn")) return std::nullopt;
    return doc_path.substr(0, doc_path.size() - 4) + ".txt";
}

namespace {

// What tells one state of a file from another. A missing file has size -1 and no time, so it
// equals its own earlier stamp until the file appears.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stamp_of(const std::string& path) {
    const QFileInfo info(path_to_qstring(path));
    if (!info.exists()) return {};
    return FileStamp{info.size(), info.lastModified()};
}

}  // namespace

// Makes the same comparison as get without changing anything; the two must stay in step.
bool OtherDocuments::needs_reading(const std::string& path) const {
    const auto found = entries_.find(path);
    return found == entries_.end() || FileStamp{found->second.size, found->second.modified} != stamp_of(path);
}

// The store stays owned by its entry: the pointer holds until a later get reads the changed file
// again, or until clear.
const Document* OtherDocuments::get(const std::string& path) {
    // Taken before the reading: if the file changes meanwhile, the kept stamp is the older one and
    // the next get reads again.
    const FileStamp now = stamp_of(path);
    if (const auto found = entries_.find(path); found != entries_.end()) {
        // After a failed reading this returns null, with no second report.
        if (FileStamp{found->second.size, found->second.modified} == now) return found->second.doc.get();
        dropped_ = true;  // its objects of the last reading leave the list
    }
    // Listed objects point to their entry. A map does not move its entries when others are added,
    // and a new reading reuses the same one, so these pointers stay good.
    Entry& e = entries_[path];
    e.path = path_to_qstring(path);
    e.size = now.size;
    e.modified = now.modified;
    e.doc = std::make_unique<Document>();
    // The new number makes all objects of earlier readings stale at once: if a file was reading 3
    // and is now 7, put_in_order drops those marked 3.
    e.reading = ++readings_;
    // Objects are queued only after consult has returned, so a failed reading adds none. The entry
    // remains with its stamp and a null store.
    try {
        e.doc->consult(path);
        for (FindObjectsEntry& o : findobj_entries(*e.doc, path)) fresh_.push_back(Listed{&e, e.reading, std::move(o)});
    } catch (const FactError& error) {
        dlgs_error_utf8("Loading %s", path, error.number());
        e.doc.reset();
    }
    return e.doc.get();
}

// Merges two sorted runs, listed_ and the sorted places in fresh_, and leaves out stale objects of
// both. fresh_ can hold stale ones too, when a file was read twice between searches.
void OtherDocuments::put_in_order() {
    if (fresh_.empty() && !dropped_) return;
    const auto current = [](const Listed& l) { return l.entry->reading == l.reading; };
    const QCollator order = util_sort_collator();
    const auto before = [&order](const Listed& a, const Listed& b) { return order.compare(a.object.row, b.object.row) < 0; };
    // The objects read since, in the list's order; they were read in the
    // order of the files, and equal rows keep that order. Their places are
    // sorted, not the objects: less to move.
    std::vector<uint32_t> added(fresh_.size());
    for (uint32_t i = 0; i < added.size(); ++i) added[i] = i;
    std::stable_sort(added.begin(), added.end(), [&](uint32_t a, uint32_t b) { return before(fresh_[a], fresh_[b]); });
    // The texts are copied in the list's order: a search then reads the
    // memory of the list from one end to the other.
    const auto in_order = [](const Listed& l) {
        Listed copy{l.entry, l.reading, l.object};
        // Built from the characters to force a real copy; a plain QString copy would share the old
        // text where it lies.
        copy.object.row = QString(l.object.row.constData(), l.object.row.size());
        return copy;
    };
    std::vector<Listed> merged;
    merged.reserve(listed_.size() + fresh_.size());
    auto old = listed_.begin();
    auto next = added.begin();
    while (true) {
        while (old != listed_.end() && !current(*old)) ++old;
        while (next != added.end() && !current(fresh_[*next])) ++next;
        if (old == listed_.end() && next == added.end()) break;
        // An added object goes first only if it sorts strictly before the old one. Old "b" with
        // added "a" and "b" gives added "a", old "b", added "b".
        const bool take_added = old == listed_.end() || (next != added.end() && before(fresh_[*next], *old));
        merged.push_back(in_order(take_added ? fresh_[*next++] : *old++));
    }
    listed_ = std::move(merged);
    fresh_.clear();
    dropped_ = false;
}

// Reads no files and checks no stamps: get must have been called for the paths before, and a path
// without an entry is passed over.
void OtherDocuments::collect(const std::vector<std::string>& paths, const UtilQuery& q, const FindObjectsFilter& f,
                             std::vector<FoundObject>& out) {
    put_in_order();
    for (const std::string& path : paths)
        if (const auto found = entries_.find(path); found != entries_.end()) found->second.wanted = true;
    // One walk over the whole list, not one per path, keeps the rows in order and lists an object
    // once even if its path is given twice.
    for (const Listed& l : listed_)
        if (l.entry->wanted && findobj_passes(l.object, f) && findobj_matches(l.object.match, q))
            out.push_back(FoundObject{l.object.row, l.entry->path, l.object.id});
    // The marks must not outlast the search, or the next one would include these documents as
    // well.
    for (auto& [path, entry] : entries_) entry.wanted = false;
}

// The lists point into entries_, so all three are emptied together. readings_ runs on, and numbers
// are not reused after a clear.
void OtherDocuments::clear() {
    entries_.clear();
    listed_.clear();
    fresh_.clear();
    dropped_ = false;
}

}  // namespace vp
