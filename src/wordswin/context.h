// What the windows of the spelling checker receive: the appearance
// windows' context (and through it every layer below), the program's
// spelling checker and the state of the Spell Check dialog.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appearancewin/context.h"
#include "words/speller.h"

namespace vp {

struct WordswinServices : AppearancewinServices {};

// The word the Spell Check dialog reports: its text window, the result
// code, the 1-based position of the word in the window's text and the word
// as written.
struct SpellReportRec {
    QPointer<QWidget> window;
    int32_t code = 0;
    int64_t position = 0;
    std::string word;
};

struct SpellCheckState {
    // The scope radio checked when the dialog was last closed: 10082
    // Document or 10083 Textwindow.
    int32_t prev_where = 10083;
    // The objects whose texts were checked to their end since the dialog
    // opened (0 for a window of a file).
    std::vector<uint16_t> check_done;
    // The current report; forgotten whenever the dictionaries are unloaded.
    std::optional<SpellReportRec> prev_error;
};

struct WordswinContext : AppearancewinContext {
    explicit WordswinContext(WordswinServices& s) : AppearancewinContext(s), services(s), speller(*this) {}

    WordswinServices& services;
    Speller speller;
    SpellCheckState spell_check;
};

}  // namespace vp
