#include "util/lists.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <numeric>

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

}  // namespace

UtilSortKey::UtilSortKey(const QCollator& order, const QString& text) {
    if (order.locale().language() != QLocale::C) {
        collated_.emplace(order.sortKey(text));
        return;
    }
    // Each character folded as QString::compare folds it to ignore letter
    // case (a surrogate pair as the one character it codes).
    folded_.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[++i]));
            folded_.push_back(QChar::highSurrogate(folded));
            folded_.push_back(QChar::lowSurrogate(folded));
        } else {
            folded_.push_back(QChar::toCaseFolded(c.unicode()));
        }
    }
}

int UtilSortKey::compare(const UtilSortKey& other) const {
    if (collated_ && other.collated_) return collated_->compare(*other.collated_);
    return folded_.compare(other.folded_);
}

std::vector<uint32_t> util_sort_order(const std::vector<UtilSortKey>& keys) {
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), uint32_t{0});
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a].compare(keys[b]) < 0; });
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
