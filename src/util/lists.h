// List routines. Lists are std::vector of integers, 16-bit values,
// characters or strings; each routine works the same for every element type
// and compares elements with their type's own order (16-bit values unsigned,
// strings byte by byte as unsigned characters, a proper prefix first).
// Positions given to util_nth count from 1, positions answered count from 0.
#pragma once

#include <QCollator>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>


namespace vp {

template <class T, class U>
bool util_is_member(const U& x, const std::vector<T>& list) {
    return std::find(list.begin(), list.end(), x) != list.end();
}

// The elements of L1 followed by those of L2.
template <class T>
std::vector<T> util_append(const std::vector<T>& l1, const std::vector<T>& l2) {
    std::vector<T> out;
    out.reserve(l1.size() + l2.size());
    out.insert(out.end(), l1.begin(), l1.end());
    out.insert(out.end(), l2.begin(), l2.end());
    return out;
}

// The N-th element, counting from 1; nothing when N is outside 1..length.
template <class T>
std::optional<T> util_nth(int32_t n, const std::vector<T>& list) {
    if (n < 1 || static_cast<size_t>(n) > list.size()) return std::nullopt;
    return list[static_cast<size_t>(n - 1)];
}

// The N-th string, counting from 1; "" when N is outside 1..length.
inline std::string util_nth_string(int32_t n, const std::vector<std::string>& list) {
    return util_nth(n, list).value_or(std::string());
}

// Acc + the number of elements.
template <class T>
int32_t util_length(const std::vector<T>& list, int32_t acc = 0) {
    return acc + static_cast<int32_t>(list.size());
}

// The largest (smallest) of Acc and the elements. The 16-bit variant compares
// unsigned, the integer variant signed, the string variant byte by byte as
// unsigned characters.
template <class T>
T util_max_list(const std::vector<T>& list, std::type_identity_t<T> acc) {
    for (const T& e : list)
        if (acc < e) acc = e;
    return acc;
}
template <class T>
T util_min_list(const std::vector<T>& list, std::type_identity_t<T> acc) {
    for (const T& e : list)
        if (e < acc) acc = e;
    return acc;
}
inline uint16_t util_max_list16(const std::vector<uint16_t>& list, uint16_t acc) { return util_max_list(list, acc); }
// std::string compares its bytes as unsigned char (char_traits<char>::compare).
inline std::string util_min_string(const std::vector<std::string>& list, std::string acc) {
    return util_min_list(list, std::move(acc));
}

// Start + the 0-based position of the first element equal to X; nothing
// when X is absent. Strings compare exactly, case included.
template <class T, class U>
std::optional<int32_t> util_index_of(const U& x, const std::vector<T>& list, int32_t start = 0) {
    auto it = std::find(list.begin(), list.end(), x);
    if (it == list.end()) return std::nullopt;
    return start + static_cast<int32_t>(it - list.begin());
}

// The elements of L in reverse order followed by Acc.
template <class T>
std::vector<T> util_reverse(const std::vector<T>& list, const std::vector<T>& acc = {}) {
    std::vector<T> out(list.rbegin(), list.rend());
    out.insert(out.end(), acc.begin(), acc.end());
    return out;
}

// The strings in the order of the user's locale, without regard to case;
// every string is kept, duplicates and empty strings included, and strings
// that compare equal keep their order.
std::vector<std::string> util_sort_strings(const std::vector<std::string>& list);
// The same for names of files and folders, held as UTF-8 (formats/codec.h).
std::vector<std::string> util_sort_names(const std::vector<std::string>& list);
// The same for strings of UTF-8 text.
std::vector<std::string> util_sort_utf8_strings(const std::vector<std::string>& list);
// The comparison util_sort_strings sorts by, for whoever keeps strings in
// that order.
QCollator util_sort_collator();
// A text's place in that order, made once, so that a long list is sorted
// without collating a pair of texts at each comparison: two keys compare as
// their texts compare under util_sort_collator. (Where the collator's
// locale is C, Qt's own sort keys keep the letter case the collator
// ignores: there the key keeps the text and compares it as the collator
// does.)
class UtilSortKey {
public:
    UtilSortKey(const QCollator& order, const QString& text);
    int compare(const UtilSortKey& other) const;
    // The folded text's first head_units characters, packed so that the
    // heads of two keys compare as numbers, word by word, in the order of
    // their texts wherever they differ. None for a collated key or a text
    // with a surrogate among them. A sort compares these in place and
    // reads the whole key only on a tie.
    static constexpr size_t head_units = 16;
    using Head = std::array<uint64_t, head_units / 4>;
    const std::optional<Head>& head() const { return head_; }

private:
    std::optional<Head> head_;
    std::optional<QCollatorSortKey> collated_;
    QString text_;
};
// The positions of texts in that order, from their keys: texts that compare
// equal keep their order.
std::vector<uint32_t> util_sort_order(const std::vector<UtilSortKey>& keys);

}  // namespace vp
