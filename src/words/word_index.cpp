/*
 * Turns a text into a sorted list of strings, one per distinct word kept. index_build splits the
 * text into tokens, tallies them in a hash map and drops the common words; index_words reads the
 * common words file, calls it, and makes each surviving word an entry according to the mode.
 * Numbers are folded into the entries' text, so a single string sort at the end serves all three
 * modes. A stop request at either stage discards the partial result.
 */
#include "words/word_index.h"

#include <algorithm>
#include <unordered_map>

#include "files/file_io.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "util/lists.h"
#include "util/tokens.h"
#include "util/utf8_chars.h"
#include "words/spell_check.h"

namespace vp {
namespace {

// Subtracting turns an ascending text sort into a descending count: 12 gives "29988" and 3 gives
// "29997", so the more frequent word comes first. The clamp keeps the prefix between 10000 and
// 29999; with a varying number of digits the text order would no longer follow the numbers.
std::string entry(int32_t value, const std::string& word) {
    return std::to_string(30000 - std::clamp(value, 1, index_max_value)) + word;
}

}  // namespace

namespace {

// Tokens between two questions to go on.
constexpr size_t index_step = 4096;

}  // namespace

std::optional<std::vector<IndexedWord>> index_build(std::string_view text, std::string_view common_words,
                                                    const IndexGoOn& go_on) {
    // Each word's count and when it was last counted: the last counted
    // comes first.
    struct Seen {
        int32_t count = 0;
        size_t last = 0;
    };
    std::unordered_map<std::string, Seen> seen;
    size_t n = 0;
    std::string_view rest = text;
    size_t tokens = 0;
    while (const std::optional<FrontToken> t = text_front_token_utf8(rest)) {
        rest = t->rest;
        // Counted before the length filter, so a long run of one-character tokens still reaches
        // go_on.
        if (go_on && ++tokens % index_step == 0 && !go_on()) return std::nullopt;
        // The byte size is a cheap first test; a single accented letter takes two bytes and is
        // caught only by the character count.
        if (t->token.size() < 2 || utf8_length(t->token) < 2) continue;
        Seen& s = seen[utf8_lower(t->token)];
        ++s.count;
        // n grows with each counted token, so no two words share a last value and the sort below
        // gives one definite order whatever the map's iteration order.
        s.last = ++n;
    }
    std::vector<std::pair<size_t, IndexedWord>> kept;
    for (auto& [word, s] : seen)
        if (common_words.find(word) == std::string_view::npos) kept.push_back({s.last, {word, s.count}});
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<IndexedWord> out;
    out.reserve(kept.size());
    for (auto& k : kept) out.push_back(std::move(k.second));
    return out;
}

std::optional<std::vector<std::string>> index_words(int32_t mode, std::string_view text,
                                                    const std::string& common_words_file,
                                                    const std::function<bool(std::string_view)>& check,
                                                    const IndexGoOn& go_on) {
    if (mode < index_by_frequency || mode > index_unknown_words) return std::nullopt;
    const std::optional<std::string> common = file_read_text_file(common_words_file, data_limit_common_words);
    if (!common) return std::nullopt;
    // Converted because index_build compares bytes, and its words are UTF-8.
    const std::optional<std::vector<IndexedWord>> words = index_build(text, cp1252_to_utf8(*common), go_on);
    if (!words) return std::nullopt;
    std::vector<std::string> entries;
    for (const IndexedWord& w : *words) {
        switch (mode) {
        case index_by_frequency: entries.push_back(entry(w.count, w.word)); break;
        case index_by_length:
            // The minimum is taken before the cast so that a huge length cannot overflow int32_t;
            // entry then clamps it further.
            entries.push_back(entry(int32_t(std::min<size_t>(utf8_length(w.word), 30000)), w.word));
            break;
        default:
            // The dictionaries judge the words they can hold; the others
            // are passed over, as Spell Check passes over them.
            if (const std::optional<std::string> held = spell_word_of_utf8(w.word); held && !check(*held))
                entries.push_back(w.word);
            if (go_on && !go_on()) return std::nullopt;
            break;
        }
    }
    return util_sort_utf8_strings(entries);
}

}  // namespace vp
