// What the thinking aids' core receives: the files' context plus the
// state of the checklists, the advice engine, the question lists and the
// idea generator. Each state is kept behind a pointer, so that the layers
// above do not depend on its members.
#pragma once

#include <memory>

#include "files/context.h"

namespace vp {

struct ChecklistState;  // aids/checklist_state.h
struct HintState;       // aids/hint_state.h
struct QuestState;      // aids/questions.h
struct GeneratorState;  // aids/idea_generator.h

struct AidsServices : virtual FilesServices {
    VP_EACH_SLOT(FilesServices::each_slot(f);)
};

struct AidsContext : virtual FilesContext {
    AidsContext();
    ~AidsContext();

    std::unique_ptr<ChecklistState> checklists;
    std::unique_ptr<HintState> hints;
    std::unique_ptr<QuestState> quest;
    std::unique_ptr<GeneratorState> generator;
    AidsServices& services;
};

}  // namespace vp
