// What the document files ask of the spelling checker: the index of its
// word list, built at the program's first use.
#pragma once

#include <cstdint>

namespace vp {

class SpellingService {
public:
    virtual ~SpellingService() = default;
    // Mode 3: builds the index of the word list "spell.txt" and saves it.
    virtual void spell_dictionary(int32_t mode) = 0;
};

}  // namespace vp
