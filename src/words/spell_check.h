// Finding the next word to report in a running text, and learning a word
// into the custom dictionary.
//
// A check walks the text from a start position with the word splitter
// (util/tokens.h), one token at a time. Numbers, punctuation and tokens
// written entirely in capitals are passed over; it stops at a token equal
// to the one before it (code 1, only while the rules supply a previous-word
// record), at a word the dictionaries refuse (code 3), or at the end of the
// text (code 2).
//
// A UTF-8 text (a text window that keeps a UTF-8 file) is read by its
// characters: a word of any script is taken whole, never cut into bytes.
// The dictionaries are Windows-1252, as are the words they learn: a word
// they can hold ("café", "München") is checked as in any other text; a word
// with a character they cannot hold ("Привет", "Łódź", "日本語") can be
// neither known nor learnt by them, so the check passes over it whole, as
// it passes over numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

class SpellDictionary;

enum : int32_t { spell_code_repeated = 1, spell_code_end = 2, spell_code_unknown = 3 };

// The characters a lone token of which the check passes over.
inline constexpr std::string_view spell_punctuation_set = ",.!@#$%^&*()_+|{}:<>?-=[];'/";

// The unread tail of the text under check: each step takes the next token
// off its front.
class SpellTokenStream {
public:
    explicit SpellTokenStream(std::string_view rest, bool utf8 = false) : remaining_(rest), utf8_(utf8) {}
    // The next token; the empty string once none is left.
    std::string_view spell_next_token();
    // The 1-based position in the whole text (of TextLength characters) of
    // the token just taken; TextLength + 1 for the end token.
    int64_t spell_token_position(std::string_view token, int64_t text_length) const {
        return text_length - int64_t(token.size()) - int64_t(remaining_.size()) + 1;
    }
    std::string_view remaining() const { return remaining_; }

private:
    std::string_view remaining_;
    bool utf8_ = false;
};

// True for the empty token and for one that is no piece of the punctuation
// set.
bool spell_not_punctuation(std::string_view token);
// True for the empty token and for one that upper-casing changes.
bool spell_not_capitals(std::string_view token);

// The result code of one token: 2 for the empty token, 1 for a token equal
// to the previous word (which it then replaces), 3 for a token whose
// lower-case copy the dictionaries refuse; nothing when the token is fine.
std::optional<int32_t> spell_classify_word(SpellDictionary& dict, std::string_view token);

// The word a check takes from a token of a UTF-8 text: its Windows-1252
// bytes, or nothing when the dictionaries cannot hold it (passed over).
std::optional<std::string> spell_word_of_utf8(std::string_view token);

struct SpellReport {
    std::string word;     // the token as written (Windows-1252); empty at the end
    int32_t code = 0;     // 1, 2 or 3
    int64_t position;     // 1-based position of the word in the text
    int64_t length = 0;   // the bytes the word takes in the text
};

// The next token of Text from the 1-based position Start to report; with
// utf8 the text is UTF-8 and positions and lengths count its bytes. When at
// most four characters remain from Start on, the end (code 2) at Start
// without reading anything.
SpellReport spell_next_error(SpellDictionary& dict, int64_t start, std::string_view text, bool utf8 = false);

// Appends Word to the custom dictionary file at Path: its text without the
// line breaks at its end, one line break and the word (a missing file gives
// a line break and the word). The earlier file is kept as its ".BAK" copy
// and the new one written atomically; a failed write says "Saving %s" and
// leaves the file as it was. A dictionary the program could not read, or
// one that the word would make larger than its reader takes
// (data_limit_custom_words), stays as it is, and a message says why. True
// when written.
bool spell_learn_word(const std::string& path, std::string_view word);

}  // namespace vp
