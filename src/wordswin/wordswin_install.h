// Installs the spelling checker and its dialogs as the services the text
// windows, the first start and the main-menu commands call.
#pragma once

#include <memory>

namespace vp {

struct WordswinContext;

// The services stay installed while the answer lives.
std::shared_ptr<void> wordswin_install(WordswinContext& p);

}  // namespace vp
