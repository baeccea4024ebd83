// What the files receive: the store's context plus the settings, the file
// names, the document history, what the load remembers for the save and
// the state of the file dialogs, and the services the files call.
#pragma once

#include "files/file_dialogs.h"
#include "files/file_names.h"
#include "files/history.h"
#include "files/load.h"
#include "files/settings.h"
#include "store/context.h"

namespace vp {

class DocumentSwitchService;    // files/document_switch_service.h
class ExportService;            // files/export_service.h
class FurnitureService;         // files/furniture_service.h
class MainWindowService;        // files/main_window_service.h
class MenuSettingsService;      // files/menu_settings_service.h
class MouseService;             // files/mouse_service.h
class SpellingService;          // files/spelling_service.h
class TextFileWindowService;    // files/text_file_window_service.h

#define VP_SLOTS_FILES(X) \
    X(DocumentSwitchService, document_switch) \
    X(ExportService, exports) \
    X(FurnitureService, furniture) \
    X(MainWindowService, main_window) \
    X(MenuSettingsService, menu_settings) \
    X(MouseService, mouse) \
    X(SpellingService, spelling) \
    X(TextFileWindowService, text_file_windows)

struct FilesServices : virtual StoreServices {
    VP_OWN_SLOTS(VP_SLOTS_FILES, StoreServices::each_slot(f);)
};

struct FilesContext : virtual StoreContext {
    VP_BOUND_SERVICES(FilesContext, FilesServices)

    SettingsState settings;
    FileNamesState file_names;
    HistoryState history;
    DocFileState doc_file;
    FileDialogsState file_dialogs;
};

}  // namespace vp
