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

}  // namespace vp
