/*
 * Supplies the Analyzer's word lists and opens its dialog from the menu. The context holds a bare
 * pointer to the list maker, while the returned handle owns it; that handle must be dropped before
 * the context goes, because the destructor still reads the context.
 */
#include "analysiswin/analysiswin_install.h"

#include "analysiswin/analyzer_dialog.h"
#include "analysiswin/context.h"
#include "analysis/word_index_service.h"
#include "formats/command_ids.h"
#include "util/command_table.h"
#include "util/readers.h"
#include "words/speller.h"
#include "words/word_index.h"

namespace vp {

namespace {

// The Analyzer's word lists made by the spelling checker's word index over
// the program's common words and dictionaries.
class Analyzer : public WordIndexService {
public:
    explicit Analyzer(AnalysiswinContext& p) : p_(p) {}
    ~Analyzer() override {
        // Clears the slot only if it still points here, so that another service's entry survives.
        if (p_.services.word_index == this) p_.services.word_index = nullptr;
    }

    std::optional<std::vector<std::string>> index_word_list(int32_t mode, const std::string& text,
                                                             const std::function<bool()>& go_on) override {
        const std::string common_words = spell_program_files(p_).common_words;
        return index_words(
            mode, text, common_words,
            [this](std::string_view word) { return p_.speller.dictionary().spell_check_word(word); }, go_on);
    }

private:
    AnalysiswinContext& p_;
};

}  // namespace

std::shared_ptr<void> analysiswin_install(AnalysiswinContext& p, CommandTable& menu) {
    auto installed = std::make_shared<Analyzer>(p);
    menu.fill("analysiswin", mid_analyzer, [&p](int32_t) {
        analyze_dialog(p, util_main_window(p.registry));
        return ClauseOutcome::handled;
    });
    // A service already in the slot stays; this one then lives on unused until the handle is
    // dropped.
    if (!p.services.word_index) p.services.word_index = installed.get();
    return installed;
}

}  // namespace vp
