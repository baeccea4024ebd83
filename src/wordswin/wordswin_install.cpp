#include "wordswin/wordswin_install.h"

#include "commands/dialog_windows_service.h"
#include "formats/command_ids.h"
#include "wordswin/context.h"
#include "wordswin/spell_dialogs.h"

namespace vp {

namespace {

// Spell Check and Random Words are built; the Analyzer still answers with
// the not-built line of its command.
class AnalysisDialogs : public AnalysisDialogsService {
public:
    explicit AnalysisDialogs(WordswinContext& p) : p_(p) {}
    ~AnalysisDialogs() override {
        if (p_.services.analysis_dialogs == this) p_.services.analysis_dialogs = nullptr;
        if (p_.services.spelling == &p_.speller) p_.services.spelling = nullptr;
        p_.speller.on_unload = nullptr;
    }

    bool spell_check_dialog(QWidget* parent) override { return vp::spell_check_dialog(p_, parent); }
    void spell_random_words_dialog(QWidget* parent) override { vp::spell_random_words_dialog(p_, parent); }

private:
    WordswinContext& p_;
};

}  // namespace

std::shared_ptr<void> wordswin_install(WordswinContext& p) {
    auto installed = std::make_shared<AnalysisDialogs>(p);
    if (!p.services.analysis_dialogs) p.services.analysis_dialogs = installed.get();
    if (!p.services.spelling) p.services.spelling = &p.speller;
    // The report of the Spell Check dialog belongs to the loaded
    // dictionaries: a text window that closes forgets it.
    p.speller.on_unload = [&p] { spell_report_forgotten(p); };
    return installed;
}

}  // namespace vp
