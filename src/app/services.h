// Services that one subsystem needs of another that may not be built yet.
//
// Each service is a narrow interface declared in the folder of the
// subsystem that implements it. The Program holds one pointer per service;
// the implementing subsystem installs its object when it starts. While a
// pointer is null, callers skip what the service would have done (nothing
// visible happens) and never pretend it was done.
#pragma once

namespace vp {

class LabelEvaluator;   // store/label_evaluator.h
class DrawingService;   // store/drawing_service.h
class RichTextService;  // store/rich_text_service.h
class SequenceService;  // store/sequence_service.h
class ShellService;     // store/shell_service.h
class ToolbarService;   // store/toolbar_service.h
class ToolTipService;   // util/tool_tip.h
class ViewService;      // store/view_service.h
class AppearanceService;  // store/appearance_service.h
class ExportService;      // files/export_service.h
class FurnitureService;   // files/furniture_service.h
class LevelRangeService;  // files/level_range_service.h
class MouseService;       // files/mouse_service.h
class ViewWindowService;  // store/view_window_service.h
class ViewEditService;    // store/view_edit_service.h
class RichCopyService;    // store/rich_copy_service.h
class FontService;        // objects/font_service.h
class PaletteService;     // objects/palette_service.h
class MainWindowService;  // files/main_window_service.h
class MenuBarService;     // platform/menus.h
class FurnitureWindowsService;  // app/furniture_windows_service.h
class CommandDispatchService;   // commands/command_dispatch_service.h
class ShellPartsService;        // app/shell_parts_service.h
class TextFileWindowService;  // files/text_file_window_service.h
class MenuSettingsService;  // files/menu_settings_service.h
class LevelRenderer;      // view/level_renderer.h
class ViewCommandService; // view/view_command_service.h
class PrintSetupService;  // view/print_setup_service.h
class DocumentSwitchService;  // files/document_switch_service.h
class TextWindowService;  // view/text_window_service.h
class MarkingService;     // marking/marking_service.h
class FindDialogsService;        // commands/find_dialogs_service.h
class AppearanceDialogsService;  // commands/appearance_dialogs_service.h
class FileDialogsService;        // commands/file_dialogs_service.h
class TextCommandsService;       // commands/text_commands_service.h
class PaletteMenuService;        // commands/palette_menu_service.h
class ShiftDialogService;        // commands/shift_dialog_service.h
class MarkCommandsService;       // marking/mark_commands_service.h
class ClusterLayoutService;      // interaction/cluster_layout_service.h
class ModelessDialogsService;    // store/modeless_dialogs_service.h

struct Services {
    ToolTipService* tool_tip = nullptr;
    LabelEvaluator* evaluator = nullptr;
    DrawingService* drawing = nullptr;
    RichTextService* rich_text = nullptr;
    SequenceService* sequence = nullptr;
    ShellService* shell = nullptr;
    ToolbarService* toolbar = nullptr;
    ViewService* view = nullptr;
    AppearanceService* appearance = nullptr;
    ExportService* exports = nullptr;
    FurnitureService* furniture = nullptr;
    LevelRangeService* level_range = nullptr;
    MouseService* mouse = nullptr;
    ViewWindowService* view_window = nullptr;
    ViewEditService* view_edit = nullptr;
    RichCopyService* rich_copy = nullptr;
    FontService* fonts = nullptr;
    PaletteService* palette = nullptr;
    MainWindowService* main_window = nullptr;
    MenuBarService* menu_bar = nullptr;
    FurnitureWindowsService* furniture_windows = nullptr;
    CommandDispatchService* commands = nullptr;
    ShellPartsService* shell_parts = nullptr;
    TextFileWindowService* text_file_windows = nullptr;
    MenuSettingsService* menu_settings = nullptr;
    LevelRenderer* renderer = nullptr;
    ViewCommandService* view_commands = nullptr;
    PrintSetupService* print_setup = nullptr;
    DocumentSwitchService* document_switch = nullptr;
    TextWindowService* text_windows = nullptr;
    MarkingService* marking = nullptr;
    FindDialogsService* find_dialogs = nullptr;
    AppearanceDialogsService* appearance_dialogs = nullptr;
    FileDialogsService* file_dialogs = nullptr;
    TextCommandsService* text_commands = nullptr;
    PaletteMenuService* palette_menu = nullptr;
    ShiftDialogService* shift_dialog = nullptr;
    MarkCommandsService* mark_commands = nullptr;
    ClusterLayoutService* cluster_layout = nullptr;
    ModelessDialogsService* modeless_dialogs = nullptr;
};

}  // namespace vp
