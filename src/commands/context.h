// What the main-menu commands receive: the sequence subsystem's context plus the
// state of the command dispatch and the services the commands call.
#pragma once

#include "commands/commands_state.h"
#include "sequence/context.h"

namespace vp {

class AboutWindowService;        // commands/dialog_windows_service.h
class AnalysisDialogsService;    // commands/dialog_windows_service.h
class AnalyzerService;           // commands/dialog_windows_service.h
class AppearanceDialogsService;  // commands/appearance_dialogs_service.h
class CommandDispatchService;    // commands/command_dispatch_service.h
class ComputeService;            // commands/dialog_windows_service.h
class FindDialogsService;        // commands/find_dialogs_service.h
class FontDialogService;         // commands/dialog_windows_service.h
class OutputDialogsService;      // commands/output_dialogs_service.h
class PaletteMenuService;        // commands/palette_menu_service.h
class StatusPreferenceService;   // commands/dialog_windows_service.h
class TextCommandsService;       // commands/text_commands_service.h
class ThinkingAidsService;       // commands/dialog_windows_service.h
class ToolbarCommandsService;    // commands/dialog_windows_service.h
class ToolboxService;            // commands/dialog_windows_service.h

struct CommandsServices : SequenceServices {
    AboutWindowService* about = nullptr;
    AnalysisDialogsService* analysis_dialogs = nullptr;
    AnalyzerService* analyzer = nullptr;
    AppearanceDialogsService* appearance_dialogs = nullptr;
    CommandDispatchService* commands = nullptr;
    ComputeService* compute = nullptr;
    FindDialogsService* find_dialogs = nullptr;
    FontDialogService* font_dialog = nullptr;
    OutputDialogsService* output_dialogs = nullptr;
    PaletteMenuService* palette_menu = nullptr;
    StatusPreferenceService* status_preference = nullptr;
    TextCommandsService* text_commands = nullptr;
    ThinkingAidsService* thinking_aids = nullptr;
    ToolbarCommandsService* toolbar_commands = nullptr;
    ToolboxService* toolbox = nullptr;
};

struct CommandsContext : SequenceContext {
    explicit CommandsContext(CommandsServices& s) : SequenceContext(s), services(s) {}

    CommandsState commands;
    CommandsServices& services;
};

}  // namespace vp
