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

struct Services {
    ToolTipService* tool_tip = nullptr;
    LabelEvaluator* evaluator = nullptr;
    DrawingService* drawing = nullptr;
    RichTextService* rich_text = nullptr;
    SequenceService* sequence = nullptr;
    ShellService* shell = nullptr;
    ToolbarService* toolbar = nullptr;
    ViewService* view = nullptr;
};

}  // namespace vp
