#include "words/speller.h"

#include "files/context.h"
#include "files/settings.h"
#include "store/params.h"
#include "util/paths.h"

namespace vp {

std::string spell_custom_dictionary_path(const FilesContext& p) {
    return file_get_setting_string(p, "CustDictionary", file_program_dir_path(p, "custdict.kba"));
}

SpellFiles spell_program_files(const FilesContext& p) {
    return {file_program_read_path(p, "spell.txt"), file_program_dir_path(p, "spell.kba"),
            file_program_read_path(p, "root.kba"), file_program_read_path(p, "comwords.txt"),
            spell_custom_dictionary_path(p)};
}

Speller::Speller(FilesContext& p) : p_(p) {}

Speller::~Speller() {
    if (p_.services.spelling == this) p_.services.spelling = nullptr;
}

SpellDictionary& Speller::dictionary() {
    if (!dict_) {
        dict_ = std::make_unique<SpellDictionary>(spell_program_files(p_), [this] {
            return doc_get_param(p_.doc, param_spell_language);
        });
        if (index_file_kept_) dict_->keep_index_file();
    }
    return *dict_;
}

void Speller::spell_dictionary(int32_t mode) {
    // The files are looked up again at every load: a setting or a user's
    // own copy may have come since.
    if (mode == spell_unload) {
        if (dict_) {
            dict_->spell_dictionary(spell_unload);
            index_file_kept_ = index_file_kept_ || dict_->index_file_kept();
        }
        dict_.reset();
        if (on_unload) on_unload();
        return;
    }
    // At the first start a program directory without a word list has
    // nothing to index: the first word check reports the missing list. An
    // index already there is left to the first load, as at every start:
    // that reads it, or builds it anew when it is older than the word list,
    // asking first when it cannot be read whole.
    if (mode == spell_build_index) {
        const SpellFiles files = spell_program_files(p_);
        if (!file_exists(files.word_list) || file_exists(files.index)) return;
    }
    dictionary().spell_dictionary(mode);
}

std::optional<bool> Speller::spell_check_word(const std::string& word) { return dictionary().spell_check_word(word); }

}  // namespace vp
