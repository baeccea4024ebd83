// What the thinking aids' core receives: the files' context plus the
// checklists' own state. The state is kept behind a pointer, so that the
// layers above do not depend on its members.
#pragma once

#include <memory>

#include "files/context.h"

namespace vp {

struct ChecklistState;  // aids/checklist_state.h

struct AidsServices : FilesServices {};

struct AidsContext : FilesContext {
    explicit AidsContext(AidsServices& s);
    ~AidsContext();

    std::unique_ptr<ChecklistState> checklists;
    AidsServices& services;
};

}  // namespace vp
