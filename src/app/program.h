// All run-time state of the program lives in one Program object: the open
// document and the tables that live beside it, the global registry, and
// each subsystem's own state as it is added. main creates it; a test creates
// a fresh one for every test, so nothing leaks between tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/services.h"
#include "commands/commands_state.h"
#include "dialogs/dialog_state.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/load.h"
#include "files/settings.h"
#include "links/links_state.h"
#include "objects/objects_state.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "store/access_state.h"
#include "store/changed_flag.h"
#include "store/current_document.h"
#include "store/document.h"
#include "store/menu_state.h"
#include "store/object_defaults.h"
#include "store/undo_state.h"
#include "store/view_state.h"
#include "util/registry.h"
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
    FactTable<CurrentDocRec> currentvrn{FactKind::single};
    HistoryState history;
    MenuState menu;
    DocFileState doc_file;
    ViewFacts view;
    ObjectsState objects;
    FactTable<ObjDefaultsRec> obj_defaults{FactKind::single};
    LinksState links;
    CommandsState commands;
    // Services of subsystems that are installed at start-up.
    Services services;
    // The per-user folder in which the program keeps its files.
    std::string program_dir;
    std::unique_ptr<MessageBoxes> message_boxes;  // null: the Qt boxes
    // The objects behind the services the program installs when it is made.
    std::vector<std::shared_ptr<void>> installed;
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
    // What the program replaced while it is the running one.
    std::unique_ptr<MessageBoxes>* previous_boxes_;
    DialogRegistryHooks previous_dialog_hooks_;
};

}  // namespace vp
