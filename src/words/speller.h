// The spelling checker of the program: its dictionaries on the files of the
// program directory, the language of the open document, and the service
// through which the first start builds the index and the text windows test
// typed words.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "files/spelling_service.h"
#include "words/spell_dictionary.h"

namespace vp {

struct FilesContext;

// The custom dictionary's file: the setting "CustDictionary", by default
// "custdict.kba" in the program directory.
std::string spell_custom_dictionary_path(const FilesContext& p);

// The dictionaries' files: the word list, the rules and the common words
// as the program directory or the shipped data hold them; the index beside
// the user's files, where it is written.
SpellFiles spell_program_files(const FilesContext& p);

class Speller : public SpellingService {
public:
    explicit Speller(FilesContext& p);
    ~Speller() override;

    void spell_dictionary(int32_t mode) override;
    std::optional<bool> spell_check_word(const std::string& word) override;

    SpellDictionary& dictionary();

    // Called after every unload.
    std::function<void()> on_unload;

private:
    FilesContext& p_;
    // Made at the first use, on the files of that time.
    std::unique_ptr<SpellDictionary> dict_;
    // A No to replacing the index file holds for the run, through unloads.
    bool index_file_kept_ = false;
};

}  // namespace vp
