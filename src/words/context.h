// What the words' core receives: the files' context plus the program's
// spelling checker (its dictionaries on the files of the program directory).
#pragma once

#include "files/context.h"
#include "words/speller.h"

namespace vp {

struct WordsServices : virtual FilesServices {
    VP_EACH_SLOT(FilesServices::each_slot(f);)
};

struct WordsContext : virtual FilesContext {
    WordsContext() : services(bind_services<WordsServices>(*this)), speller(*this) {}

    WordsServices& services;
    Speller speller;
};

}  // namespace vp
