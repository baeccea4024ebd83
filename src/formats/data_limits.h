// The most bytes the program reads of each kind of file it keeps as its own
// data: settings, error texts, word lists and dictionaries, knowledge files,
// check marks, help data. Such a file in the per-user folder is the
// program's to read whole, and a search may run over it for every word
// checked: a damaged or foreign file there of a gigabyte (a sparse one is
// made in no time) would hold the program for minutes and fill its memory.
// A file larger than its kind's limit is therefore refused unread: reading
// it raises FactError file_err_too_large carrying the limit, and the error
// report names the file and the limit. Each limit lies far above what such
// a file holds in use. The user's own files (documents, text files, rich
// text) are read whatever their size.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace vp {

// The error of a file larger than its reader takes (7000 + the platform's
// number for a file too large).
inline constexpr int file_err_too_large = 7223;

inline constexpr uint64_t no_size_limit = std::numeric_limits<uint64_t>::max();
inline constexpr uint64_t mib = uint64_t(1) << 20;

inline constexpr uint64_t data_limit_settings = 4 * mib;        // vornmind.ini
inline constexpr uint64_t data_limit_error_texts = 1 * mib;     // error.txt
inline constexpr uint64_t data_limit_word_list = 64 * mib;      // spell.txt, read by groups
inline constexpr uint64_t data_limit_spell_index = 1 * mib;     // spell.kba (251 groups at most)
inline constexpr uint64_t data_limit_spell_rules = 4 * mib;     // root.kba
inline constexpr uint64_t data_limit_common_words = 1 * mib;    // comwords.txt, searched for every word checked
inline constexpr uint64_t data_limit_custom_words = 4 * mib;    // the custom dictionary, searched the same way
inline constexpr uint64_t data_limit_knowledge = 16 * mib;      // checklists, questions, lists, hints, insert items
inline constexpr uint64_t data_limit_check_marks = 16 * mib;    // vornmind.chk
inline constexpr uint64_t data_limit_help = 16 * mib;           // the help's topics, keywords and contexts

// The program's own data files, each with the most its reader takes: the
// one list of them. Every writer of such a file keeps it within its limit,
// a text window on it included. A row's name is the file's in the program
// directory and among the shipped files (below them for the help's data);
// a name "*.<ending>" stands for every file of that ending wherever it
// lies, since an index or a setting may name such a knowledge file in any
// folder. A row's setting, when it has one, names the file the program
// reads in its place (relative to the program directory, or absolute). A
// name is looked up in this order: the first row that names the file gives
// its limit, so the endings come last.
struct DataFileLimit {
    std::string_view name;
    uint64_t limit;
    std::string_view setting = {};
};

inline constexpr DataFileLimit data_files[] = {
    {"vornmind.ini", data_limit_settings},
    {"vornmind.chk", data_limit_check_marks},
    {"error.txt", data_limit_error_texts},
    {"spell.txt", data_limit_word_list},
    {"spell.kba", data_limit_spell_index},
    {"root.kba", data_limit_spell_rules},
    {"comwords.txt", data_limit_common_words},
    {"custdict.kba", data_limit_custom_words, "CustDictionary"},
    {"clist.kba", data_limit_knowledge, "Checklist"},
    {"userlist.kba", data_limit_knowledge, "ChecklistUser"},
    {"question.kba", data_limit_knowledge, "Question"},
    {"insert.kba", data_limit_knowledge},
    {"sample.txt", data_limit_knowledge},  // the temporary file's first text
    {"vornpad.desktop.in", data_limit_knowledge},
    {"help/topics.txt", data_limit_help},
    {"help/keywords.txt", data_limit_help},
    {"help/contexts.txt", data_limit_help},
    {"*.l", data_limit_knowledge},    // checklists, proverbs, quotations, link names
    {"*.kba", data_limit_knowledge},  // knowledge files
};

}  // namespace vp
