// Services that one subsystem needs of another that may not be built yet.
//
// Each service is a narrow interface declared in the folder of the
// subsystem that implements it. The Program holds one pointer per service;
// the implementing subsystem installs its object when it starts. While a
// pointer is null, callers skip what the service would have done (nothing
// visible happens) and never pretend it was done.
#pragma once

namespace vp {

class LabelEvaluator;   // compute/label_evaluator.h
class DrawingService;   // links/drawing_service.h
class RichTextService;  // text/rich_text_service.h
class SequenceService;  // sequence/sequence_service.h
class ShellService;     // app/shell_service.h
class ToolbarService;   // furniture/toolbar_service.h
class ToolTipService;   // furniture/tool_tip.h
class ViewService;      // view/view_service.h
class AppearanceService;  // appearance/appearance_service.h
class ExportService;      // sequence/export_service.h
class FurnitureService;   // furniture/furniture_service.h
class LevelRangeService;  // marking/level_range_service.h
class MouseService;       // interaction/mouse_service.h
class ViewWindowService;  // view/view_window_service.h
class ViewEditService;    // view/view_edit_service.h
class RichCopyService;    // text/rich_copy_service.h
class FontService;        // appearance/font_service.h
class PaletteService;     // furniture/palette_service.h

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
};

}  // namespace vp
