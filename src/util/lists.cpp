#include "util/lists.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include "formats/codec.h"

namespace vp {

QCollator util_sort_collator() {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

namespace {

// The strings sorted as util_sort_strings sorts, each read by Read.
template <class Read>
std::vector<std::string> sorted_strings(const std::vector<std::string>& list, Read read) {
    const QCollator collator = util_sort_collator();
    std::vector<UtilSortKey> keys;
    keys.reserve(list.size());
    for (const std::string& s : list) keys.emplace_back(collator, read(s));
    std::vector<std::string> out;
    out.reserve(list.size());
    for (uint32_t i : util_sort_order(keys)) out.push_back(list[i]);
    return out;
}

// The head of a text for the C locale's comparison (QString::compare with
// letter case ignored, which folds each character): its first characters
// folded, the first one highest. Where two heads differ, they differ first
// at a character of both texts, or where the shorter text's zeros meet a
// character above zero of the longer, which follows. None when a surrogate
// comes first, which that comparison folds with its pair.
std::optional<UtilSortKey::Head> folded_head(const QString& text) {
    UtilSortKey::Head head{};
    const size_t n = std::min(size_t(text.size()), UtilSortKey::head_units);
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[qsizetype(i)].unicode();
        if (c < 0x80) c = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        else if (QChar::isSurrogate(c)) return std::nullopt;
        else c = QChar::toCaseFolded(c);
        head[i / 4] |= uint64_t(c) << (16 * (3 - i % 4));
    }
    return head;
}

}  // namespace

UtilSortKey::UtilSortKey(const QCollator& order, const QString& text) {
    if (order.locale().language() != QLocale::C) {
        collated_.emplace(order.sortKey(text));
        return;
    }
    text_ = text;
    head_ = folded_head(text);
}

int UtilSortKey::compare(const UtilSortKey& other) const {
    if (collated_ && other.collated_) return collated_->compare(*other.collated_);
    return QString::compare(text_, other.text_, Qt::CaseInsensitive);
}

std::vector<uint32_t> util_sort_order(const std::vector<UtilSortKey>& keys) {
    // The heads are sorted where they stand, with the position of their
    // key: a comparison reads the whole keys only when two heads are equal
    // or either key has none.
    struct Entry {
        UtilSortKey::Head head;
        bool has_head;
        uint32_t at;
    };
    std::vector<Entry> entries(keys.size());
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const std::optional<UtilSortKey::Head>& h = keys[i].head();
        entries[i] = Entry{h.value_or(UtilSortKey::Head{}), h.has_value(), i};
    }
    std::stable_sort(entries.begin(), entries.end(), [&keys](const Entry& a, const Entry& b) {
        if (a.has_head && b.has_head && a.head != b.head) return a.head < b.head;
        return keys[a.at].compare(keys[b.at]) < 0;
    });
    std::vector<uint32_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = entries[i].at;
    return order;
}

std::vector<std::string> util_sort_strings(const std::vector<std::string>& list) {
    return sorted_strings(list, [](const std::string& s) { return to_qstring(s); });
}

std::vector<std::string> util_sort_utf8_strings(const std::vector<std::string>& list) {
    return sorted_strings(list, [](const std::string& s) { return from_utf8(s); });
}

std::vector<std::string> util_sort_names(const std::vector<std::string>& list) {
    return sorted_strings(list, [](const std::string& s) { return path_to_qstring(s); });
}

}  // namespace vp
