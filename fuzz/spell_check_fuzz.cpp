// Fuzz target: any bytes as the spelling checker's files and a text under
// check. The input is cut at its bytes 1 into the rules file (root.kba),
// the word list (spell.txt), the common words, the custom dictionary and
// the text; a part that is missing is an empty file. The dictionaries load
// from them (the index built from the word list), every token of the text is
// checked in small letters, twice, with the same answer, and so is the word
// made of the text's letters alone (however many prefixes long); then the
// check walks the text from its start as the Spell Check dialog does: every
// report stands inside the text, its word as written there, and the walk
// ends at the end of the text within one step per byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fakes/stand_ins.h"
#include "files/context.h"
#include "fuzz_support.h"
#include "platform/message_box.h"
#include "util/context.h"
#include "util/letters.h"
#include "util/tokens.h"
#include "words/spell_check.h"
#include "words/spell_dictionary.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    // One context for the run, which only reports go to (a new one costs
    // more than an input); each input starts without the boxes of the one
    // before. The dictionary is made anew from the input's files, which lie
    // in the program directory and go with the input.
    static vp::test::FilledContext<vp::FilesContext> running;
    static vp::RecordingMessageBoxes& boxes = []() -> vp::RecordingMessageBoxes& {
        running.get().program_dir = vp::fuzz::home();
        return vp::install_recording_message_boxes();
    }();
    boxes.shown.clear();
    const vp::fuzz::InputScope input_scope("spell_check_fuzz");
    std::vector<std::string> parts = vp::fuzz::split_input(data, size, '\x01');
    parts.resize(5);
    const std::string dir = vp::fuzz::home() + "/";
    const char* names[] = {"root.kba", "spell.txt", "comwords.txt", "custdict.kba"};
    for (size_t i = 0; i < 4; ++i)
        vp::fuzz::write_file(dir + names[i], reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size());
    vp::SpellDictionary dict({dir + "spell.txt", dir + "spell.kba", dir + "root.kba", dir + "comwords.txt",
                              dir + "custdict.kba"},
                             [&] { return int32_t(size % 2); });
    const std::string& text = parts[4];

    std::string letters;
    std::string_view rest = text;
    while (const std::optional<vp::FrontToken> t = vp::text_front_token(rest)) {
        rest = t->rest;
        const std::string word = vp::text_lower(t->token);
        const bool first = dict.spell_check_word(word);
        check(dict.spell_check_word(word) == first);
        for (char c : word)
            if (vp::char_is_letter(c)) letters += c;
    }
    const bool whole = dict.spell_check_word(letters);
    check(dict.spell_check_word(letters) == whole);

    dict.spell_dictionary(vp::spell_unload);
    const int64_t length = int64_t(text.size());
    int64_t start = 1;
    for (size_t steps = 0;; ++steps) {
        check(steps <= text.size() + 1);
        const vp::SpellReport r = vp::spell_next_error(dict, start, text);
        if (r.code == vp::spell_code_end) {
            check(r.word.empty());
            break;
        }
        check(r.code == vp::spell_code_repeated || r.code == vp::spell_code_unknown);
        check(!r.word.empty() && r.position >= start && r.position + int64_t(r.word.size()) <= length + 1);
        check(text.compare(size_t(r.position - 1), r.word.size(), r.word) == 0);
        start = r.position + int64_t(r.word.size());
    }
    return 0;
}
