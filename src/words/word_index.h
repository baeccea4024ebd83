// The word index of a text: how often each word occurs, how long each word
// is, and which words the spelling check refuses, as lists that one
// alphabetical sort puts in order. The text is UTF-8 and read by its
// characters: a word of any script is a word, counted and measured in
// characters; the common words file is Windows-1252.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

enum : int32_t { index_by_frequency = 1, index_by_length = 2, index_unknown_words = 3 };

// The prefix of an entry is 30000 less the count (or the length), five
// digits; a value above this is entered as this, so the prefix keeps its
// five digits.
inline constexpr int32_t index_max_value = 20000;

// Asked between the steps of a long index (every few thousand words, and
// after every word the spelling check tests): it may let events run, and
// answers false when the index is to stop.
using IndexGoOn = std::function<bool()>;

// The counted words of Text: every token of two or more characters, in
// small letters, with its count, the last counted first; a word that is a
// piece of CommonWords (UTF-8, a plain substring test) is dropped, so "he"
// goes when "the" is a common word. Nothing when GoOn stops it.
struct IndexedWord {
    std::string word;
    int32_t count = 0;
};
std::optional<std::vector<IndexedWord>> index_build(std::string_view text, std::string_view common_words,
                                                    const IndexGoOn& go_on = nullptr);

// The sorted entries of Text for Mode: 1 "<30000 - count><word>", 2
// "<30000 - length><word>" (both descending, ties alphabetical), 3 the words
// that Check refuses, alphabetical: Check is given a word as the
// dictionaries hold it (Windows-1252), and a word they cannot hold is
// passed over (words/spell_check.h). Nothing for any other mode, when the
// common words file cannot be read ("Loading %s"), and when GoOn stops it.
std::optional<std::vector<std::string>> index_words(int32_t mode, std::string_view text,
                                                    const std::string& common_words_file,
                                                    const std::function<bool(std::string_view)>& check,
                                                    const IndexGoOn& go_on = nullptr);

}  // namespace vp
