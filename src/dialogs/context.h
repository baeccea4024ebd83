// What the dialogs receive: the links' context plus the dialogs' own state
// (where each dialog was last left, the values to put back on Cancel).
#pragma once

#include "dialogs/dialog_state.h"
#include "links/context.h"

namespace vp {

struct DialogsServices : LinksServices {};

struct DialogsContext : LinksContext {
    explicit DialogsContext(DialogsServices& s) : LinksContext(s), services(s) {}

    DialogState dialogs;
    DialogsServices& services;
};

}  // namespace vp
