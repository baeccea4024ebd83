#include "words/spell_check.h"

#include "files/file_io.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "util/errors.h"
#include "util/letters.h"
#include "util/paths.h"
#include "util/tokens.h"
#include "words/spell_dictionary.h"

#include <QFileInfo>

namespace vp {

std::string_view SpellTokenStream::spell_next_token() {
    const std::optional<FrontToken> t = text_front_token(remaining_);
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

SpellReport spell_next_error(SpellDictionary& dict, int64_t start, std::string_view text) {
    const int64_t length = int64_t(text.size());
    if (start < 1 || length - start <= 3) return SpellReport{"", spell_code_end, start};
    // Loaded first, so that the rules' previous word takes part from the
    // first token on.
    dict.spell_dictionary(spell_load);
    SpellTokenStream stream(text.substr(size_t(start - 1)));
    for (;;) {
        const std::string_view token = stream.spell_next_token();
        if (!token.empty() && text_is_number(token)) continue;
        if (!spell_not_punctuation(token) || !spell_not_capitals(token)) continue;
        if (const std::optional<int32_t> code = spell_classify_word(dict, token))
            return SpellReport{std::string(token), *code, stream.spell_token_position(token, length)};
    }
}

bool spell_learn_word(const std::string& path, std::string_view word) {
    std::string text;
    if (QFileInfo::exists(path_to_qstring(file_normalize_name(path)))) {
        try {
            text = file_read_whole(path);
        } catch (const FactError& e) {
            // A dictionary that cannot be read is not replaced by one word.
            dlgs_error_utf8("Loading %s", path, e.number());
            return false;
        }
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += '\n';
    text += word;
    try {
        file_write_whole_text(path, text);
    } catch (const FactError& e) {
        dlgs_error_utf8("Saving %s", path, e.number());
        return false;
    }
    return true;
}

}  // namespace vp
