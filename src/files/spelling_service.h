// What the document files and the text windows ask of the spelling
// checker: the index of its word list, built at the program's first use,
// and the test of a word typed in a text window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

class SpellingService {
public:
    virtual ~SpellingService() = default;
    // Mode 3: builds the index of the word list "spell.txt" and saves it,
    // when there is no index yet (an index there is left to the load, which
    // treats it as at every start).
    virtual void spell_dictionary(int32_t mode) = 0;
    // The test of one typed word (in lower case) against the dictionaries:
    // true when it is accepted. Nothing while the checker cannot test
    // words.
    virtual std::optional<bool> spell_check_word(const std::string& word) {
        (void)word;
        return std::nullopt;
    }
};

}  // namespace vp
