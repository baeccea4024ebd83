// The spelling checker's dictionaries and the test of one word.
//
// Five files make the dictionaries:
// - the word list "spell.txt": one group per line, each line a key of two
//   capitals A-Z and then the words beginning with those two letters,
//   written in small letters without them, every entry with one space
//   before and after it ("AB andon ase \r\n"); a group named by a language
//   row of the rules holds whole words. The list stays on disk: a word check
//   reads the one group of its first two letters.
// - the index "spell.kba": i_(Key,Offset,Length) per group, key in small
//   letters, the byte offset and the length of the group's line without its
//   line end. Built from the word list when missing, empty or older, and
//   when it cannot be read whole (too large, damaged): that file is then
//   replaced only when the user says Yes (files/file_io.h).
// - the rules "root.kba": b_(Prefix), e_(Suffix,Replacement),
//   lang_para_(Language,Key,S1..S5), msg_(Code,Text), prev_word_(Word).
// - the common words "comwords.txt", one word per line.
// - the custom dictionary, words separated by line breaks.
//
// Everything is loaded on first use (mode 1) and dropped by the unload
// (mode 0); nothing here needs a window.
#pragma once

#include <QFile>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "formats/fact_table.h"

namespace vp {

struct SpellIndexRec {
    static constexpr std::string_view fact_name = "i_";
    std::string key;
    uint32_t offset = 0;  // full width: a group may lie beyond 64 KB
    int32_t length = 0;
    auto fields() { return std::tie(key, offset, length); }
    auto fields() const { return std::tie(key, offset, length); }
    friend bool operator==(const SpellIndexRec&, const SpellIndexRec&) = default;
};

struct SpellPrefixRule {
    static constexpr std::string_view fact_name = "b_";
    std::string prefix;
    auto fields() { return std::tie(prefix); }
    auto fields() const { return std::tie(prefix); }
};

struct SpellSuffixRule {
    static constexpr std::string_view fact_name = "e_";
    std::string suffix, replacement;
    auto fields() { return std::tie(suffix, replacement); }
    auto fields() const { return std::tie(suffix, replacement); }
    friend bool operator==(const SpellSuffixRule&, const SpellSuffixRule&) = default;
};

// The whole-word group and the five endings of one spelling language
// (0 US, 1 UK).
struct SpellLangPara {
    static constexpr std::string_view fact_name = "lang_para_";
    int32_t language = 0;
    std::string key, s1, s2, s3, s4, s5;
    auto fields() { return std::tie(language, key, s1, s2, s3, s4, s5); }
    auto fields() const { return std::tie(language, key, s1, s2, s3, s4, s5); }
};

struct SpellMsg {
    static constexpr std::string_view fact_name = "msg_";
    int32_t code = 0;
    std::string text;
    auto fields() { return std::tie(code, text); }
    auto fields() const { return std::tie(code, text); }
};

struct SpellPrevWord {
    static constexpr std::string_view fact_name = "prev_word_";
    std::string word;
    auto fields() { return std::tie(word); }
    auto fields() const { return std::tie(word); }
};

// Where the dictionaries are read and the index written.
struct SpellFiles {
    std::string word_list;     // spell.txt
    std::string index;         // spell.kba
    std::string rules;         // root.kba
    std::string common_words;  // comwords.txt
    std::string custom;        // the custom dictionary
};

// The most groups the index holds: the keys beyond, in ascending order,
// are left out (and the build says so in the log).
inline constexpr size_t spell_index_max_groups = 251;

enum : int32_t { spell_unload = 0, spell_load = 1, spell_build_index = 3 };

class SpellDictionary {
public:
    // Language answers the spelling language when the dictionaries load.
    SpellDictionary(SpellFiles files, std::function<int32_t()> language);
    ~SpellDictionary();

    // Mode 0 unloads everything, 1 loads whatever is not loaded, 3 builds
    // the index from the word list and saves it; other modes do nothing.
    void spell_dictionary(int32_t mode);

    // Whether a word in small letters is acceptable. Loads first. Accepted
    // are, in this order: words with a digit; words of fewer than three
    // characters; a word some line of the common words ends with; a word
    // whose group holds it after an ending rule (suffix dropped, replacement
    // added); the same against the language's whole words; the allowed
    // words; any piece of the custom dictionary; a prefix followed by an
    // acceptable word.
    bool spell_check_word(std::string_view word);

    // How many characters the last word check looked at: in the word, in
    // the candidates the rules make of it and in the texts it searched. A
    // check looks at each of these a bounded number of times, however they
    // repeat themselves, so this stays within a few times their lengths.
    uint64_t last_check_steps() const { return steps_; }

    // The index records of a key, in table order.
    std::vector<SpellIndexRec> spell_index_lookup(std::string_view key) const;
    // Length bytes of the word list from Offset, clamped to the file; the
    // empty string when the list is not open or cannot be read.
    std::string spell_read_slice(uint32_t offset, int32_t length);

    // Allows a word (in small letters) until the next unload.
    void allow_word(std::string word) { allowed_.push_back(std::move(word)); }

    const FactTable<SpellIndexRec>& index() const { return index_; }
    const FactTable<SpellSuffixRule>& suffix_rules() const { return suffixes_; }
    const FactTable<SpellMsg>& messages() const { return messages_; }
    FactTable<SpellPrevWord>& prev_word() { return prev_word_; }
    const std::optional<std::string>& custom_words() const { return custom_; }
    const std::optional<std::string>& language_words() const { return language_words_; }
    bool word_list_open() const { return word_list_ != nullptr; }
    // The user said No to replacing an index file that could not be read
    // whole: the index built serves from memory, and the file stays.
    bool index_file_kept() const { return index_not_replaced_; }
    void keep_index_file() { index_not_replaced_ = true; }

private:
    // One word under check: what it is tested against, found once for all
    // the places a prefix leaves off.
    class WordCheck;
    void unload();
    void load_custom();
    void load_main();
    void open_word_list();
    void load_index();
    void build_index();
    void save_index();

    SpellFiles files_;
    std::function<int32_t()> language_;
    std::optional<std::string> common_, custom_, language_words_;
    std::vector<std::string> allowed_;
    FactTable<SpellIndexRec> index_;
    FactTable<SpellPrefixRule> prefixes_;
    FactTable<SpellSuffixRule> suffixes_;
    FactTable<SpellLangPara> languages_;
    FactTable<SpellMsg> messages_;
    FactTable<SpellPrevWord> prev_word_;
    std::unique_ptr<QFile> word_list_;
    uint64_t steps_ = 0;
    // The index file could not be read whole (too large, damaged): a build
    // replaces it only on the user's Yes.
    bool index_unread_ = false;
    bool index_not_replaced_ = false;
};

}  // namespace vp
