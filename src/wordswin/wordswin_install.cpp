#include "wordswin/wordswin_install.h"

#include "formats/command_ids.h"
#include "util/command_table.h"
#include "util/readers.h"
#include "wordswin/context.h"
#include "wordswin/spell_dialogs.h"

namespace vp {

namespace {

// The spelling checker as the files' spelling service, while it lives.
class Spelling {
public:
    explicit Spelling(WordswinContext& p) : p_(p) {
        if (!p.services.spelling) p.services.spelling = &p.speller;
        // The report of the Spell Check dialog belongs to the loaded
        // dictionaries: a text window that closes forgets it.
        p.speller.on_unload = [&p] { spell_report_forgotten(p); };
    }
    ~Spelling() {
        if (p_.services.spelling == &p_.speller) p_.services.spelling = nullptr;
        p_.speller.on_unload = nullptr;
    }

private:
    WordswinContext& p_;
};

}  // namespace

std::shared_ptr<void> wordswin_install(WordswinContext& p, CommandTable& menu) {
    // Spell Check declines, opening nothing, while its dialog is open.
    menu.fill("wordswin", mid_spell_check, [&p](int32_t) {
        return spell_check_dialog(p, util_main_window(p.registry)) ? ClauseOutcome::handled : ClauseOutcome::declined;
    });
    menu.fill("wordswin", mid_random_words, [&p](int32_t) {
        spell_random_words_dialog(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
    return std::make_shared<Spelling>(p);
}

}  // namespace vp
