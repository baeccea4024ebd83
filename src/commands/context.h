// What the main-menu commands receive: the interaction's context plus the
// state of the command dispatch and the services the commands call.
#pragma once

#include "commands/commands_state.h"
#include "interaction/context.h"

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

#define VP_SLOTS_COMMANDS(X) \
    X(AboutWindowService, about) \
    X(AnalysisDialogsService, analysis_dialogs) \
    X(AnalyzerService, analyzer) \
    X(AppearanceDialogsService, appearance_dialogs) \
    X(CommandDispatchService, commands) \
    X(ComputeService, compute) \
    X(FindDialogsService, find_dialogs) \
    X(FontDialogService, font_dialog) \
    X(OutputDialogsService, output_dialogs) \
    X(PaletteMenuService, palette_menu) \
    X(StatusPreferenceService, status_preference) \
    X(TextCommandsService, text_commands) \
    X(ThinkingAidsService, thinking_aids) \
    X(ToolbarCommandsService, toolbar_commands) \
    X(ToolboxService, toolbox)

struct CommandsServices : virtual InteractionServices {
    VP_OWN_SLOTS(VP_SLOTS_COMMANDS, InteractionServices::each_slot(f);)
};

struct CommandsContext : virtual InteractionContext {
    VP_BOUND_SERVICES(CommandsContext, CommandsServices)

    CommandsState commands;
};

}  // namespace vp
