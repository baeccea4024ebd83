// All run-time state of the program lives in one Program object: the open
// document and the tables that live beside it, the global registry, and
// each subsystem's own state as it is added. main creates it; a test creates
// a fresh one for every test, so nothing leaks between tests.
#pragma once

#include <memory>
#include <string>

#include "app/registry.h"
#include "app/services.h"
#include "commands/commands_state.h"
#include "files/changed_flag.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/settings.h"
#include "furniture/menu_state.h"
#include "links/links_state.h"
#include "objects/objects_state.h"
#include "platform/message_box.h"
#include "store/access_state.h"
#include "store/document.h"
#include "store/load.h"
#include "store/undo_state.h"
#include "store/view_state.h"
#include "util/dialog_state.h"
#include "util/state.h"
#include "view/view_facts.h"

namespace vp {

struct Program {
    Document doc;
    ViewState view_state;
    UndoState undo;
    Registry registry;
    DocumentChangedFlag document_changed;
    AccessState access;
    UtilState util;
    DialogState dialogs;
    SettingsState settings;
    FileNamesState file_names;
    HistoryState history;
    MenuState menu;
    DocFileState doc_file;
    ViewFacts view;
    ObjectsState objects;
    LinksState links;
    CommandsState commands;
    // Services of subsystems that are installed at start-up.
    Services services;
    // The folder of the files shipped with the program, read where the
    // program directory has no copy of its own; empty when there is none.
    std::string shipped_dir;
    // The per-user folder in which the program keeps its files.
    std::string program_dir;
    std::unique_ptr<MessageBoxes> message_boxes;  // null: the Qt boxes
};

// The current program. Creating a Program makes it current; destroying the
// current one leaves none.
Program& program();
bool has_program();

class ProgramScope {
public:
    ProgramScope();
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;
    Program& get() { return *prog_; }

private:
    Program* prog_;
    Program* previous_;
};

}  // namespace vp
