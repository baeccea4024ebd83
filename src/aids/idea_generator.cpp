#include "aids/idea_generator.h"

#include <algorithm>

#include "aids/context.h"
#include "aids/hint_engine.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "formats/codec.h"
#include "platform/message_box.h"
#include "store/access.h"
#include "util/random.h"

namespace vp {

namespace {

constexpr int32_t gen_action_open_textfile = 1;

GeneratorState& gen_state(AidsContext& p) { return *p.generator; }

std::vector<std::string> gen_cut(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

bool gen_is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool gen_is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the token that starts at i (after blanks): a number, a name or
// one other character.
size_t gen_token_end(const std::string& s, size_t i) {
    const size_t n = s.size();
    if (gen_is_digit(s[i])) {
        size_t j = i;
        while (j < n && gen_is_digit(s[j])) ++j;
        if (j + 1 < n && s[j] == '.' && gen_is_digit(s[j + 1])) {
            ++j;
            while (j < n && gen_is_digit(s[j])) ++j;
        }
        if (j < n && (s[j] == 'e' || s[j] == 'E')) {
            size_t k = j + 1;
            if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
            if (k < n && gen_is_digit(s[k])) {
                while (k < n && gen_is_digit(s[k])) ++k;
                j = k;
            }
        }
        return j;
    }
    if (gen_is_letter(s[i])) {
        size_t j = i + 1;
        while (j < n && (gen_is_letter(s[j]) || gen_is_digit(s[j]))) ++j;
        return j;
    }
    return i + 1;
}

// The source text of an object: its own text, or the contents of the text
// file it opens. A file that cannot be had is reported once per run.
std::string gen_source_text(AidsContext& p, const JRec& obj) {
    if (obj.action != gen_action_open_textfile) return obj.ext;
    GeneratorState& g = gen_state(p);
    if (g.reported_files.count(obj.ext)) return obj.ext;
    if (std::optional<std::string> path = file_find_file(p, path_from_stored(obj.ext)))
        if (std::optional<std::string> text = file_read_text_file(*path)) return *text;
    g.reported_files.insert(obj.ext);
    return obj.ext;
}

// An alternative no "#" token has taken in this idea: up to three random
// draws, then the untaken one nearest the end, else any.
int32_t gen_pick_untaken(AidsContext& p, const std::string& name, int32_t count) {
    GeneratorState& g = gen_state(p);
    auto taken = [&g, &name](int32_t i) {
        return std::find(g.taken.begin(), g.taken.end(), std::make_pair(name, i)) != g.taken.end();
    };
    int32_t chosen = 0;
    for (int32_t draw = 0; draw < 3 && chosen == 0; ++draw) {
        const int32_t i = util_random(count) + 1;
        if (!taken(i)) chosen = i;
    }
    for (int32_t i = count; i >= 1 && chosen == 0; --i)
        if (!taken(i)) chosen = i;
    if (chosen == 0) chosen = util_random(count) + 1;
    if (!taken(chosen)) g.taken.emplace_back(name, chosen);
    return chosen;
}

// The lines of the first object labelled so, as this run has them.
const std::vector<std::string>* gen_lines_of(AidsContext& p, const std::string& label) {
    GeneratorState& g = gen_state(p);
    auto at = g.lines_of.find(label);
    if (at == g.lines_of.end()) at = g.lines_of.emplace(label, gen_alternatives(p, label)).first;
    return at->second ? &*at->second : nullptr;
}

// The rules of a token that does not begin with "*".
std::string gen_expand_unstarred(AidsContext& p, const std::string& token) {
    GeneratorState& g = gen_state(p);
    if (!token.empty() && token.front() == '#') {
        const std::string name = token.substr(1);
        if (const std::vector<std::string>* alts = gen_lines_of(p, name)) {
            const int32_t i = gen_pick_untaken(p, name, int32_t(alts->size()));
            return (*alts)[size_t(i - 1)];
        }
    }
    for (const GenCounter& c : g.counters) {
        if (c.token != token) continue;
        const std::vector<std::string>* alts = gen_lines_of(p, token);
        if (alts && c.index >= 0 && size_t(c.index) < alts->size()) return (*alts)[size_t(c.index)];
        return token;
    }
    const std::vector<std::string>* alts = gen_lines_of(p, token);
    if (!alts) return token;
    if (g.sequential) {
        g.counters.push_back(GenCounter{token, int32_t(alts->size()), 0});
        return alts->front();
    }
    return (*alts)[size_t(util_random(int32_t(alts->size())))];
}

// One pass over the text, its tokens joined by "+"; nothing once the
// result grows beyond limit.
std::optional<std::string> gen_expand_pass(AidsContext& p, const std::string& text, size_t limit) {
    std::string out;
    bool first = true;
    for (const std::string& token : gen_cut(text, '+')) {
        if (!first) out += '+';
        first = false;
        out += gen_expand_token(p, token);
        if (out.size() > limit) return std::nullopt;
    }
    return out;
}

}  // namespace

void gen_reset_run(AidsContext& p) {
    GeneratorState& g = gen_state(p);
    g.once.clear();
    g.counters.clear();
    g.taken.clear();
    g.reported_files.clear();
    g.lines_of.clear();
}

std::vector<std::string> gen_source_lines(const std::string& text) {
    const size_t start = text.find_first_not_of('\n');
    if (start == std::string::npos) return {};
    std::vector<std::string> lines = gen_cut(text.substr(start), '\n');
    for (std::string& l : lines)
        while (!l.empty() && l.back() == '\r') l.pop_back();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::optional<std::vector<std::string>> gen_alternatives(AidsContext& p, const std::string& label) {
    const std::optional<JRec> obj = doc_find_object_by_text(p.doc, label);
    if (!obj) return std::nullopt;
    std::vector<std::string> lines = gen_source_lines(gen_source_text(p, *obj));
    if (lines.empty()) return std::nullopt;
    return lines;
}

std::string gen_expand_token(AidsContext& p, const std::string& token) {
    // A "*" token takes the pick of its rest once and keeps it for the run;
    // "**X" expands "*X", which expands "X", so every number of stars
    // before one rest shares one pick.
    const size_t stars = std::min(token.find_first_not_of('*'), token.size());
    if (stars == 0) return gen_expand_unstarred(p, token);
    GeneratorState& g = gen_state(p);
    const std::string rest = token.substr(stars);
    if (auto at = g.once.find(rest); at != g.once.end()) return at->second;
    std::string pick = gen_expand_unstarred(p, rest);
    g.once.emplace(rest, pick);
    return pick;
}

std::optional<std::string> gen_expand_template(AidsContext& p, const std::string& tmpl) {
    // A template longer than the longest idea may still stand as it is.
    const size_t limit = std::max(gen_max_idea_length, tmpl.size());
    std::string text = tmpl;
    for (int32_t pass = 0; pass < gen_max_passes; ++pass) {
        std::optional<std::string> next = gen_expand_pass(p, text, limit);
        if (!next) return std::nullopt;
        if (*next == text) break;
        text = std::move(*next);
    }
    return text;
}

void gen_advance_counters(AidsContext& p) {
    int32_t carry = 1;
    for (GenCounter& c : gen_state(p).counters) {
        if (c.count == gen_counter_end) return;
        c.index += carry;
        if (c.index == c.count) {
            c.index = 0;
            carry = 1;
        } else {
            carry = 0;
        }
    }
}

bool gen_no_repeated_words(const std::string& text) {
    const std::string_view all = text;
    size_t i = 0;
    const size_t n = all.size();
    for (;;) {
        while (i < n && (all[i] == ' ' || all[i] == '\t' || all[i] == '\n' || all[i] == '\r')) ++i;
        if (i >= n) return true;
        const size_t end = gen_token_end(text, i);
        // The word followed by a blank anywhere behind it; the end of the
        // idea counts as a blank, so that a word repeated at the very end is
        // found too.
        const std::string_view word = all.substr(i, end - i), behind = all.substr(end);
        for (size_t at = behind.find(word); at != std::string_view::npos; at = behind.find(word, at + 1))
            if (at + word.size() == behind.size() || behind[at + word.size()] == ' ') return false;
        i = end;
    }
}

std::vector<std::string> gen_split_filter_words(const std::string& filter) {
    std::vector<std::string> pieces;
    std::string rest = ascii_lower(filter);
    while (!rest.empty() && rest != " ") {
        const size_t at = rest.find(';');
        std::string piece = rest.substr(0, at);
        rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
        // An empty piece would match every idea; it is left out.
        if (!piece.empty()) pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool gen_contains_any(const std::string& filter, const std::string& text) {
    const std::vector<std::string> pieces = gen_split_filter_words(filter);
    if (pieces.empty()) return true;
    const std::string t = ascii_lower(text);
    return std::any_of(pieces.begin(), pieces.end(), [&t](const std::string& w) { return t.find(w) != std::string::npos; });
}

bool gen_skip_passes(const std::string& filter, const std::string& text) {
    const std::string t = ascii_lower(text);
    for (const std::string& w : gen_split_filter_words(filter))
        if (t.find(w) != std::string::npos) return false;
    return true;
}

std::vector<std::string> gen_idea_lines(const std::string& idea, bool capitalize) {
    std::vector<std::string> lines;
    bool first = true;
    for (std::string part : gen_cut(idea, '|')) {
        if (!first) part.erase(0, part.find_first_not_of(' ') == std::string::npos ? part.size() : part.find_first_not_of(' '));
        if (capitalize && !part.empty() && part[0] >= 'a' && part[0] <= 'z') part[0] = char(part[0] - 'a' + 'A');
        lines.push_back(first ? part : "  " + part);
        first = false;
    }
    return lines;
}

std::vector<std::string> gen_generate_lines(AidsContext& p, const std::string& tmpl, const GenRunSettings& s) {
    std::vector<std::string> lines;
    if (s.count <= 0) return lines;
    aids_seed_random(p);
    gen_reset_run(p);
    GeneratorState& g = gen_state(p);
    g.sequential = s.sequential;
    for (int32_t i = 0; i < s.count; ++i) {
        g.taken.clear();
        std::optional<std::string> expanded = gen_expand_template(p, tmpl);
        if (!expanded) {
            msgbox_error(gen_too_long_message);
            break;
        }
        std::string idea = std::move(*expanded);
        std::replace(idea.begin(), idea.end(), '+', ' ');
        if (s.no_repeats && !gen_no_repeated_words(idea)) continue;
        if (!gen_contains_any(s.contains, idea) || !gen_skip_passes(s.skip, idea)) continue;
        for (std::string& l : gen_idea_lines(idea, s.capitalize)) lines.push_back(std::move(l));
        gen_advance_counters(p);
    }
    // The document may change before the next run.
    g.lines_of.clear();
    return lines;
}

}  // namespace vp
