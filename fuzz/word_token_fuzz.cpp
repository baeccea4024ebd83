// Fuzz target: any text walked token by token by the word splitter. Every
// step takes a non-empty token that begins at the first byte that is neither
// blank nor line break and leaves exactly the text after it; no token is
// taken at or after a byte 0; a walk ends after at most one step per byte; a
// decimal number token passes the number test; the case copies keep the
// length and upper-casing twice changes nothing more.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "util/letters.h"
#include "util/tokens.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vp::fuzz::InputScope input_scope("word_token_fuzz");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string_view text = std::string_view(input).substr(0, input.find('\0'));
    std::string_view rest = input;
    size_t steps = 0;
    while (auto t = vp::text_front_token(rest)) {
        check(++steps <= text.size());
        check(!t->token.empty());
        // The token and the rest are views of the text: the token starts
        // after the blanks, and the rest starts right after the token.
        const size_t at = static_cast<size_t>(t->token.data() - input.data());
        check(at < text.size() && at + t->token.size() <= text.size());
        check(t->rest.data() == t->token.data() + t->token.size());
        check(t->rest.data() + t->rest.size() == input.data() + input.size());
        for (const char* p = rest.data(); p < t->token.data(); ++p) check(vp::char_is_space(*p));
        check(!vp::char_is_space(t->token[0]));
        const char c = t->token[0];
        if (vp::char_is_letter(c) || c == '_') {
            for (char d : t->token) check(vp::char_is_letter(d) || vp::char_is_digit(d) || d == '_');
            check(t->rest.empty() || !(vp::char_is_letter(t->rest[0]) || vp::char_is_digit(t->rest[0]) || t->rest[0] == '_'));
        } else if (vp::char_is_digit(c)) {
            const bool prefixed = t->token.size() > 1 && (t->token[1] == 'x' || t->token[1] == 'X' || t->token[1] == 'o' || t->token[1] == 'O');
            if (!prefixed) check(vp::text_is_number(t->token));
        } else {
            check(t->token.size() == 1);
        }
        rest = t->rest;
    }
    for (const char* p = rest.data(); p < text.data() + text.size(); ++p) check(vp::char_is_space(*p));

    const std::string up = vp::text_upper(input);
    check(up.size() == input.size() && vp::text_lower(input).size() == input.size());
    check(vp::text_upper(up) == up);
    vp::text_is_number(input);
    return 0;
}
