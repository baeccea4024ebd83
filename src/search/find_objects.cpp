#include "search/find_objects.h"

#include <QDir>
#include <QFileInfo>

#include <charconv>
#include <deque>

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
    std::string row = util_object_line_of(id_text, id);
    row += ' ';
    row += doc_name;
    return row;
}

std::optional<FindObjectsRowParts> findobj_parse_row(std::string_view row) {
    if (row.size() <= object_line_label_width) return std::nullopt;
    const std::optional<FrontToken> t = text_front_token(row.substr(object_line_label_width));
    if (!t) return std::nullopt;
    uint32_t id = 0;
    const char* end = t->token.data() + t->token.size();
    auto [at, ec] = std::from_chars(t->token.data(), end, id);
    if (ec != std::errc() || at != end || id > 0xFFFF) return std::nullopt;
    std::string_view rest = t->rest;
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return FindObjectsRowParts{uint16_t(id), std::string(rest)};
}

std::string findobj_document_name(std::string_view path) {
    std::string name = file_file_part(file_normalize_name(path));
    if (file_has_ending(name, ".vrn")) name.resize(name.size() - 4);
    return text_lower(name);
}

bool findobj_passes(const Document& d, const JRec& obj, const FindObjectsFilter& f) {
    if (f.cur_level && obj.level != f.level) return false;
    if (f.cur_shape && obj.shape != f.shape) return false;
    if (f.cur_color && obj.colour != f.colour) return false;
    const auto any = [](const BRec&) { return true; };
    if (f.effects && !d.b.first_with_key(obj.id, any, link_index_from)) return false;
    if (f.causes && !d.b.first_with_key(obj.id, any, link_index_to)) return false;
    return true;
}

bool findobj_matches(const JRec& obj, const UtilQuery& q) {
    std::string text = obj.id_text;
    text += ' ';
    text += obj.ext;
    return util_match_query(q, text_lower(text));
}

void findobj_collect(const Document& d, const std::string& path, const UtilQuery& q, const FindObjectsFilter& f,
                     std::vector<FoundObject>& out) {
    const std::string doc_name = findobj_document_name(path);
    for (const JRec& obj : doc_each_object(d)) {
        if (!findobj_passes(d, obj, f) || !findobj_matches(obj, q)) continue;
        out.push_back(FoundObject{findobj_row_text(obj.id_text, obj.id, doc_name), path, obj.id});
    }
}

void findobj_sort(std::vector<FoundObject>& rows) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    // Rows of one text, in the order they came: the sort keeps that order.
    std::map<std::string, std::deque<size_t>> by_text;
    for (size_t i = 0; i < rows.size(); ++i) {
        texts.push_back(rows[i].row);
        by_text[rows[i].row].push_back(i);
    }
    std::vector<FoundObject> sorted;
    sorted.reserve(rows.size());
    for (const std::string& t : util_sort_strings(texts)) {
        std::deque<size_t>& at = by_text[t];
        sorted.push_back(std::move(rows[at.front()]));
        at.pop_front();
    }
    rows = std::move(sorted);
}

std::vector<std::string> findobj_folder_documents(const std::string& dir) {
    QDir folder(to_qstring(dir));
    folder.setNameFilters({QStringLiteral("*.vrn")});
    folder.setFilter(QDir::Files | QDir::Hidden);
    folder.setSorting(QDir::Name);
    std::vector<std::string> out;
    for (const QFileInfo& info : folder.entryInfoList()) {
        // Name filters ignore letter case; a link to a folder is no document.
        if (!info.isFile()) continue;
        out.push_back(from_qstring(info.absoluteFilePath()));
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

const Document* OtherDocuments::get(const std::string& path) {
    const QFileInfo info(to_qstring(path));
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    auto found = entries_.find(path);
    if (found != entries_.end() && found->second.size == size && found->second.modified == modified)
        return found->second.doc.get();

    Entry entry{size, modified, std::make_unique<Document>()};
    try {
        entry.doc->consult(path);
    } catch (const FactError& e) {
        dlgs_error("Loading %s", path, e.number());
        entry.doc.reset();
    }
    Entry& kept = entries_[path] = std::move(entry);
    return kept.doc.get();
}

}  // namespace vp
