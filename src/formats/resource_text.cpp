/*
 * Splits a line in one pass: each turn of the outer loop skips a blank, stops at a comment or
 * takes one whole word.
 */
#include "formats/resource_text.h"

namespace vp {

std::optional<std::vector<ResourceToken>> resource_tokenize(std::string_view line) {
    std::vector<ResourceToken> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') break;
        if (c == '"') {
            ResourceToken t{{}, true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // A backslash that ends the line is kept as text, but the word is then unclosed
                // and the line is refused.
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    t.text += e == 't' ? '\t' : e;
                    continue;
                }
                if (d == '"') { closed = true; break; }
                t.text += d;
            }
            if (!closed) return std::nullopt;
            out.push_back(std::move(t));
            continue;
        }
        ResourceToken t;
        // A quote ends a bare word, so ab"c d" gives ab and c d; a '#' inside one is kept, as in
        // a#b.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"')
            t.text += line[i++];
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace vp
