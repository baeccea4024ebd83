#include "words/spell_check.h"

#include "files/file_io.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "formats/facts.h"
#include "util/errors.h"
#include "util/letters.h"
#include "util/paths.h"
#include "util/tokens.h"
#include "util/utf8_chars.h"
#include "words/spell_dictionary.h"

#include <QFileInfo>

namespace vp {

std::string_view SpellTokenStream::spell_next_token() {
    const std::optional<FrontToken> t = utf8_ ? text_front_token_utf8(remaining_) : text_front_token(remaining_);
    if (!t) {
        remaining_ = {};
        return {};
    }
    remaining_ = t->rest;
    return t->token;
}

bool spell_not_punctuation(std::string_view token) {
    return token.empty() || spell_punctuation_set.find(token) == std::string_view::npos;
}

bool spell_not_capitals(std::string_view token) { return token.empty() || text_upper(token) != token; }

std::optional<int32_t> spell_classify_word(SpellDictionary& dict, std::string_view token) {
    if (token.empty()) return spell_code_end;
    FactTable<SpellPrevWord>& prev = dict.prev_word();
    if (const SpellPrevWord* p = prev.first()) {
        const bool same = p->word == token;
        prev.clear();
        prev.append(SpellPrevWord{std::string(token)});
        if (same) return spell_code_repeated;
    }
    if (!dict.spell_check_word(text_lower(token))) return spell_code_unknown;
    return std::nullopt;
}

std::optional<std::string> spell_word_of_utf8(std::string_view token) { return cp1252_of_utf8(token); }

namespace {

// Whether at most four characters remain from the 1-based position Start on.
bool short_rest(std::string_view text, int64_t start, bool utf8) {
    if (start < 1 || start > int64_t(text.size())) return true;
    const std::string_view rest = text.substr(size_t(start - 1));
    if (!utf8) return rest.size() <= 4;
    // A character takes at most four bytes.
    return rest.size() <= 4 * 4 && utf8_length(rest) <= 4;
}

}  // namespace

SpellReport spell_next_error(SpellDictionary& dict, int64_t start, std::string_view text, bool utf8) {
    const int64_t length = int64_t(text.size());
    if (short_rest(text, start, utf8)) return SpellReport{"", spell_code_end, start, 0};
    // Loaded first, so that the rules' previous word takes part from the
    // first token on.
    dict.spell_dictionary(spell_load);
    SpellTokenStream stream(text.substr(size_t(start - 1)), utf8);
    for (;;) {
        const std::string_view token = stream.spell_next_token();
        // An ASCII token is its own word in either text.
        std::optional<std::string> held;
        std::string_view word = token;
        if (utf8 && !text_is_ascii(token)) {
            held = spell_word_of_utf8(token);
            if (!held) continue;
            word = *held;
        }
        if (!word.empty() && text_is_number(word)) continue;
        if (!spell_not_punctuation(word) || !spell_not_capitals(word)) continue;
        if (const std::optional<int32_t> code = spell_classify_word(dict, word))
            return SpellReport{std::string(word), *code, stream.spell_token_position(token, length),
                               int64_t(token.size())};
    }
}

bool spell_learn_word(const std::string& path, std::string_view word) {
    std::string text;
    if (QFileInfo::exists(path_to_qstring(file_normalize_name(path)))) {
        try {
            text = file_read_whole(path, data_limit_custom_words);
        } catch (const FactError& e) {
            // A dictionary that cannot be read is not replaced by one word.
            dlgs_file_error("Loading %s", path, e);
            return false;
        }
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += '\n';
    text += word;
    // A dictionary the next start would refuse is not written: the word is
    // not learned, and the message says why.
    const std::string bytes = file_text_with_crlf(text);
    if (!file_within_read_limit(path, bytes.size(), data_limit_custom_words)) return false;
    try {
        file_write_whole_bytes(path, bytes);
    } catch (const FactError& e) {
        dlgs_file_error("Saving %s", path, e);
        return false;
    }
    return true;
}

}  // namespace vp
