// What the Analyzer asks of the word index: the list of a text's words by
// frequency, by length, or those the spelling check rejects. The spelling
// library implements it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vp {

class WordIndexService {
public:
    virtual ~WordIndexService() = default;
    // Mode 1: for each distinct word (lower-cased, of two characters or
    // more, not a common word) 30000 minus its count in five digits followed
    // by the word; mode 2: 30000 minus its length followed by the word; both
    // sorted by these strings. Mode 3: the words the spelling check rejects.
    // Nothing when the list cannot be made. GoOn is asked between the steps
    // of a long list (it may let events run); its false ends the list with
    // nothing.
    virtual std::optional<std::vector<std::string>> index_word_list(int32_t mode, const std::string& text,
                                                                     const std::function<bool()>& go_on) = 0;
};

}  // namespace vp
