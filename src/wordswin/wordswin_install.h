// Installs the spelling checker as the service the text windows and the
// first start call, and fills the Spell Check and Random Words rows of the
// menu with its dialogs.
#pragma once

#include <memory>

namespace vp {

class CommandTable;
struct WordswinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> wordswin_install(WordswinContext& p, CommandTable& menu);

}  // namespace vp
