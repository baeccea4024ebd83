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

    std::vector<QString> texts;
    texts.reserve(list.size());
    for (const std::string& s : list) texts.push_back(read(s));

    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return collator.compare(texts[a], texts[b]) < 0; });

    std::vector<std::string> out;
    out.reserve(list.size());
    for (size_t i : order) out.push_back(list[i]);
    return out;
}

}  // namespace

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
