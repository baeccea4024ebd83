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

std::vector<std::string> util_sort_strings(const std::vector<std::string>& list) {
    const QCollator collator = util_sort_collator();

    std::vector<QString> texts;
    texts.reserve(list.size());
    for (const std::string& s : list) texts.push_back(to_qstring(s));

    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return collator.compare(texts[a], texts[b]) < 0; });

    std::vector<std::string> sorted;
    sorted.reserve(list.size());
    for (size_t i : order) sorted.push_back(list[i]);
    return sorted;
}

}  // namespace vp
