// The long texts of the tests and benchmarks of text windows: lines of
// words, 40 characters long on average, as short lines cost a text window
// the most.
#pragma once

#include <random>
#include <string>

namespace vp::test {

// Lines of 2 to 8 words of 2 to 9 letters, each ended by a line feed, at
// least bytes long; the same text for the same length.
inline std::string words_text(size_t bytes) {
    std::mt19937 random(7);
    std::string text;
    text.reserve(bytes + 64);
    while (text.size() < bytes) {
        const int words = 2 + int(random() % 7);
        for (int w = 0; w < words; ++w) {
            if (w) text += ' ';
            const int letters = 2 + int(random() % 8);
            for (int l = 0; l < letters; ++l) text += char('a' + random() % 26);
        }
        text += '\n';
    }
    return text;
}

}  // namespace vp::test
