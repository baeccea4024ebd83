#include "words/spell_dictionary.h"

#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <cerrno>

#include "files/file_io.h"
#include "formats/codec.h"
#include "formats/facts.h"
#include "formats/whole_file.h"
#include "util/errors.h"
#include "util/letters.h"
#include "util/paths.h"

namespace vp {
namespace {

using RulesSection = FactSection<SpellPrefixRule, SpellSuffixRule, SpellLangPara, SpellMsg, SpellPrevWord>;
using IndexSection = FactSection<SpellIndexRec>;

// The endings whose rules the language rows replace.
constexpr std::string_view language_endings[] = {"ise", "ize", "ised", "ized", "ises",
                                                  "izes", "ising", "izing", "isation", "ization"};

bool contains_spaced(std::string_view text, std::string_view word) {
    std::string needle;
    needle.reserve(word.size() + 2);
    needle.append(" ").append(word).append(" ");
    return text.find(needle) != std::string_view::npos;
}

// Whether Word, with one of the ending rules applied, stands as an entry of
// Text. A candidate longer than the text is not looked for, so that a long
// word costs no more than a short one.
bool found_with_rules(std::string_view word, std::string_view text, const FactTable<SpellSuffixRule>& rules) {
    for (const SpellSuffixRule& r : rules.each()) {
        if (!word.ends_with(r.suffix)) continue;
        if (word.size() - r.suffix.size() + r.replacement.size() + 2 > text.size()) continue;
        std::string candidate(word.substr(0, word.size() - r.suffix.size()));
        candidate += r.replacement;
        if (contains_spaced(text, candidate)) return true;
    }
    return false;
}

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
    custom_ = text_lower(file_read_text_file(files_.custom).value_or(std::string()));
}

void SpellDictionary::load_main() {
    if (common_) return;
    std::optional<std::string> common = file_read_text_file(files_.common_words);
    if (!common) return;  // reported; the next load tries again
    common_ = std::move(*common);
    // A list that is there but empty would make every word unknown without
    // a word: it is reported as a damaged one is.
    for (const std::string* f : {&files_.word_list, &files_.rules, &files_.common_words})
        file_report_empty_data_file(*f);
    open_word_list();
    try {
        RulesSection::consult(files_.rules, [this](auto&& rec) {
            using R = std::decay_t<decltype(rec)>;
            if constexpr (std::is_same_v<R, SpellPrefixRule>) prefixes_.append(std::move(rec));
            else if constexpr (std::is_same_v<R, SpellSuffixRule>) suffixes_.append(std::move(rec));
            else if constexpr (std::is_same_v<R, SpellLangPara>) languages_.append(std::move(rec));
            else if constexpr (std::is_same_v<R, SpellMsg>) messages_.append(std::move(rec));
            else prev_word_.append(std::move(rec));
        });
    } catch (const FactError& e) {
        dlgs_error_utf8("Loading %s", files_.rules, e.number());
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
    load_index();
    if (auto file = std::make_unique<QFile>(); open_file_for_reading(*file, files_.word_list)) {
        word_list_ = std::move(file);
    } else {
        word_list_.reset();
        dlgs_error_utf8("Loading %s", files_.word_list, file_error_number(files_.word_list, errno, false));
    }
}

void SpellDictionary::load_index() {
    // A missing or empty index is built anew, and so is one older than the
    // word list.
    if (!file_exists(files_.index) || modified(files_.index) < modified(files_.word_list)) {
        build_index();
        return;
    }
    FactTable<SpellIndexRec> read;
    try {
        IndexSection::consult(files_.index, [&read](SpellIndexRec&& r) { read.append(std::move(r)); });
    } catch (const FactError&) {
        read.clear();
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
        text = read_whole_file(files_.word_list);
    } catch (const FactError& e) {
        // Nothing to index: the index file keeps what it held.
        dlgs_error_utf8("Loading %s", files_.word_list, e.number());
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
    FactWriter writer;
    writer.add_table(index_);
    try {
        writer.save(files_.index);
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

bool SpellDictionary::accepted_as_written(std::string_view word, GroupCache& groups) {
    if (word.size() < 3) return true;
    if (common_ && word.size() < common_->size() && common_->find(std::string(word) + '\n') != std::string::npos)
        return true;
    const std::string_view key = word.substr(0, 2);
    for (const SpellIndexRec& r : index_.each()) {
        if (r.key != key) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&r](const auto& g) {
            return g.first.offset == r.offset && g.first.length == r.length;
        });
        if (group == groups.end()) group = groups.insert(groups.end(), {r, spell_read_slice(r.offset, r.length)});
        if (found_with_rules(word.substr(2), group->second, suffixes_)) return true;
    }
    if (language_words_ && found_with_rules(word, *language_words_, suffixes_)) return true;
    if (std::find(allowed_.begin(), allowed_.end(), word) != allowed_.end()) return true;
    return custom_ && word.size() <= custom_->size() && custom_->find(word) != std::string::npos;
}

bool SpellDictionary::spell_check_word(std::string_view word) {
    spell_dictionary(spell_load);
    // A word with a digit anywhere is accepted, and so is every rest of it
    // up to its last digit.
    const size_t last_digit = word.find_last_of("0123456789");
    GroupCache groups;
    auto accepted_from = [&](size_t at) {
        return (last_digit != std::string_view::npos && last_digit >= at) ||
               accepted_as_written(word.substr(at), groups);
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
