// What the main-menu commands receive: the interaction's context plus the
// state of the command dispatch and the services the commands call.
#pragma once

#include "commands/commands_state.h"
#include "interaction/context.h"

namespace vp {

class AppearanceDialogsService;  // commands/appearance_dialogs_service.h
class CommandDispatchService;    // commands/command_dispatch_service.h
class FindDialogsService;        // commands/find_dialogs_service.h
class PaletteMenuService;        // commands/palette_menu_service.h
class ShiftDialogService;        // commands/shift_dialog_service.h
class TextCommandsService;       // commands/text_commands_service.h

struct CommandsServices : InteractionServices {
    AppearanceDialogsService* appearance_dialogs = nullptr;
    CommandDispatchService* commands = nullptr;
    FindDialogsService* find_dialogs = nullptr;
    PaletteMenuService* palette_menu = nullptr;
    ShiftDialogService* shift_dialog = nullptr;
    TextCommandsService* text_commands = nullptr;
};

struct CommandsContext : InteractionContext {
    explicit CommandsContext(CommandsServices& s) : InteractionContext(s), services(s) {}

    CommandsState commands;
    CommandsServices& services;
};

}  // namespace vp
