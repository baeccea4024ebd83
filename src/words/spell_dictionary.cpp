#include "words/spell_dictionary.h"

#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>

#include "files/file_io.h"
#include "formats/codec.h"
#include "formats/data_limits.h"
#include "formats/facts.h"
#include "formats/whole_file.h"
#include "util/errors.h"
#include "util/letters.h"
#include "util/paths.h"

namespace vp {
namespace {

using RulesSection = FactSection<SpellPrefixRule, SpellSuffixRule, SpellLangPara, SpellMsg, SpellPrevWord>;
using IndexSection = FactSection<SpellIndexRec>;

// The longest line of the index: every index the build writes stays
// within what its reader takes.
constexpr size_t longest_index_line = std::string_view("i_(\"xx\",4294967295,-2147483648)\r\n").size();
static_assert(spell_index_max_groups * longest_index_line <= data_limit_spell_index);

// The endings whose rules the language rows replace.
constexpr std::string_view language_endings[] = {"ise", "ize", "ised", "ized", "ises",
                                                  "izes", "ising", "izing", "isation", "ization"};

QDateTime modified(const std::string& path) { return QFileInfo(path_to_qstring(path)).lastModified(); }

}  // namespace

SpellDictionary::SpellDictionary(SpellFiles files, std::function<int32_t()> language)
    : files_(std::move(files)), language_(std::move(language)) {}

SpellDictionary::~SpellDictionary() = default;

void SpellDictionary::spell_dictionary(int32_t mode) {
    switch (mode) {
    case spell_unload: unload(); break;
    case spell_load:
        load_custom();
        load_main();
        break;
    case spell_build_index: build_index(); break;
    default: break;
    }
}

void SpellDictionary::unload() {
    index_.clear();
    common_.reset();
    custom_.reset();
    language_words_.reset();
    allowed_.clear();
    prefixes_.clear();
    suffixes_.clear();
    languages_.clear();
    messages_.clear();
    prev_word_.clear();
    word_list_.reset();
}

void SpellDictionary::load_custom() {
    if (custom_) return;
    file_create_if_missing(files_.custom, "");
    // A custom dictionary that cannot be read counts as empty until the
    // next unload, so that its report is not repeated at every word.
    custom_ = text_lower(file_read_text_file(files_.custom, data_limit_custom_words).value_or(std::string()));
}

void SpellDictionary::load_main() {
    if (common_) return;
    try {
        common_ = file_read_whole(files_.common_words, data_limit_common_words);
    } catch (const FactError& e) {
        dlgs_file_error("Loading %s", files_.common_words, e);
        // A list too large to search at every word counts as empty until the
        // next unload, so that its report is not repeated at every word;
        // another failure is tried again at the next load.
        if (e.number() != file_err_too_large) return;
        common_ = std::string();
    }
    // A list that is there but empty would make every word unknown without
    // a word: it is reported as a damaged one is.
    for (const std::string* f : {&files_.word_list, &files_.rules, &files_.common_words})
        file_report_empty_data_file(*f);
    open_word_list();
    try {
        const auto keep = [this](auto&& rec) {
            using R = std::decay_t<decltype(rec)>;
            if constexpr (std::is_same_v<R, SpellPrefixRule>) prefixes_.append(std::move(rec));
            else if constexpr (std::is_same_v<R, SpellSuffixRule>) suffixes_.append(std::move(rec));
            else if constexpr (std::is_same_v<R, SpellLangPara>) languages_.append(std::move(rec));
            else if constexpr (std::is_same_v<R, SpellMsg>) messages_.append(std::move(rec));
            else prev_word_.append(std::move(rec));
        };
        RulesSection::consult(files_.rules, keep, data_limit_spell_rules);
    } catch (const FactError& e) {
        dlgs_file_error("Loading %s", files_.rules, e);
    }

    const int32_t language = language_ ? language_() : 0;
    const SpellLangPara* para = nullptr;
    std::vector<SpellIndexRec> group;
    for (const SpellLangPara& l : languages_.each()) {
        if (l.language != language) continue;
        group = spell_index_lookup(l.key);
        if (!group.empty()) {
            para = &l;
            break;
        }
    }
    if (!para) return;
    language_words_ = spell_read_slice(group.front().offset, group.front().length);
    for (std::string_view ending : language_endings)
        suffixes_.remove_all([ending](const SpellSuffixRule& r) { return r.suffix == ending; });
    for (const std::string* s : {&para->s1, &para->s2, &para->s3, &para->s4, &para->s5}) {
        suffixes_.append(SpellSuffixRule{*s, ""});
        suffixes_.append(SpellSuffixRule{*s, "y"});
    }
}

void SpellDictionary::open_word_list() {
    // A word list larger than its kind's limit is neither indexed nor read.
    if (QFileInfo(path_to_qstring(files_.word_list)).size() > qint64(data_limit_word_list)) {
        word_list_.reset();
        dlgs_file_error("Loading %s", files_.word_list, FactError(file_err_too_large).beyond(data_limit_word_list));
        return;
    }
    load_index();
    if (auto file = std::make_unique<QFile>(); open_file_for_reading(*file, files_.word_list)) {
        word_list_ = std::move(file);
    } else {
        word_list_.reset();
        dlgs_error_utf8("Loading %s", files_.word_list, file_error_number(files_.word_list, errno, false));
    }
}

void SpellDictionary::load_index() {
    index_.clear();
    // A missing or empty index is built anew, and so is one older than the
    // word list.
    if (!file_exists(files_.index) || modified(files_.index) < modified(files_.word_list)) {
        build_index();
        return;
    }
    FactTable<SpellIndexRec> read;
    try {
        IndexSection::consult(
            files_.index, [&read](SpellIndexRec&& r) { read.append(std::move(r)); }, data_limit_spell_index);
    } catch (const FactError&) {
        read.clear();
        index_unread_ = true;
    }
    if (read.empty()) {
        build_index();
        return;
    }
    for (const SpellIndexRec& r : read.each()) index_.append(r);
}

void SpellDictionary::build_index() {
    std::string text;
    try {
        text = read_whole_file(files_.word_list, data_limit_word_list);
    } catch (const FactError& e) {
        // Nothing to index: the index file keeps what it held.
        dlgs_file_error("Loading %s", files_.word_list, e);
        return;
    }
    // Each key's first place in the file, as a byte offset.
    struct Found {
        std::string key;
        size_t at;
    };
    std::vector<Found> found;
    for (char c1 = 'A'; c1 <= 'Z'; ++c1)
        for (char c2 = 'A'; c2 <= 'Z'; ++c2) {
            const char key[2] = {c1, c2};
            const size_t at = text.find(std::string_view(key, 2));
            if (at != std::string::npos) found.push_back({text_lower(std::string_view(key, 2)), at});
        }
    // Keys in ascending order; a group runs to the next key's place (or the
    // end of the file), less its line end.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
    if (found.size() > spell_index_max_groups)
        qWarning("%s: %zu groups, the index holds the first %zu", files_.word_list.c_str(), found.size(),
                 spell_index_max_groups);
    const size_t count = std::min(found.size(), spell_index_max_groups);
    for (size_t i = 0; i < count; ++i) {
        // The group ends where the next key stands in the file, whatever
        // the order of the lines.
        size_t end = text.size();
        for (const Found& f : found)
            if (f.at > found[i].at && f.at < end) end = f.at;
        while (end > found[i].at && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
        index_.prepend(SpellIndexRec{found[i].key, static_cast<uint32_t>(found[i].at),
                                     static_cast<int32_t>(end - found[i].at)});
    }
    save_index();
}

void SpellDictionary::save_index() {
    if (index_not_replaced_) return;
    if (index_unread_) {
        const UnreadFile answer = file_may_replace_unread(files_.index);
        index_not_replaced_ = answer == UnreadFile::declined;
        if (answer != UnreadFile::replace) return;
    }
    FactWriter writer;
    writer.add_table(index_);
    try {
        writer.save(files_.index);
        index_unread_ = false;
    } catch (const FactError& e) {
        dlgs_error_utf8("Saving %s", files_.index, e.number());
    }
}

std::vector<SpellIndexRec> SpellDictionary::spell_index_lookup(std::string_view key) const {
    std::vector<SpellIndexRec> out;
    for (const SpellIndexRec& r : index_.each())
        if (r.key == key) out.push_back(r);
    return out;
}

std::string SpellDictionary::spell_read_slice(uint32_t offset, int32_t length) {
    if (!word_list_ || length <= 0) return {};
    const qint64 size = word_list_->size();
    if (qint64(offset) >= size) return {};
    const qint64 n = std::min<qint64>(length, size - qint64(offset));
    if (!word_list_->seek(offset)) return {};
    const QByteArray bytes = word_list_->read(n);
    return bytes.toStdString();
}

// The searches of a word check, in a namespace of their own (the check
// keeps them as members).
namespace word_ends {

// Where the end of a pattern stands in a text. For every place in the text
// it finds how many of the characters before it equal the last characters of
// the pattern: one pass over the pattern and one over the text, read
// backwards (the Z-algorithm), so that no character is compared more than a
// few times, however the pattern and the text repeat themselves. Stretches
// of the text that cannot match are passed over by memrchr.
class EndMatcher {
public:
    EndMatcher(std::string pattern, uint64_t& steps) : pattern_(std::move(pattern)), steps_(steps) {
        // z_[i]: how many characters the pattern's end and the end of its
        // first size - i characters have in common.
        const size_t p = pattern_.size();
        z_.assign(p, 0);
        if (p > 0) z_[0] = uint32_t(p);
        for (size_t i = 1, l = 0, r = 0; i < p; ++i) {
            size_t k = i < r ? std::min(r - i, size_t(z_[i - l])) : 0;
            while (i + k < p && back(k) == back(i + k)) ++k;
            steps_ += k + 1;
            z_[i] = uint32_t(k);
            if (i + k > r) l = i, r = i + k;
        }
    }

    const std::string& pattern() const { return pattern_; }

    // Found(End, Length) for every End of Text (a number of its characters)
    // before which Length >= 1 characters equal the last Length of the
    // pattern, Length the most there are, from the text's end to its start,
    // until Found answers true; whether it did.
    template <class Found>
    bool each_end(std::string_view text, Found found) const {
        const size_t p = pattern_.size(), t = text.size();
        if (p == 0) return false;
        // j counts the characters from the end of the text; [l, r) is the
        // stretch met last that equals the pattern's end.
        for (size_t j = 0, l = 0, r = 0; j < t; ++j) {
            size_t k = 0;
            if (j < r) {
                k = std::min(r - j, size_t(z_[j - l]));
            } else {
                const void* hit = memrchr(text.data(), back(0), t - j);
                const size_t next = hit ? t - 1 - size_t(static_cast<const char*>(hit) - text.data()) : t;
                steps_ += next - j;
                if (!hit) return false;
                j = next;
            }
            while (k < p && j + k < t && back(k) == text[t - 1 - j - k]) ++k;
            steps_ += k + 1;
            if (k > 0 && found(t - j, k)) return true;
            if (j + k > r) l = j, r = j + k;
        }
        return false;
    }

private:
    // The pattern read from its end.
    char back(size_t i) const { return pattern_[pattern_.size() - 1 - i]; }

    std::string pattern_;
    std::vector<uint32_t> z_;
    uint64_t& steps_;
};

// The longest end of a pattern that a text holds (before a line feed, with
// the pattern ending in one), found the first time it is asked for: the
// search stops at an end at least as long as that first question needs.
class LongestEnd {
public:
    bool holds(const EndMatcher& m, std::string_view text, size_t n) {
        if (!longest_) {
            size_t most = 0;
            if (m.each_end(text, [&most, n](size_t, size_t k) { return (most = std::max(most, k)) >= n; }))
                return true;
            longest_ = most;
        }
        return n <= *longest_;
    }

private:
    std::optional<size_t> longest_;
};

// Which ends of a candidate stand in a text as an entry, with a space
// before and after them, found the first time one is asked for: the search
// stops at the first that answers it. The matcher's pattern is the
// candidate followed by a space; an end of length K stands in the text when
// K + 1 characters before a place equal the pattern's end and a space
// comes before them.
class SpacedEnds {
public:
    bool holds(const EndMatcher& m, std::string_view text, size_t k) {
        const std::string_view candidate = std::string_view(m.pattern()).substr(0, m.pattern().size() - 1);
        if (!complete_) {
            const bool found = m.each_end(text, [&](size_t end, size_t n) {
                longest_ = std::max(longest_, n);
                if (end > n && text[end - n - 1] == ' ') bounded_.push_back(n - 1);
                return n - 1 == k ? end > n && text[end - n - 1] == ' ' : inside(candidate, k, n);
            });
            if (found) return true;
            complete_ = true;
            std::sort(bounded_.begin(), bounded_.end());
        }
        return std::binary_search(bounded_.begin(), bounded_.end(), k) || inside(candidate, k, longest_);
    }

private:
    // A space of the candidate right before its end of length K, inside a
    // match N characters long, stands before that end in the text too.
    static bool inside(std::string_view candidate, size_t k, size_t n) {
        return k + 2 <= n && candidate[candidate.size() - k - 1] == ' ';
    }

    bool complete_ = false;
    size_t longest_ = 0;
    std::vector<size_t> bounded_;
};

}  // namespace word_ends

using word_ends::EndMatcher;
using word_ends::LongestEnd;
using word_ends::SpacedEnds;

// A word's rest from any place is tested against the common words, the
// groups, the language's words, the allowed words and the custom dictionary.
// Each test asks whether an end of the word (or of what an ending rule makes
// of it) stands in a text: the first time, the text is searched for the
// word's ends of every length, up to the first that accepts the rest (which
// ends the check); every later rest is then a look-up. A check grows with
// the word's length and the texts' sizes, never with their product, and a
// word tested at one place costs one search of each text, as long as it
// takes to find the word.
class SpellDictionary::WordCheck {
public:
    WordCheck(SpellDictionary& dict, std::string_view word) : d_(dict), word_(word) {
        for (const SpellSuffixRule& r : d_.suffixes_.each()) rules_.push_back(Rule{&r, word_.ends_with(r.suffix), {}});
        language_ends_.resize(rules_.size());
        for (const std::string& a : d_.allowed_)
            if (word_.ends_with(a)) allowed_ends_.push_back(a.size());
    }

    // Whether the rest of the word from At on is accepted by every test but
    // the digits and the prefixes.
    bool accepted_as_written(size_t at) {
        const size_t n = word_.size() - at;
        if (n < 3) return true;
        // A line of the common words ends with the rest.
        if (d_.common_ && common_.holds(matcher(common_word_, '\n'), *d_.common_, n + 1)) return true;
        for (Group* g : groups_of(word_.substr(at, 2))) {
            for (size_t i = 0; i < rules_.size(); ++i) {
                const std::optional<size_t> k = candidate_length(i, at + 2);
                if (k && g->ends[i].holds(candidate(i), g->text, *k)) return true;
            }
        }
        if (d_.language_words_) {
            for (size_t i = 0; i < rules_.size(); ++i) {
                const std::optional<size_t> k = candidate_length(i, at);
                if (k && language_ends_[i].holds(candidate(i), *d_.language_words_, *k)) return true;
            }
        }
        if (std::find(allowed_ends_.begin(), allowed_ends_.end(), n) != allowed_ends_.end()) return true;
        return d_.custom_ && custom_.holds(matcher(custom_word_, {}), *d_.custom_, n);
    }

private:
    // An ending rule, with the candidate it makes of the whole word (the
    // word without its suffix, then the replacement) followed by a space,
    // once it is needed.
    struct Rule {
        const SpellSuffixRule* rule;
        bool ends_word;  // the word ends with the rule's suffix
        std::unique_ptr<EndMatcher> candidate;
    };
    // A group of the word list, read once, and its ends by rule.
    struct Group {
        SpellIndexRec rec;
        std::string text;
        std::vector<SpacedEnds> ends;
    };

    // The length of the candidate that rule I makes of the rest from At,
    // when the rest ends with its suffix: an end of the whole word's
    // candidate.
    std::optional<size_t> candidate_length(size_t i, size_t at) const {
        const SpellSuffixRule& r = *rules_[i].rule;
        if (!rules_[i].ends_word || word_.size() - at < r.suffix.size()) return std::nullopt;
        return word_.size() - at - r.suffix.size() + r.replacement.size();
    }

    const EndMatcher& candidate(size_t i) {
        Rule& r = rules_[i];
        if (!r.candidate) {
            std::string c(word_.substr(0, word_.size() - r.rule->suffix.size()));
            c.append(r.rule->replacement).append(" ");
            r.candidate = std::make_unique<EndMatcher>(std::move(c), d_.steps_);
        }
        return *r.candidate;
    }

    // The word, followed by End when one is given, as a pattern.
    const EndMatcher& matcher(std::optional<EndMatcher>& m, std::optional<char> end) {
        if (!m) m.emplace(std::string(word_) + (end ? std::string(1, *end) : std::string()), d_.steps_);
        return *m;
    }

    // The groups of a key, in the order of the index, each read once.
    const std::vector<Group*>& groups_of(std::string_view key) {
        for (const auto& [k, gs] : keys_)
            if (k == key) return gs;
        std::vector<Group*> gs;
        for (const SpellIndexRec& r : d_.index_.each()) {
            if (r.key != key) continue;
            auto g = std::find_if(groups_.begin(), groups_.end(), [&r](const Group& x) {
                return x.rec.offset == r.offset && x.rec.length == r.length;
            });
            if (g == groups_.end())
                g = groups_.insert(groups_.end(), Group{r, d_.spell_read_slice(r.offset, r.length),
                                                        std::vector<SpacedEnds>(rules_.size())});
            gs.push_back(&*g);
        }
        return keys_.emplace_back(std::string(key), std::move(gs)).second;
    }

    SpellDictionary& d_;
    std::string_view word_;
    std::vector<Rule> rules_;
    std::list<Group> groups_;
    std::vector<std::pair<std::string, std::vector<Group*>>> keys_;
    std::vector<SpacedEnds> language_ends_;
    std::vector<size_t> allowed_ends_;
    std::optional<EndMatcher> common_word_, custom_word_;
    LongestEnd common_, custom_;
};

bool SpellDictionary::spell_check_word(std::string_view word) {
    spell_dictionary(spell_load);
    // A word with a digit anywhere is accepted, and so is every rest of it
    // up to its last digit.
    const size_t last_digit = word.find_last_of("0123456789");
    steps_ = word.size();
    WordCheck check(*this, word);
    auto accepted_from = [&](size_t at) {
        return (last_digit != std::string_view::npos && last_digit >= at) || check.accepted_as_written(at);
    };
    if (accepted_from(0)) return true;
    // A prefix followed by an acceptable rest makes the word acceptable, the
    // prefixes tried in table order. Whether the rest from a position is
    // acceptable depends on that position alone, so each is tried once: a
    // word costs at most one try per position and prefix, however the
    // prefixes overlap, and the walk keeps its own stack, so no length of
    // word exhausts the program's.
    const std::vector<SpellPrefixRule> prefixes = prefixes_.to_vector();
    std::vector<bool> refused(word.size() + 1, false);
    struct Step {
        size_t at;     // where the rest under test begins
        size_t next;   // the prefix rule to try next there
    };
    std::vector<Step> walk{{0, 0}};
    while (!walk.empty()) {
        Step& step = walk.back();
        const std::string_view rest = word.substr(step.at);
        std::optional<size_t> deeper;
        while (step.next < prefixes.size() && !deeper) {
            // An empty prefix would try the same rest again without end.
            const std::string& b = prefixes[step.next++].prefix;
            if (b.empty() || !rest.starts_with(b) || refused[step.at + b.size()]) continue;
            if (accepted_from(step.at + b.size())) return true;
            deeper = step.at + b.size();
        }
        if (deeper) {
            walk.push_back({*deeper, 0});
        } else {
            refused[step.at] = true;
            walk.pop_back();
        }
    }
    return false;
}

}  // namespace vp
