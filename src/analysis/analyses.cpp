/*
 * Produces the text reports on a document or on one object: counts, word lists, sentences,
 * syllables, links and the like. analyze_run is the entry: it clears the report, picks the
 * analysis by its code and finishes the report. Labels, outlines, links and word lists come from
 * AnalysisSources, the text from the scope in AnalyzerState, and results go out through
 * ReportSink. The longer loops pump the sink after each piece and then look at stop_pressed, so a
 * stopped analysis leaves a partial report.
 */
#include "analysis/analyses.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formats/codec.h"
#include "util/format.h"
#include "util/lists.h"
#include "util/strings.h"
#include "util/tokens.h"
#include "util/utf8_chars.h"

namespace vp {

namespace {

// Maps a row of the list to its label and to the code run_branch switches on. Row and code differ:
// row 1 is code 16 and row 13 is code 21. A new analysis needs an entry here and a case in
// run_branch or run_document_branch.
constexpr std::array<AnalysisFormat, 21> formats = {{
    {0, "Plain Text", 1},     {1, "ID:Causes", 16},    {2, "ID:Effects", 17},     {3, "ID:Sequenced", 2},
    {4, "ID:Sorted", 3},      {5, "ID:Isolated", 18},  {6, "Abstract", 7},        {7, "Chklist Freq", 13},
    {8, "Chklist Words", 14}, {9, "Clauses", 5},       {10, "Hypertext", 8},      {11, "Index", 11},
    {12, "Links", 15},        {13, "Numerics", 21},    {14, "Proper Nouns", 20},  {15, "Sentences", 4},
    {16, "Sentence 1", 19},   {17, "Spell Error", 9},  {18, "Statistics", 10},    {19, "Syllables", 6},
    {20, "Word Length", 12},
}};

constexpr std::string_view delimiters = "-:!,#$%^()+=[]{};'.,?<>/";

bool is_delimiter(char c) { return c != '\0' && delimiters.find(c) != std::string_view::npos; }

bool stopped(const AnalyzerState& st) { return st.stop_pressed; }

// Whether a syllable boundary follows the character at i, and where.
std::optional<size_t> boundary_at(std::string_view s, size_t i) {
    // i must lie within s, or this unsigned difference wraps round.
    const size_t left = s.size() - i;
    if (left >= 3) {
        const char c1 = s[i], c2 = s[i + 1], c3 = s[i + 2];
        // A vowel, a consonant and an "e" give no boundary here, so "make" stays whole, while
        // "motor" matches the rule below at its first "o" and splits into "mo-tor". The "ere"
        // exception keeps "here" whole.
        const bool silent_e = std::strchr("aiou", c1) && c3 == 'e';
        if (analyze_is_vowel(c1) && analyze_is_consonant(c2) && analyze_is_vowel(c3) && !silent_e &&
            s.substr(i, 3) != "ere")
            return i + 1;
    }
    if (left >= 4) {
        const char c1 = s[i], c2 = s[i + 1], c3 = s[i + 2], c4 = s[i + 3];
        // Has to come before the next rule, which matches the same letters: "table" splits here as
        // "ta-ble", there it would become "tab-le".
        if (c3 == 'l' && c4 == 'e' && analyze_is_vowel(c1) && analyze_is_consonant(c2)) return i + 1;
        // Two consonants between vowels are parted: "winter" gives "win-ter". The "nce" exception
        // keeps "dance" whole.
        if (analyze_is_vowel(c1) && analyze_is_consonant(c2) && analyze_is_consonant(c3) && analyze_is_vowel(c4) &&
            s.substr(i + 1, 3) != "nce")
            return i + 2;
    }
    return std::nullopt;
}

// The sentences of a text: each piece up to and including a "." that a
// blank follows; the text after the last such "." is no sentence.
template <class Write>
void each_sentence(const AnalyzerState& st, std::string_view text, Write write) {
    size_t pos = 0;
    while (!stopped(st)) {
        const std::string_view rest = text.substr(pos);
        const size_t dot = rest.find(". ");
        if (dot == std::string_view::npos) return;
        write(rest.substr(0, dot + 1));
        // Steps past the "." but not past the blank, so each sentence after the first reaches the
        // callback with a blank in front, which the callers strip. A "." before a line feed ends
        // no sentence.
        pos += dot + 1;
    }
}

// Every occurrence of what in s replaced by with, left to right.
std::string replace_each(std::string_view s, std::string_view what, std::string_view with) {
    std::string out;
    size_t i = 0;
    for (size_t at; (at = s.find(what, i)) != std::string_view::npos; i = at + what.size()) {
        out.append(s.substr(i, at - i));
        out.append(with);
    }
    out.append(s.substr(i));
    return out;
}

// Where the next counted occurrence of item begins in rest: the position
// (from 1) of the blank before it, or else of the line feed before it.
std::optional<size_t> next_item_pos(std::string_view rest, const std::string& item) {
    size_t at = rest.find(" " + item);
    if (at == std::string_view::npos) at = rest.find("\n" + item);
    if (at == std::string_view::npos) return std::nullopt;
    return at + 1;
}

}  // namespace

// ---- the table

std::span<const AnalysisFormat> analyze_formats() { return formats; }

// A row outside the table gives nothing, not a default analysis.
std::optional<int32_t> analyze_code_of_row(int32_t row) {
    for (const AnalysisFormat& f : formats)
        if (f.list_index == row) return f.code;
    return std::nullopt;
}

// ---- case

std::string analyze_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// ---- counting and syllables

bool analyze_is_blank(char c) { return c == ' ' || c == '\n' || c == '\t'; }
// The test for zero is needed because strchr also finds the terminating zero of its string.
bool analyze_is_vowel(char c) { return c != '\0' && std::strchr("eaoiuyEAOIUY", c) != nullptr; }
// Takes small ASCII letters only, and "y" counts as a vowel. Blanks, digits and capitals are no
// consonants, so no syllable rule reaches across a gap between words.
bool analyze_is_consonant(char c) { return c >= 'a' && c <= 'z' && !analyze_is_vowel(c); }

TextCounts analyze_count_text(ReportSink& out, const AnalyzerState& st, std::string_view text) {
    TextCounts n;
    if (text.empty()) return n;
    // The text reads as if two spaces stood before it.
    char prev_prev = ' ', prev = ' ';
    // A word is counted at the blank that ends it, and a sentence when the character before that
    // blank is a ".". "Hi there." gives 2 words, 1 sentence and 8 characters, since a blank that
    // ends a word is not counted as a character. The test for a lone delimiter has to come first,
    // or the "-" in "a - b" would count as a word.
    auto step = [&](char ch) {
        if (ch == ' ' && prev_prev == ' ' && is_delimiter(prev)) {
            // a lone delimiter between spaces is no word
        } else if (analyze_is_blank(ch) && !analyze_is_blank(prev)) {
            ++n.words;
            if (prev == '.') ++n.sentences;
        } else {
            ++n.chars;
        }
        prev_prev = prev;
        prev = ch;
    };
    out.pump();
    // A character of several bytes counts once, by its first byte: the
    // bytes that continue it are passed over.
    size_t read = 0;
    for (const char ch : text) {
        // Carriage returns are passed over as well, so both kinds of line end count alike.
        if (ch == '\r' || (static_cast<unsigned char>(ch) & 0xC0) == 0x80) continue;
        step(ch);
        // The running count is shown at every tenth character at most, and then only when the sink
        // says an update is due. Events are handled in the same place, so this is also where a
        // press of Stop can come in.
        if (++read % 10 == 0 && out.due()) {
            out.set_text(std::to_string(read));
            out.pump();
        }
        // Leaves the loop but not the function: the counts made so far are returned.
        if (stopped(st)) break;
    }
    // The final space ends the last word.
    step(' ');
    return n;
}

std::string analyze_hyphenate(std::string_view text) {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::optional<size_t> b = boundary_at(text, i)) {
            out.append(text.substr(start, *b - start));
            out.push_back('-');
            start = *b;
            // The loop's own increment brings i to the first character of the new piece. In
            // "motor" the boundary is 2, "mo-" is written, and the search goes on at the second
            // "t".
            i = *b - 1;
        }
    }
    out.append(text.substr(start));
    return out;
}

// ---- statistics

void analyze_statistics(ReportSink& out, const AnalyzerState& st, size_t id_entries) {
    if (!st.scope) return;
    // A copy: the scope may be read again while the count lets events run.
    const std::string text = st.scope->text;
    const uint16_t obj_id = st.scope->obj_id;
    const TextCounts n = analyze_count_text(out, st, text);
    // Removes the running count that analyze_count_text has shown in the report.
    out.set_text("");
    // An object id of 0 means the whole document. The first entry of the list stands for no
    // object, hence the subtraction; analyze_sentence_1 skips it too.
    const int64_t objects = obj_id == 0 ? int64_t(id_entries) - 1 : 1;
    // Both divisors are at least 1, so a text without words or sentences divides by nothing
    // smaller. The sentence line of the report therefore shows at least 1, while the word line
    // shows the true count.
    const double sentences = std::max(n.sentences, 1);
    const double words = std::max(n.words, 1);
    const std::pair<const char*, double> lines[] = {
        {"Number of objects = %\n", double(objects)},
        {"Number of sentences = %\n", sentences},
        {"Number of words = %\n", double(n.words)},
        {"Words per sentences = %-6.2\n", n.words / sentences},
        {"Number of characters = %\n", double(n.chars)},
        {"Chars per word = %-6.2\n", n.chars / words},
        // The text's bytes as a plain text file holds it: one for each
        // character Windows-1252 holds, else its UTF-8.
        {"Number of bytes = %\n", double(uint32_t(text_file_size(text)))},
    };
    for (const auto& [format, value] : lines) out.append(util_format(format, {value}));
}

// ---- text analyses

void analyze_sentences(ReportSink& out, const AnalyzerState& st, std::string_view text) {
    each_sentence(st, text, [&](std::string_view sentence) {
        const size_t first = sentence.find_first_not_of(' ');
        out.append(std::string(first == std::string_view::npos ? std::string_view() : sentence.substr(first)) + "\n");
        out.pump();
    });
}

void analyze_clauses(ReportSink& out, const AnalyzerState& st, std::string_view text) {
    each_sentence(st, text, [&](std::string_view sentence) {
        if (!sentence.empty() && sentence.front() == ' ') sentence.remove_prefix(1);
        // Each clause goes on a line of its own, indented after the first: "First, wait- then go."
        // becomes "First,", "wait," and "- then go.". The line feed is added before the replacing,
        // so the sentence ends its line.
        std::string line = replace_each(std::string(sentence) + "\n", ", ", ",\n    ");
        line = replace_each(line, "- ", ",\n    - ");
        out.append(line);
        out.pump();
    });
}

// Cuts at the first "." whatever follows it, unlike each_sentence: "Version 1.2 is out" gives
// "Version 1.". Without any "." the result is at most 80 bytes, cut so that no character is split.
std::string analyze_first_sentence(std::string_view content) {
    const size_t dot = content.find('.');
    if (dot != std::string_view::npos) return std::string(content.substr(0, dot + 1));
    return std::string(content.substr(0, utf8_prefix_size(content, 80)));
}

void analyze_sentence_1(ReportSink& out, AnalysisSources& src, uint16_t obj_id) {
    // An object without a label is left out; one without content still gets its label, with an
    // empty line under it.
    auto write_one = [&](uint16_t id) {
        const std::optional<std::string> label = src.object_label(id);
        if (!label) return;
        const std::string first = analyze_first_sentence(src.object_content(id).value_or(""));
        out.append(util_format("[%s]\n%s\n", {*label, first}));
        out.pump();
    };
    if (obj_id != 0) {
        write_one(obj_id);
        return;
    }
    const std::vector<std::string> entries = src.id_entries();
    // Starts at 1 because the first entry is no object. Entries too short to carry an id, and
    // entries whose id reads as 0, are skipped.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].size() <= object_line_label_width) continue;
        if (const uint16_t id = util_object_line_id(entries[i])) write_one(id);
    }
}

// The text store holds one text while an analysis runs: the analyses that
// consume it read it through a view, from the front, instead of putting
// the rest back after every piece; whatever way they end, the store is
// emptied.
namespace {

// An empty store gives an empty text, so the callers need no check of their own.
std::string take_text_store(AnalyzerState& st) {
    std::string text = st.text_store.empty() ? std::string() : std::move(st.text_store.front());
    st.text_store.clear();
    return text;
}

}  // namespace

// An entry runs from the mark 0x0b to the next 0x0f. Inside it 0x0e is written as "[" and 0x0f as
// "]", and a pair with nothing between is removed: "Aim", 0x0e, 0x0f gives "Aim".
void analyze_hypertext(ReportSink& out, AnalyzerState& st) {
    const std::string text = take_text_store(st);
    const std::string_view all = text;
    // The first opening mark at or after the front, kept while it lies ahead.
    size_t open = all.find('\x0b');
    for (size_t front = 0;;) {
        const size_t close = all.find('\x0f', front);
        // Searched again only once the known mark has fallen behind the front, so the text is not
        // scanned anew for every entry.
        if (open != std::string_view::npos && open < front) open = all.find('\x0b', front);
        if (close == std::string_view::npos || open == std::string_view::npos) break;
        front = close + 1;
        // A closing mark before the next opening one belongs to no entry. The front has moved past
        // it already, so the loop goes on.
        if (open > close) continue;
        // The length takes in the closing mark, which the loop below turns into "]".
        std::string entry(all.substr(open + 1, close - open));
        for (char& c : entry) {
            if (c == '\x0e') c = '[';
            else if (c == '\x0f') c = ']';
        }
        out.append(replace_each(entry, "[]", "") + "\n");
    }
}

void analyze_numerics(ReportSink& out, const AnalyzerState& st, std::string_view scope_text) {
    // The added blank guarantees that the search for a blank after a number succeeds. Without it a
    // number at the very end would give a step of 0, and the loop would not end.
    const std::string text = std::string(scope_text) + " ";
    // Counts from 1, so the added blank itself is not examined.
    size_t pos = 1;
    while (pos < text.size()) {
        if (stopped(st)) return;
        const char c = text[pos - 1];
        size_t step = 1;
        if (c >= '0' && c <= '9') {
            const std::string_view rest = std::string_view(text).substr(pos - 1);
            // Shows the number with the text after it, up to 50 bytes and without splitting a
            // character. Line feeds become blanks to keep the snippet on one line.
            std::string snippet(rest.substr(0, utf8_prefix_size(rest, 50)));
            std::replace(snippet.begin(), snippet.end(), '\n', ' ');
            out.append(snippet + "...\n");
            // Goes on after the blank that ends the number, so its other digits start no snippets:
            // at "42 b" the step is 3 and the next character read is "b".
            step = rest.find(' ') + 1;
            out.pump();
        }
        pos += step;
    }
}

void analyze_proper_nouns(ReportSink& out, const AnalyzerState& st, std::string_view text,
                          const std::function<bool(const std::string&)>& accepted) {
    size_t pos = 0;
    while (!stopped(st)) {
        const std::string_view rest = text.substr(pos);
        const std::optional<FrontToken> t = text_front_token_utf8(rest);
        if (!t) return;
        const std::string token(t->token);
        // A capital of any script begins a name; the checker takes the word
        // in small letters.
        if (char32_is_capital(utf8_char_at(token, 0).ch) && !accepted(utf8_lower(token))) {
            out.append(token + "\n");
            out.pump();
        }
        // The token is a view into rest, so the difference of the two pointers is the length of
        // what was skipped before it.
        pos += size_t(t->token.data() - rest.data()) + t->token.size();
    }
}

void analyze_syllables(ReportSink& out, AnalyzerState& st) {
    const std::string text = take_text_store(st);
    const std::string_view all = text;
    for (size_t front = 0;;) {
        const size_t lf = all.find('\n', front);
        // Text after the last line feed is not written, which is why run_branch adds one to the
        // text it stores.
        if (lf == std::string_view::npos) break;
        out.append(analyze_hyphenate(all.substr(front, lf + 1 - front)));
        front = lf + 1;
        out.pump();
        if (stopped(st)) break;
    }
}

// Gives what one token adds to the abstract. With "the" in the common words, "The cat," becomes ".
// cat,": the common word shrinks to a ".", another word gets a blank in front, and the comma stays
// as it is. A token counts as common when its small form occurs anywhere in the list, even inside
// a longer word.
std::string analyze_abstract_token(std::string_view common, std::string_view token) {
    if (token == "," || token == "." || token == ";") return std::string(token);
    if (token == "-" || token == "=") return {};
    if (common.find(ascii_lower(token)) != std::string_view::npos) return ".";
    return std::string(" ").append(token);
}

void analyze_abstract(ReportSink& out, AnalyzerState& st, const std::optional<std::string>& common) {
    const std::string text = take_text_store(st);
    std::string_view rest = text;
    // Without a list of common words nothing is written, but the store has been emptied all the
    // same.
    while (common) {
        const std::optional<FrontToken> t = text_front_token_utf8(rest);
        if (!t) break;
        rest = t->rest;
        out.append(analyze_abstract_token(*common, t->token));
        out.pump();
        if (stopped(st)) break;
    }
}

// ---- checklists

std::vector<ChecklistItem> analyze_chklist_items(std::string_view checklist) {
    std::vector<ChecklistItem> items;
    size_t pos = 0;
    // A line needs its line feed to become an item, and empty lines are skipped. The count and the
    // position both start at 0.
    for (size_t lf; (lf = checklist.find('\n', pos)) != std::string_view::npos; pos = lf + 1)
        if (lf > pos) items.push_back(ChecklistItem{std::string(checklist.substr(pos, lf - pos)), 0, 0});
    return items;
}

void analyze_chklist_freq(ReportSink& out, AnalyzerState& st, std::string_view text) {
    // Only the text is put into small letters, so the items have to be in small letters to be
    // found.
    const std::string lower = ascii_lower(text);
    constexpr int32_t most = 16;
    // An item counts its successive occurrences, each after a blank or a
    // line feed, up to the most.
    for (ChecklistItem& it : st.checklist_items) {
        // In "red apple, green apple" the item "apple" is found with results 4 and 13, which move
        // its position to 4 and then 17; the third search fails and the count is 2. The limit of
        // 16 bounds the work for a frequent item.
        while (it.count < most) {
            const std::optional<size_t> p =
                next_item_pos(std::string_view(lower).substr(std::min(size_t(it.pos), lower.size())), it.item);
            if (!p) break;
            ++it.count;
            it.pos += int32_t(*p);
        }
    }
    // The most frequent first; equal counts in checklist order.
    std::stable_sort(st.checklist_items.begin(), st.checklist_items.end(),
                     [](const ChecklistItem& a, const ChecklistItem& b) { return a.count > b.count; });
    while (!st.checklist_items.empty()) {
        // A copy, because the erase below would leave a reference pointing at another item or at
        // none.
        const ChecklistItem it = st.checklist_items.front();
        st.checklist_items.erase(st.checklist_items.begin());
        out.append(util_format("%s  %\n", {it.item, it.count}));
        out.pump();
        if (stopped(st)) return;
    }
}

// Writes the text again with the checklist's words in capitals. A token matches when its small
// form stands right before a line feed in the checklist: with the line "project plan", the text
// "Plan the project" becomes "PLAN the project".
void analyze_chklist_words(ReportSink& out, const AnalyzerState& st, std::string_view text,
                           std::string_view checklist) {
    size_t pos = 0;
    while (!stopped(st)) {
        const std::string_view rest = text.substr(pos);
        const std::optional<FrontToken> t = text_front_token_utf8(rest);
        if (!t) return;
        const size_t n = size_t(t->token.data() - rest.data());
        // The blanks and marks between tokens are copied as they are, so the layout of the text is
        // kept.
        out.append(rest.substr(0, n));
        const bool ends_a_line = checklist.find(ascii_lower(t->token) + "\n") != std::string_view::npos;
        out.append(ends_a_line ? analyze_upper(t->token) : std::string(t->token));
        out.pump();
        pos += n + t->token.size();
    }
}

// ---- links

void analyze_links(ReportSink& out, AnalysisSources& src, uint16_t obj_id) {
    const std::vector<DrawnLink> links = src.drawn_links();
    if (obj_id == 0) {
        for (const DrawnLink& l : links) {
            if (l.route == analysis_route_sequence) continue;
            const std::optional<std::string> from = src.object_label(l.from), to = src.object_label(l.to);
            if (from && to) out.append(util_format("%s ---> %s\n", {*from, *to}));
        }
        return;
    }
    for (const DrawnLink& l : links)
        if (l.from == obj_id && l.route != analysis_route_sequence)
            if (const std::optional<std::string> to = src.object_label(l.to)) out.append("Link to: " + *to + "\n");
    for (const DrawnLink& l : links)
        if (l.to == obj_id)
            if (const std::optional<std::string> from = src.object_label(l.from))
                out.append("Link fr: " + *from + "\n");
}

// Mode 1 lists the objects a link starts from, other modes those a link ends at. With links from 1
// to 2 and from 1 to 3, mode 1 gives object 1 and mode 2 gives 2 and 3. The order is that of
// object_ids, and several links of one object still make one line. Sequence links do not count.
void analyze_id_causes_effects(ReportSink& out, AnalysisSources& src, int32_t mode) {
    const std::vector<DrawnLink> links = src.drawn_links();
    for (uint16_t id : src.object_ids()) {
        const bool linked = std::any_of(links.begin(), links.end(), [&](const DrawnLink& l) {
            return l.route != analysis_route_sequence && (mode == 1 ? l.from : l.to) == id;
        });
        if (!linked) continue;
        if (const std::optional<std::string> label = src.object_label(id)) out.append(*label + "\n");
    }
}

// ---- word lists

bool analyze_write_word_counts(ReportSink& out, const AnalyzerState& st, const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (item.size() < 5 || !std::all_of(item.begin(), item.begin() + 5, [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        // The digits were checked above, so the conversion can neither fail nor overflow.
        const int32_t key = std::stoi(item.substr(0, 5));
        out.append(util_format("%s   %\n", {std::string_view(item).substr(5), 30000 - key}));
        out.pump();
        if (stopped(st)) break;
    }
    return true;
}

// ---- the dispatcher

namespace {

// The analyses that read the whole document or the checklist, whatever
// the scope: false for the others.
bool run_document_branch(AnalysisSources& src, AnalyzerState& st, ReportSink& out, int32_t code) {
    switch (code) {
    case 10: analyze_statistics(out, st, src.id_entries().size()); return true;
    case 13: {
        const std::string checklist = src.checklist_text();
        // Replaces whatever items an earlier, stopped run has left in the state.
        st.checklist_items = analyze_chklist_items(checklist);
        if (st.scope) analyze_chklist_freq(out, st, st.scope->text);
        return true;
    }
    case 16: analyze_id_causes_effects(out, src, 1); return true;
    case 17: analyze_id_causes_effects(out, src, 2); return true;
    default: return false;
    }
}

// The outline's lines in reverse, sorted.
void sorted_outline(AnalysisSources& src, ReportSink& out) {
    std::optional<std::string> t = src.outline(3);
    // Without an outline nothing is written. Line feeds at the end are removed before the split,
    // so that the last piece is a line with text.
    if (!t) return;
    while (!t->empty() && t->back() == '\n') t->pop_back();
    std::vector<std::string> lines = util_reverse(util_split(*t, '\n'));
    out.append(util_join(util_sort_utf8_strings(lines), "", "\n"));
}

// The words of the text the spelling dictionary does not know.
void unknown_words(AnalysisSources& src, AnalyzerState& st, ReportSink& out, const std::string& text,
                   const std::function<bool()>& go_on) {
    src.spell_dictionary(1);
    const std::optional<std::vector<std::string>> words = src.index_word_list(3, text, go_on);
    if (!words) return;
    for (const std::string& w : *words) {
        out.append(w + "\n");
        out.pump();
        // Leaves the loop and not the function, so that the call after it still runs on a stop.
        if (stopped(st)) break;
    }
    src.spell_dictionary(0);
}

void run_branch(AnalysisSources& src, AnalyzerState& st, ReportSink& out, int32_t code) {
    // Statistics and the checklist and link lists read the scope themselves.
    if (run_document_branch(src, st, out, code) || !st.scope) return;
    // A copy for the same reason as in analyze_statistics: pumping the sink lets events run, and
    // the views handed to the analyses must stay valid meanwhile.
    const std::string text = st.scope->text;
    const uint16_t obj_id = st.scope->obj_id;
    // A long word list lets events run while it is made, and Stop ends it.
    const auto go_on = [&out, &st] {
        out.pump();
        return !stopped(st);
    };
    switch (code) {
    case 1: out.set_text(text); break;
    case 2:
    case 18:
        if (std::optional<std::string> t = src.outline(code == 2 ? 2 : 4)) out.append(*t);
        break;
    case 3: sorted_outline(src, out); break;
    case 7:
        // The hyperfields are taken out before the text is split into tokens, so they do not reach
        // the abstract.
        st.text_store.push_back(src.strip_hyperfields(text));
        analyze_abstract(out, st, src.common_words());
        break;
    case 14: analyze_chklist_words(out, st, text, src.checklist_text()); break;
    case 5: analyze_clauses(out, st, text); break;
    case 8:
        st.text_store.push_back(text);
        analyze_hypertext(out, st);
        break;
    case 11:
    case 12:
        // Codes 11 and 12 share the writer and differ in the kind of list they ask for. No list,
        // as the sources may return, leaves the report empty.
        if (std::optional<std::vector<std::string>> items = src.index_word_list(code == 11 ? 1 : 2, text, go_on))
            analyze_write_word_counts(out, st, *items);
        break;
    case 9: unknown_words(src, st, out, text, go_on); break;
    case 15: analyze_links(out, src, obj_id); break;
    case 21: analyze_numerics(out, st, text); break;
    case 20:
        src.spell_dictionary(1);
        // The checks have to lie between the two spell_dictionary calls. The analysis calls the
        // checker directly and keeps no reference to it afterwards.
        analyze_proper_nouns(out, st, text, [&](const std::string& w) { return src.spell_check_word(w); });
        src.spell_dictionary(0);
        break;
    case 4: analyze_sentences(out, st, text); break;
    case 19: analyze_sentence_1(out, src, obj_id); break;
    case 6:
        // The added line feed makes the last line complete, since analyze_syllables drops text
        // that has none after it.
        st.text_store.push_back(text + "\n");
        analyze_syllables(out, st);
        break;
    default: break;
    }
}

}  // namespace

void analyze_run(AnalysisSources& src, AnalyzerState& st, ReportSink& out, int32_t code) {
    // Clears the report of the run before. An unknown code or a missing scope may thus leave an
    // empty report, which is still finished below, as is one that was stopped.
    out.set_text("");
    run_branch(src, st, out, code);
    // Whatever ended the branch, no text is left for the next analysis.
    st.text_store.clear();
    out.finish();
}

}  // namespace vp
