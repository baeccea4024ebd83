// What the windows of the spelling checker receive: the text windows'
// context, the thinking aids' (their lists of words), the words' core with
// the program's spelling checker, and the state of the Spell Check dialog.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aids/context.h"
#include "textwin/context.h"
#include "words/context.h"

namespace vp {

struct WordswinServices : virtual TextwinServices, virtual AidsServices, virtual WordsServices {
    VP_EACH_SLOT(TextwinServices::each_slot(f); AidsServices::each_slot(f); WordsServices::each_slot(f);)
};

// The word the Spell Check dialog reports: its text window, the result
// code, the 1-based position of the word in the window's text, the word as
// written (Windows-1252) and the bytes it takes in the window's text (more
// than its own in a UTF-8 text).
struct SpellReportRec {
    QPointer<QWidget> window;
    int32_t code = 0;
    int64_t position = 0;
    std::string word;
    int64_t length = 0;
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

struct WordswinContext : virtual TextwinContext, virtual AidsContext, virtual WordsContext {
    VP_BOUND_SERVICES(WordswinContext, WordswinServices)

    SpellCheckState spell_check;
};

}  // namespace vp
